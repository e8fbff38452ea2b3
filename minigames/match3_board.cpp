/*
 * Draws the match-three tiles and runs the bonus arrows, while the rules and animation state stay
 * in Match3Grid. InitBoard measures the tile sheet and prepares six arrows, so it has to run
 * before tiles are drawn or arrows started. An arrow start event places and starts one set of
 * arrows with their particle engines, and each keyframe an arrow reaches goes back to the grid.
 * Mouse movement and ticks also go to the grid, and a redraw is requested when its state changes.
 */
#include "minigames/match3_board.h"

#include "engine/base/transform2d.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/particle_engine.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/player_profile.h"
#include "graphics/image.h"

// A bonus arrow: reports every keyframe it reaches to its board.
class ArrowEffect : public AnimationEffect {
 public:
  // The arrow number is kept so that the grid can tell which of the six flights reached a
  // keyframe.
  ArrowEffect(Match3Board* board, int arrow) : board_(board), arrow_(arrow) {}
  void OnKeyframe(int index, bool) override { board_->GetMatch3()->OnArrowKeyframe(arrow_, index); }

 private:
  Match3Board* board_;
  int arrow_;
};

namespace {

// The element ids of the arrows, by arrow: left, up, right, down, left, right.
constexpr int kArrowIds[Match3Grid::kArrowCount] = {558, 560, 559, 561, 558, 559};
// Each arrow is aligned by the side opposite to its flight: the one going left by its right edge,
// the one going up by its bottom.
constexpr int kArrowAlign[Match3Grid::kArrowCount] = {kAlignRight, kAlignBottom, kAlignLeft,
                                                      kAlignTop,   kAlignRight,  kAlignLeft};
constexpr int kArrowEngines[Match3Grid::kArrowCount] = {
    ids::PARTICLE_RED_ARROW_1, ids::PARTICLE_RED_ARROW_2,  ids::PARTICLE_RED_ARROW_3,
    ids::PARTICLE_RED_ARROW_4, ids::PARTICLE_BLUE_ARROW_1, ids::PARTICLE_BLUE_ARROW_2};

bool IsHorizontal(int arrow) {
  return arrow != 1 && arrow != 3;
}

AnimKeyframe Key(int x, int y, float scale, bool visible, int duration) {
  return AnimKeyframe{
      x, y, scale, scale, 0.0f, 0.0f, 0.0f, 255, static_cast<uint8_t>(visible ? 1 : 0), duration};
}

// An arrow's flight: a short start, then one cell per 200 ms, then hidden. sign: -1 left or up.
void BuildFlight(AnimKeyframe* keys, int steps, int sign, int cell, bool horizontal) {
  // The offset goes to x or y by direction, and sign turns it to the left or upward.
  auto at = [&](int offset, float scale, bool visible, int duration) {
    return horizontal ? Key(sign * offset, 0, scale, visible, duration)
                      : Key(0, sign * offset, scale, visible, duration);
  };
  // Fills steps + 2 keys, so the array needs that much room and the count given to SetKeyframes
  // must match: 12 steps make 14 keys, 7 make 9.
  keys[0] = at(0, 1.0f, false, 0);
  keys[1] = at(10, 1.5f, true, 20);
  // With cells of 50 pixels, key 2 lies at 60 and key 7 at 310.
  for (int k = 2; k <= steps; ++k) keys[k] = at(10 + (k - 1) * cell, 2.0f, true, 200);
  keys[steps + 1] = at(10 + (steps - 1) * cell, 2.0f, false, 0);
}

}  // namespace

Match3Board::Match3Board() : TileGridBoard(kLayoutPath, kTileMatch3, new Match3Grid()) {}

void Match3Board::OnCreate() {
  TileGridBoard::OnCreate();
  SubscribeMouseMove(true);
  SubscribeHover(true);
}

