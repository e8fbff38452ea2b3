#pragma once
// Match3Board: the board layer of match-three ("Data\GameBoardMatch3.xml"). It draws the pieces
// with their hover pulse and the bonus pieces' cycle, flies the bonus arrows and passes the
// mouse to the rules (Match3Grid).
#include "engine/ui/anim_keyframe.h"
#include "minigames/match3_grid.h"
#include "minigames/tile_grid_board.h"

class ArrowEffect;

class Match3Board : public TileGridBoard {
 public:
  static constexpr const char* kLayoutPath = "Data\\GameBoardMatch3.xml";

  Match3Board();

  void OnCreate() override;
  void OnMouseMove(int keys, int x, int y) override;
  void OnMouseHover(bool entered, int keys) override;

  void InitBoard() override;
  void DrawPieces(int fade) override;
  void AnimTick() override;
  void ShowFirstHint() override;

  void OnTileArrowsStart(IntPoint at, bool fourWay) override;
  void OnTileArrowEnginesStop(bool horizontal) override;

  void DrawPiece(int row, int column, int kind, int frame, int alpha, float scale);

  Match3Grid* GetMatch3() const { return static_cast<Match3Grid*>(grid_.get()); }

 private:
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  ArrowEffect* arrows_[Match3Grid::kArrowCount] = {};
  ParticleEngine* arrowEngines_[Match3Grid::kArrowCount] = {};
  AnimKeyframe horizontalKeys_[2][14] = {};
  AnimKeyframe verticalKeys_[2][9] = {};
};
