#pragma once
// Match70Board: the board layer of similar objects ("Data\GameBoardMatch70.xml"). It draws the
// objects, the three target boxes with their flips and the strikes, and passes clicks to the
// rules (Match70Grid).
#include "minigames/match70_grid.h"
#include "minigames/tile_grid_board.h"

class Match70Board : public TileGridBoard {
 public:
  static constexpr const char* kLayoutPath = "Data\\GameBoardMatch70.xml";
  static constexpr int kMaxStrikeChecks = 10;

  Match70Board();

  void InitBoard() override;
  void DrawPieces(int fade) override;
  void AnimTick() override;
  void ShowFirstHint() override;
  void OnTileStrike(int n) override;

  // Object kind k at (x, y), squashed or grown vertically about its middle line by scaleY, or
  // scaled about its centre by scale.
  void DrawObject(int kind, int x, int y, int alpha, float scale, float scaleY);
  void DrawTarget(int box, int alpha);

  Match70Grid* GetMatch70() const { return static_cast<Match70Grid*>(grid_.get()); }

 private:
  IntPoint boxOrigin_{};
  int objectWidth_ = 0;
  int objectHeight_ = 0;
  IntPoint strikeBackground_{};
  Rect strikeSource_{};
  IntPoint strikeChecks_[kMaxStrikeChecks] = {};
  int strikeCheckCount_ = 0;
  AnimationEffect* strikeEffect_ = nullptr;
};
