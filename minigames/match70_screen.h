#pragma once
// Match70Screen: the level dialog of similar objects, after the scenes of levels 2, 6, ... 58.
#include "minigames/tile_game_screen.h"

class Match70Board;

class Match70Screen : public TileGameScreen {
 public:
  explicit Match70Screen(bool resume);

  void CreateChildren() override;
  void OnLost() override;

  Match70Board* GetMatch70Board() const { return match70Board_; }

 private:
  Match70Board* match70Board_ = nullptr;
};
