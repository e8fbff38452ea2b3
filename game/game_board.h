#pragma once
// GameBoard: the play field of a level, the hidden-object scene's and the mini-games' alike. A
// layer built from its layout file that takes the mouse, prepares the level's content and reads
// and writes its part of the level save. The level dialog (GameLevel) owns it through its layers.
#include "engine/ui/layer.h"

class GameLevel;
class SaveArchive;

class GameBoard : public Layer {
 public:
  explicit GameBoard(const char* layoutPath);

  // Prepares the level's content; resume: the state was just read from a level save.
  virtual void StartLevel(bool resume) = 0;
  // The player may act from now on.
  virtual void StartPlay() = 0;
  // The level is lost: no more first-time hints.
  virtual void SuppressHints() {}
  // Whether the present state may be written to a level save.
  virtual bool CanSave() = 0;
  // Relaxed mode was switched during play.
  virtual void SetRelaxedMode(bool on) {}
  // Reads or writes the board's state in a level save, in the archive's direction. Reading
  // answers false when what was read does not fit the board; the level then starts fresh,
  // rebuilding whatever the read changed.
  virtual bool Serialize(SaveArchive& archive) = 0;

  // The two layers that a mini-game board fades out while it reveals its painting; not owned.
  void SetWinFadeLayers(Layer* pauseButton, Layer* goalGroup) {
    winFadeButton_ = pauseButton;
    winFadeGroup_ = goalGroup;
  }
  Layer* GetWinFadeButton() const { return winFadeButton_; }
  Layer* GetWinFadeGroup() const { return winFadeGroup_; }

  // The level dialog the board plays in; null before it is attached or outside a level.
  GameLevel* GetLevel() const;

 private:
  Layer* winFadeButton_ = nullptr;
  Layer* winFadeGroup_ = nullptr;
};
