#pragma once
// SpriteAnimation: the layer element that plays a sprite sheet, an image cut into equal tiles
// with 2-pixel gutters, one tile at a time at a fixed period. Made from layouts, it loops a
// number of times, runs forward and back, or swings around a centre tile; waits fixed or random
// delays between cycles; and can move across a rectangle, bouncing, wrapping or mirroring at
// its edges, or pop up at random places.
#include "engine/base/rect.h"
#include "engine/ui/layer_element.h"

class SpriteAnimation : public LayerElement {
 public:
  enum Mode { kModeCustom = 0, kModeLoop = 1, kModeForwardBack = 2, kModeOscillate = 3 };
  // Movement directions; the random ones are resolved to 20 or 21 at set-up and each cycle.
  enum Direction {
    kForward = 0,
    kBackward = 1,
    kRandom = 20,
    kRandomForward = 20,
    kRandomBackward = 21
  };
  // Limit actions: repeat (wrap to the other edge), reverse, stop; plus kLimitMirror.
  enum LimitAction { kLimitRepeat = 0, kLimitReverse = 1, kLimitMirror = 2, kLimitStop = 4 };
  static constexpr int kEndless = -2;
  static constexpr int kRandomValue = -1;

  // The cells of a sheet of tileCount tiles in columns (0 or less: one row).
  struct Sheet {
    int columns = 1;
    int rows = 1;
    int tileWidth = 0;
    int tileHeight = 0;
    Rect Tile(int n) const;
  };
  static Sheet MakeSheet(int imageWidth, int imageHeight, int tileCount, int columns);

  SpriteAnimation() = default;
  ~SpriteAnimation() override = default;

  void SetPaused(bool paused) override;
  bool Update(int now) override;
  void Draw() override;
  void SetOwnerInactive(bool inactive) override;
  // The tile step before a mode is set; true while the animation goes on.
  virtual bool StepCustom() { return false; }
  virtual void AfterDraw() {}

  // Set-up, in the order layouts apply it; the element is already attached to its layer.
  void SetSheet(int x, int y, int imageId, int tileCount, int columns);
  void SetRandomDelayRange(int min, int max);
  void SetRandomLoopRange(int min, int max);
  // Not owned: the layout document keeps the rectangle.
  void SetClip(const Rect* clip) { clip_ = clip; }
  // Not owned, as the clip. Directions 0 forward, 1 backward, -1 or 20 random.
  void SetMovement(const Rect* bounds, int xDirection, int yDirection, float xPerStep,
                   float yPerStep, int xLimit, int yLimit);
  // loops: a count, -1 random, -2 endless. delay, midDelay: ms or -1 random. startTile: -1
  // random. remember keeps the delay and loops to start a new cycle after the last loop.
  void SetModeLoop(int period, int loops, int delay, bool drawDuringDelay, int startTile,
                   bool remember);
  void SetModeForwardBack(int period, int loops, int delay, int midDelay, bool drawDuringDelay,
                          int startTile, bool remember);
  void SetModeOscillate(int period, int centreTile, int leftOffset, int rightOffset,
                        int changeDelay, int loops, int delay, bool drawDuringDelay);
  // Alternates between moving at movePeriod and playing the tiles in place.
  void SetPopup(bool on, int movePeriod);
  void Stop();
  void SetAlpha(int alpha) { alpha_ = alpha; }

  int GetTile() const { return tile_; }
  bool IsRunning() const { return running_; }
  bool IsForward() const { return forward_; }
  int GetDelay() const { return delay_; }
  float GetX() const { return x_; }
  float GetY() const { return y_; }
  int GetMirror() const { return mirror_; }
  int GetXDirection() const { return xDirection_; }
  const Sheet& GetSheet() const { return sheet_; }

 private:
  void StartMode(int mode, int period, int loops, int delay, bool drawDuringDelay, int startTile,
                 bool remember);
  int ResolveLoops(int loops) const;
  int ResolveDelay(int delay) const;
  int ResolveStartTile(int tile) const;
  void ResolveDirections();
  void Step();
  // Each returns whether the animation goes on without starting a new cycle.
  bool TileStep();
  bool StepLoop();
  bool StepForwardBack();
  bool StepOscillate();
  bool SpendLoop();
  // true when either axis hit a limit.
  bool MoveStep();
  void PopupStep(bool limitHit);

  int period_ = 100;
  int tile_ = 0;
  int delay_ = 0;
  int midDelay_ = 0;
  int cycleDelay_ = 0;
  int cycleLoops_ = 0;
  int startTile_ = 0;
  int startTileSetting_ = 0;
  bool framePhase_ = false;
  bool popup_ = false;
  bool repositionPending_ = false;
  int movePeriod_ = 0;
  int savedPeriod_ = 0;
  const Rect* clip_ = nullptr;
  float x_ = 0;
  float y_ = 0;
  const Rect* bounds_ = nullptr;
  int xDirection_ = kForward;
  int yDirection_ = kForward;
  float xPerStep_ = 0;
  float yPerStep_ = 0;
  int xLimit_ = kLimitReverse;
  int yLimit_ = kLimitReverse;
  int mirror_ = 0;  // 1 mirrored horizontally, 2 vertically
  int turnTile_ = -1;
  int loopsLeft_ = kEndless;
  int centreTile_ = 0;
  int leftOffset_ = 0;
  int rightOffset_ = 0;
  bool forward_ = true;
  bool running_ = false;
  int lastStep_ = 0;
  bool stepClockSet_ = false;  // the next update takes its time as the last step
  ElementPauseClock pauseClock_;
  int imageId_ = -1;
  int mode_ = kModeCustom;
  bool paused_ = false;
  bool ownerInactive_ = false;
  bool drawDuringDelay_ = true;
  int randomDelayMin_ = 250;
  int randomDelayMax_ = 1250;
  int randomLoopsMin_ = 1;
  int randomLoopsMax_ = 3;
  Sheet sheet_;
  int tileCount_ = 1;
  int alpha_ = 255;
  int changeDelay_ = 0;
};
