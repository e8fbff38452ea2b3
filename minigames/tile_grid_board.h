#pragma once
// TileGridBoard: the board layer of the two tile games. It draws the wood over the painting of
// the next location and the pieces, runs the grid's rules every frame and turns what they report
// into particles, sounds, score pop-ups, hints and the end of the round. The rules themselves
// live in a TileGrid that the board owns, so they are tested without a screen.
#include <memory>
#include <vector>

#include "game/game_board.h"
#include "minigames/tile_grid.h"
#include "minigames/win_fade.h"

class AnimationEffect;
class Image;
class ParticleEngine;
class ScorePopup;
class TileGameScreen;
struct GroupLayoutItem;

class TileGridBoard : public GameBoard, public TileGridListener {
 public:
  static constexpr int kWinFadeMs = kMiniGameWinFadeMs;

  // grid: the kind's rules, owned.
  TileGridBoard(const char* layoutPath, int kind, TileGrid* grid);
  ~TileGridBoard() override;

  // Layer.
  void OnCreate() override;
  void OnLoaded() override;
  bool Update() override;
  void Draw() override;
  bool OnLButtonDown(int keys, int x, int y) override;
  void OnNotify(int sourceId, int code, int a, int b) override;

  // GameBoard.
  void StartLevel(bool resume) override;
  void StartPlay() override;
  void SuppressHints() override { popupShowing_ = true; }
  bool CanSave() override { return true; }
  void SetRelaxedMode(bool) override {}
  bool Serialize(SaveArchive& archive) override;

  // The board's own steps.
  virtual void StartIntro() { grid_->StartIntro(); }
  virtual void InitBoard() = 0;
  virtual void DrawPieces(int fade) = 0;
  virtual void AnimTick() {}
  virtual void ShowFirstHint() {}

  void RebuildTileImage();
  void StartReveal();
  void ResetIdleTimer();
  void ShowIdleHint();
  void ShowMissedClick(int row, int column);

  // TileGridListener.
  void OnTileSound(int soundId, bool paused) override;
  void OnTileScore(int x, int y, int points, bool fly) override;
  void OnTileScorePopup(int number, const IntPoint* positions, int count) override;
  void OnTileWoodChanged() override { RebuildTileImage(); }
  void OnTileExplode(int engine, IntPoint at) override;
  void OnTileEmitters(int engine, unsigned emitterMask, IntPoint at) override;
  void OnTileRestartEngine(int engine) override;
  void OnTileMissedClick(int row, int column) override { ShowMissedClick(row, column); }
  void OnTileIntroDone() override;
  void OnTileRoundWon() override;
  void OnTileRevealDue() override { StartReveal(); }
  void OnTileRoundLost() override;
  bool OnTileHint(int bit, const char* layoutPath, int row) override;

  // The panel's goal texts, faded out with the pause button while the painting is revealed; a
  // group of the cached layout, not owned.
  void SetGoalGroup(GroupLayoutItem* group) { goalGroup_ = group; }

  TileGrid* GetGrid() const { return grid_.get(); }
  bool IsWon() const { return won_; }
  int GetPaintingId() const { return paintingId_; }
  bool IsPopupShowing() const { return popupShowing_; }
  int GetIdleTimeLeft() const { return idleTimeLeft_; }
  int GetWinFade() const { return winFade_; }
  // The wood over the veiled painting, composed at every change of the wood.
  Image* GetTileImage() const { return tileImage_; }

 protected:
  TileGameScreen* Screen() const;
  // Pushes a first-time pop-up of this board (no bit: the first-time pop-up); row 4 and below
  // moves it up out of the way.
  bool PushHint(const char* layoutPath, int row, bool pulse);

  int kind_;
  std::unique_ptr<TileGrid> grid_;
  IntPoint paintingOffset_{};
  int paintingId_ = -1;
  // The part of the painting under the wood: its middle 588 by 336, or all of a smaller one.
  Rect paintingSrc_{};
  Image* tileImage_ = nullptr;
  bool won_ = false;
  int winFade_ = 0;
  bool finishShown_ = false;
  GroupLayoutItem* goalGroup_ = nullptr;
  // A group of the board's own layout faded with the goal (similar objects' tray and strikes).
  GroupLayoutItem* extraFadeGroup_ = nullptr;
  ParticleEngine* explode_[3] = {};
  ParticleEngine* missed_ = nullptr;
  AnimationEffect* wobble_ = nullptr;
  ScorePopup* scorePopup_ = nullptr;
  bool popupShowing_ = false;
  bool firstTime_ = false;
  IntPoint hintUpper_{};
  bool hintUpperSet_ = false;
  int idleTimeLeft_ = 0;
  // The sounds started at the board's time soundsTime_.
  std::vector<int> soundsThisFrame_;
  int soundsTime_ = 0;
};
