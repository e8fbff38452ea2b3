#pragma once
// GameLevel: the screen of one playable level, the hidden-object scene's and the mini-games'
// alike. It owns the board, the heads-up display and the darkening overlay through its layers and
// settles what every kind shares: the order of creation, resuming from the level save, the start
// of play, what winning and losing do to the player's progress, pausing under the menu or when
// the program loses the focus, the answers of the confirmation and relaxed-mode dialogs, and
// saving an unfinished level when the dialog closes.
#include "engine/base/save_archive.h"
#include "engine/base/string.h"
#include "engine/ui/dialog.h"

class GameBoard;
class LevelHud;
class SlidingPanel;

// The level kinds, also stored in the level save and choosing the help pages.
enum LevelKind : int {
  kLevelScene = 0,
  kLevelMatch3 = 1,
  kLevelSimilar = 2,
  kLevelMemory = 3,
  kLevelJigsaw = 4,
};

class GameLevel : public Dialog, public Serializable {
 public:
  // The user values of the game menu's confirmations, and the alphas of the overlay.
  static constexpr int kConfirmQuit = 426;
  static constexpr int kConfirmMainMenu = 428;
  static constexpr int kPauseAlpha = 220;
  static constexpr int kPauseMs = 500;
  static constexpr int kFinishAlpha = 120;
  static constexpr int kFinishMs = 800;
  static constexpr int kMusicFadeMs = 1100;

  GameLevel(int kind, bool resume);
  ~GameLevel() override;

  void OnNotify(int sourceId, int code, int a, int b) override;
  void OnCreate() override;
  void OnAppActivate(bool active) override;
  void OnActivated() override;
  void OnClose() override;

  // An animation is running that must finish first.
  virtual bool IsBusy() { return false; }
  // Creates the board, the HUD and the kind's panels and adds them to the dialog.
  virtual void CreateChildren() = 0;
  // Shows the kind's lost message.
  virtual void OnLost() = 0;
  // The countdown in seconds of a fresh level.
  virtual int GetTimeLimit() = 0;
  // Appended to the finish title; null for none.
  virtual const char* GetFinishText() { return nullptr; }
  virtual void ShowPostcard() {}
  // Points found at a place of the screen, with the quick-find bonus (the mini-games' finds).
  virtual void AddFoundScore(int x, int y, int points);

  // The board's part of the level save.
  void Serialize(SaveArchive* archive) override;

  // Starts the clock, then the board.
  void StartPlay();
  // The board reached its goal: progress, the HUD's finish, the music.
  void LevelComplete();
  // Darkens the screen and shows the finish title once.
  void ShowFinish();
  void FinishWithPostcard();
  // Stops the level and shows the lost message.
  void LoseLevel();
  // Darkens the screen under a pause; the menu or paused dialog is pushed by the caller.
  void BeginPause();
  // On focus loss with nothing above the level: a pause and the paused dialog.
  void AutoPause();

  // The level save. SaveState writes only when CanSave and answers whether a file was written;
  // LoadState checks the whole file before anything of it reaches the board or the HUD.
  bool CanSave();
  bool SaveState();
  bool LoadState();
  void DeleteSaveFile();
  // The level's save file of the current player.
  String GetSaveFilePath() const;

  GameBoard* GetBoard() const { return board_; }
  LevelHud* GetHud() const { return hud_; }
  SlidingPanel* GetOverlay() const { return overlay_; }
  int GetLevel() const { return level_; }
  int GetKind() const { return kind_; }
  bool IsStopped() const { return stopped_; }
  bool IsFinishShown() const { return finishShown_; }
  bool IsResumed() const { return resume_; }
  bool IsPausePending() const { return pausePending_; }

 protected:
  GameBoard* board_ = nullptr;
  LevelHud* hud_ = nullptr;
  SlidingPanel* overlay_ = nullptr;
  int level_ = 0;
  bool stopped_ = false;
  bool finishShown_ = false;
  int kind_;
  bool resume_;
  bool pausePending_ = false;

 private:
  // What the board's read answered during the last LoadState.
  bool boardStateFits_ = true;
};
