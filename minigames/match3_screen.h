#pragma once
// Match3Screen: the level dialog of match-three, after the scenes of levels 0, 4, 8, ... 56.
#include "minigames/tile_game_screen.h"

class Match3Board;

class Match3Screen : public TileGameScreen {
 public:
  explicit Match3Screen(bool resume);

  void CreateChildren() override;
  void OnLost() override;
  void OnBoardLost() override;

  bool IsNoMoreMoves() const { return noMoreMoves_; }
  Match3Board* GetMatch3Board() const { return match3Board_; }

 private:
  Match3Board* match3Board_ = nullptr;
  bool noMoreMoves_ = false;
};
