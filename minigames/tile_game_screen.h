#pragma once
// TileGameScreen: the level dialog of a tile-board mini-game. It owns the bottom panel, the
// board, the heads-up display, answers the pause button and the postcard's continue, starts the
// board's intro after the fade-in and shows the kind's lost message.
#include "game/game_level.h"

class TileGridBoard;

class TileGameScreen : public GameLevel {
 public:
  static constexpr int kTimeLimitSeconds = 600;

  TileGameScreen(int kind, bool resume) : GameLevel(kind, resume) {}

  bool OnCommand(int id) override;
  void OnTransitionDone() override;
  int GetTimeLimit() override { return kTimeLimitSeconds; }
  const char* GetFinishText() override;
  void ShowPostcard() override;

  void AddScore(int x, int y, int points, bool fly);
  // The board ran out of moves or strikes: the kind's own lost message.
  virtual void OnBoardLost() { LoseLevel(); }

  TileGridBoard* GetTileBoard() const { return tileBoard_; }
  Layer* GetPanel() const { return panel_; }

 protected:
  // The panel from its layout, the board, the fade layers and the HUD of the kind.
  void CreateTileChildren(const char* panelLayout, TileGridBoard* board);

  TileGridBoard* tileBoard_ = nullptr;
  Layer* panel_ = nullptr;
  String finishText_;
};