void Match3Board::InitBoard() {
  ImageInfo info{};
  GetImageSize(ids::IMG_TILE_M3_1, &info);
  // The sheet has 3 columns and 4 rows of frames with gaps of 2 pixels, so two gaps come off the
  // width and three off the height: a width of 154 gives frames of 50. DrawPiece uses this size
  // for every kind of tile.
  frameWidth_ = (info.width - 4) / 3;
  frameHeight_ = (info.height - 6) / 4;
  grid_->SetPieceSize(frameWidth_, frameHeight_);
  // Half of the space left over centres the frame in its cell.
  grid_->SetPieceOffset((grid_->GetCellWidth() - frameWidth_) / 2,
                        (grid_->GetCellHeight() - frameHeight_) / 2);
  GetMatch3()->SetTurnFlag(GetCurrentProfile().miniGameTurn);
  BuildFlight(horizontalKeys_[0], 12, -1, grid_->GetCellWidth(), true);
  BuildFlight(horizontalKeys_[1], 12, 1, grid_->GetCellWidth(), true);
  BuildFlight(verticalKeys_[0], 7, -1, grid_->GetCellHeight(), false);
  BuildFlight(verticalKeys_[1], 7, 1, grid_->GetCellHeight(), false);
  for (int a = 0; a < Match3Grid::kArrowCount; ++a) {
    auto* arrow = new ArrowEffect(this, a);
    arrows_[a] = arrow;
    AddElement(arrow, true);
    Rect cell{};
    GetCellRect(&cell, ids::IMG_ANI_BONUS_ARROWS, a, 3, 2);
    arrow->SetImage(ids::IMG_ANI_BONUS_ARROWS, &cell);
    arrow->SetId(kArrowIds[a]);
    arrow->SetAlign(kArrowAlign[a], true);
    // Arrows 0, 1 and 4 fly left or up and take the flights built with sign -1.
    const bool negative = a == 0 || a == 1 || a == 4;
    if (IsHorizontal(a)) {
      arrow->SetKeyframes(horizontalKeys_[negative ? 0 : 1], 14, true);
    } else {
      arrow->SetKeyframes(verticalKeys_[negative ? 0 : 1], 9, true);
    }
    // The layout may lack the engine or hold another type under this id; the pointer is then null
    // and each use tests it.
    arrowEngines_[a] = dynamic_cast<ParticleEngine*>(FindElement(kArrowEngines[a]));
    if (arrowEngines_[a]) arrow->AttachParticleEngine(arrowEngines_[a], 0, 0);
    // Arrows stay stopped until OnTileArrowsStart places them.
    arrow->Stop();
  }
}

void Match3Board::OnTileArrowsStart(IntPoint at, bool fourWay) {
  for (int a = 0; a < Match3Grid::kArrowCount; ++a) {
    // Arrows 0 to 3 belong to the four-way bonus, 4 and 5 to the two-way one; the other set is
    // skipped.
    if (fourWay != (a < 4)) continue;
    arrows_[a]->SetPosition(at.x, at.y);
    arrows_[a]->Start();
    if (arrowEngines_[a]) arrowEngines_[a]->SetRunning(true, true);
  }
}

void Match3Board::OnTileArrowEnginesStop(bool horizontal) {
  for (int a = 0; a < Match3Grid::kArrowCount; ++a) {
    // Goes by direction and not by bonus, so horizontal covers arrows 0, 2, 4 and 5.
    if (IsHorizontal(a) == horizontal && arrowEngines_[a])
      arrowEngines_[a]->SetRunning(false, false);
  }
}

void Match3Board::OnMouseMove(int, int x, int y) {
  Match3Grid* grid = GetMatch3();
  if (grid->IsBusy()) return;
  int row = -1, column = -1;
  // A point outside the cells is passed on as -1, -1.
  if (!grid->CellAt(x, y, &row, &column)) row = column = -1;
  // Row and column are packed into one number for the comparison: row 2, column 5 is 205, and no
  // cell gives -101.
  const int before = grid->GetHoverRow() * 100 + grid->GetHoverColumn();
  grid->HoverCell(row, column, GetTime());
  if (before != grid->GetHoverRow() * 100 + grid->GetHoverColumn()) RequestRedraw();
}

