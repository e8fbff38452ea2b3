#pragma once
// AnimationEffect: a piece of content (an image, part of an image, an image object, a text or a
// number in a bitmap font) moved, scaled, rotated, skewed, faded and shown or hidden by a table
// of AnimKeyframe steps interpolated in time. It tells its owner each keyframe it reaches, can
// carry a particle engine along its path and can show a countdown as "m:ss".
#include <cstdint>

#include "engine/base/rect.h"
#include "engine/base/string.h"
#include "engine/base/transform2d.h"
#include "engine/ui/anim_keyframe.h"
#include "engine/ui/layer_element.h"

class CountdownTimer;
class Font;
class Image;
class ParticleEngine;

// Alignment codes, as layouts name them.
enum AlignCode {
  kAlignCenter = 0,
  kAlignLeft = 1,
  kAlignRight = 2,
  kAlignTop = 3,
  kAlignBottom = 4,
  kAlignLeftTop = 5,
  kAlignRightTop = 6,
  kAlignLeftBottom = 7,
  kAlignRightBottom = 8
};

// The anchor point of content of width w and height h for an alignment code; (0, 0) for a code
// outside 0-8.
IntPoint AlignAnchor(int align, int w, int h);

class AnimationEffect : public LayerElement {
 public:
  // Content kinds.
  enum ContentKind { kNone = 0, kImageById = 1, kImageObject = 2, kFontText = 3, kFontNumber = 4 };

  // customDraw: DrawCustom draws the content instead of the effect.
  explicit AnimationEffect(bool customDraw = false);
  ~AnimationEffect() override;

  void SetPaused(bool paused) override;
  bool Update(int now) override;
  void Draw() override;
  void SetOwnerInactive(bool inactive) override;
  // Every keyframe reached, once the effect has been drawn since its table was set.
  virtual void OnKeyframe(int index, bool isLast) {}
  virtual void DrawCustom(const Transform2D* matrix, int alpha) {}

  // Content. A null src is the whole image.
  void SetImage(int imageId, const Rect* src);
  void SetImageObject(Image* image, const Rect* src);
  void SetSourceRect(const Rect* src);
  // lineHeight 0 is a single line.
  void SetFontText(Font* font, int lineHeight);
  void SetNumberFont(Font* font);
  void SetFontById(int fontId);
  void SetText(const char* text);
  // The value with digit grouping.
  void SetNumber(int value);
  // "m:ss".
  void SetSeconds(int seconds);
  const String& GetText() const { return text_; }
  int GetNumber() const { return number_; }
  // Renders the text once into an image and draws that; also locks the alignment.
  void SetTextSurface(bool enable, uint32_t fillArgb);

  // Placement, inside the owner layer.
  void SetPosition(int x, int y) {
    x_ = x;
    y_ = y;
  }
  void GetPosition(IntPoint* out) const { *out = IntPoint{x_, y_}; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // locked puts the anchor point itself on the position; unlocked keeps the top-left corner
  // there and turns the content about the anchor.
  void SetAlign(int code, bool locked) {
    align_ = code;
    alignLocked_ = locked;
  }

  // Timing. The table is not owned and must outlive the effect's use of it.
  void SetKeyframes(const AnimKeyframe* table, int count, bool reapplyFirst);
  const AnimKeyframe* GetKeyframes() const { return keyframes_; }
  int GetKeyframeCount() const { return count_; }
  void SetLoop(bool loop) { loop_ = loop; }
  void SetStartDelay(int ms) { startDelay_ = ms; }
  // Durations are divided by the factor; a factor that is not above 0 is ignored.
  void SetSpeed(float factor);
  void Start();
  // No more updates and nothing drawn until the next Start or SetKeyframes.
  void Stop() { stopped_ = true; }

  bool IsStarted() const { return started_; }
  bool IsPlaying() const { return started_ && index_ < count_; }
  bool IsVisible() const { return currentVisible_; }
  int GetCurrentKeyframe() const { return index_; }
  // The state of the last applied step.
  const Transform2D& GetMatrix() const { return matrix_; }
  int GetCurrentAlpha() const { return currentAlpha_; }

  // The engine's position follows the effect after every step; it stays its layer's element.
  void AttachParticleEngine(ParticleEngine* engine, int dx, int dy);
  // The effect owns the timer from now on and shows its remaining time; the effect must
  // already be attached to its layer. Null detaches (and deletes) the current one.
  void SetCountdown(CountdownTimer* countdown);
  CountdownTimer* GetCountdown() const { return countdown_; }

 protected:
  void ApplyKeyframes(int now, int elapsed);
  int KeyframeDuration(int index) const;

 private:
  void UpdatePauseClock();
  // Width (and, for several lines, height) of the text in the font.
  void MeasureText();
  void DrawText();
  void CreateTextSurface();
  void ReleaseTextSurface();

  String text_;
  int number_ = 0;
  int width_ = 0;
  int height_ = 0;
  Font* font_ = nullptr;
  int lineHeight_ = 0;
  int align_ = kAlignCenter;
  int x_ = 0;
  int y_ = 0;
  bool paused_ = false;
  bool ownerInactive_ = false;
  bool started_ = false;
  bool stopped_ = true;
  bool startDelayPending_ = false;
  int startDelay_ = 0;
  bool firstApplied_ = false;
  bool loop_ = false;
  const AnimKeyframe* keyframes_ = nullptr;
  int count_ = 0;
  int index_ = 0;
  int segmentStart_ = 0;
  ElementPauseClock pauseClock_;
  int kind_ = kNone;
  int imageId_ = -1;
  Image* image_ = nullptr;
  bool textSurfaceOn_ = false;
  Image* textSurface_ = nullptr;
  uint32_t textSurfaceFill_ = 0;
  Transform2D matrix_;
  int currentAlpha_ = 0;
  bool currentVisible_ = false;
  IntPoint* particlePosition_ = nullptr;
  int particleDx_ = 0;
  int particleDy_ = 0;
  CountdownTimer* countdown_ = nullptr;
  Rect src_;
  bool hasSrc_ = false;
  bool alignLocked_ = false;
  float speed_ = 1.0f;
  bool speedActive_ = false;
  bool customDraw_;
  bool resyncPending_ = false;
};