void Match3Board::OnMouseHover(bool entered, int) {
  // While the grid is busy its hover state is left alone, as in OnMouseMove.
  if (!entered && !grid_->IsBusy()) {
    GetMatch3()->ClearHover();
    RequestRedraw();
  }
}

void Match3Board::AnimTick() {
  if (GetMatch3()->AnimTick(GetTime())) RequestRedraw();
}

void Match3Board::ShowFirstHint() {
  Match3Grid* grid = GetMatch3();
  if (!grid->IsFirstTime() || !GetCurrentProfile().firstTimeHints) return;
  // The tutorial group pulses behind the pop-up.
  SubscribeUpdate(true, true);
  PushHint("Data\\HintM3First.xml", -1, true);
  grid->HoverTutorialGroup(GetTime());
}

void Match3Board::DrawPiece(int row, int column, int kind, int frame, int alpha, float scale) {
  const int imageId = kind == Match3Grid::kBonus2Way   ? ids::IMG_TILE_M3_HORIZ
                      : kind == Match3Grid::kBonus4Way ? ids::IMG_TILE_M3_4WAY
                                                       : ids::IMG_TILE_M3_1 + kind;
  const IntPoint p = grid_->CellPosition(row, column);
  // A tile wholly above the top edge is not drawn.
  if (p.y + frameHeight_ < 0) return;
  // Frame 5 is column 2, row 1: with frames 50 wide its left edge is 2 * 52 = 104.
  const Rect src{(frame % 3) * (frameWidth_ + 2), (frame / 3) * (frameHeight_ + 2),
                 (frame % 3) * (frameWidth_ + 2) + frameWidth_,
                 (frame / 3) * (frameHeight_ + 2) + frameHeight_};
  if (scale == 1.0f) {
    DrawImage(p.x, p.y, imageId, &src, alpha, nullptr);
    return;
  }
  Transform2D m;
  // The frame's centre is moved to the origin before scaling and to its place afterwards;
  // otherwise the tile would shrink towards its corner.
  m.Translate(-frameWidth_ / 2.0f, -frameHeight_ / 2.0f);
  m.Scale(scale, scale);
  m.Translate(p.x + frameWidth_ / 2.0f, p.y + frameHeight_ / 2.0f);
  DrawImageTransformed(&m, imageId, &src, alpha, nullptr);
}

void Match3Board::DrawPieces(int fade) {
  // An inactive board is still drawn while a pop-up is showing over it.
  if (!IsActive() && !popupShowing_) return;
  if (won_ && winFade_ >= kWinFadeMs) return;
  Match3Grid* grid = GetMatch3();
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      if (!grid->IsPresent(r, c)) continue;
      const int kind = grid->GetPiece(r, c);
      if (kind < 0) continue;
      const bool marked = grid->IsMarked(r, c);
      if (kind >= Match3Grid::kBonus2Way) {
        // Marked tiles disappear while the grid is firing, bonus tiles and ordinary ones alike.
        if (grid->IsFiring() && marked) continue;
        DrawPiece(r, c, kind, grid->GetBonusFrame(), 255 - fade, 1.0f);
        continue;
      }
      // Only marked tiles pulse; the rest use step 0.
      const int step = grid->IsPulsing() && marked ? grid->GetPulseStep() : 0;
      const int frame = Match3Grid::PulseFrame(kind, step);
      if (grid->IsFiring() && marked) continue;
      if (!grid->IsFiring() && marked && grid->GetColumnTimer(c) > 0) {
        // The factor is 1/300, so a column timer of 300 draws at about full size and 150 at half.
        // Marked tiles of one column share the timer and shrink together, without the fade.
        DrawPiece(r, c, kind, frame, 255, grid->GetColumnTimer(c) * 0.0033333334f);
      } else {
        DrawPiece(r, c, kind, frame, 255 - fade, 1.0f);
      }
    }
  }
}
