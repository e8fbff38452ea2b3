/*
 * Draws the similar-objects board from the state that Match70Grid keeps. InitBoard measures the
 * sheets and layout points once and hands the object size to the grid; DrawPieces then paints
 * objects, target boxes and strikes on each call. AnimTick advances the flips in the grid and asks
 * for a redraw while any box is flipping. The pop of a new strike is a separate effect, started by
 * OnTileStrike.
 */
#include "minigames/match70_board.h"

#include "engine/base/transform2d.h"
#include "engine/ui/animation_effect.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/player_profile.h"
#include "graphics/image.h"
#include "minigames/memory_screen.h"

namespace {

// A strike's check pops in.
const AnimKeyframe kStrikeAdd[] = {
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 255, 0, 0},
    {0, 0, 2.0f, 2.0f, 0.0f, 0.0f, 0.0f, 255, 1, 200},
    {0, 0, 0.9f, 0.9f, 0.0f, 0.0f, 0.0f, 255, 1, 300},
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 255, 1, 100},
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 255, 0, 0},
};

}  // namespace

Match70Board::Match70Board() : TileGridBoard(kLayoutPath, kTileSimilar, new Match70Grid()) {}

void Match70Board::InitBoard() {
  extraFadeGroup_ = FindLayoutGroup(ids::GRP_TILE_MATCHBOX);
  minigame::ResetGroup(extraFadeGroup_);
  GetLayoutPoint(&boxOrigin_, ids::POINT_MATCH_TILE);
  ImageInfo info{};
  GetImageSize(ids::IMG_TILE_MATCH_1, &info);
  // A sheet holds 8 by 8 objects with one pixel between them, so seven pixels are gaps. A sheet
  // 327 wide gives objects 40 wide.
  objectWidth_ = (info.width - 7) / 8;
  objectHeight_ = (info.height - 7) / 8;
  grid_->SetPieceSize(objectWidth_, objectHeight_);
  grid_->SetPieceOffset((grid_->GetCellWidth() - objectWidth_) / 2,
                        (grid_->GetCellHeight() - objectHeight_) / 2);
  GetMatch70()->SetTurnFlag(GetCurrentProfile().miniGameTurn);
  GetLayoutPoint(&strikeBackground_, ids::POINT_STRIKE_BACKGROUND);
  int count = 0;
  const IntPoint* checks = GetLayoutPointArray(ids::POINTARRAY_STRIKE_CHECKS, &count);
  // The layout may give no points or more than the array holds; drawing and the strike effect go
  // by this clamped count.
  strikeCheckCount_ = checks ? (count < kMaxStrikeChecks ? count : kMaxStrikeChecks) : 0;
  for (int i = 0; i < strikeCheckCount_; ++i) strikeChecks_[i] = checks[i];
  // The background shows a tenth of itself per strike allowed, from the bottom.
  const int allowed = Match70Grid::StrikesForRound(grid_->GetRound());
  ImageInfo background{};
  GetImageSize(ids::IMG_STRIKE_BACKGROUND, &background);
  // With 3 strikes allowed and an image 200 high, the source runs from 140 to 200. Moving the
  // position down by the same 140 keeps the lower edge where the full image would have it.
  strikeSource_ =
      Rect{0, (10 - allowed) * background.height / 10, background.width, background.height};
  strikeBackground_.y += strikeSource_.top;
  strikeEffect_ = dynamic_cast<AnimationEffect*>(FindElement(ids::ANI_STRIKE_ADD));
  if (strikeEffect_) {
    strikeEffect_->SetKeyframes(kStrikeAdd,
                                static_cast<int>(sizeof(kStrikeAdd) / sizeof(kStrikeAdd[0])), true);
    strikeEffect_->SetImage(ids::IMG_STRIKE_CHECK, nullptr);
    strikeEffect_->Stop();
  }
}

void Match70Board::AnimTick() {
  if (GetMatch70()->AnimTick(GetFrameDelta())) RequestRedraw();
}

void Match70Board::ShowFirstHint() {
  if (!GetMatch70()->IsFirstTime() || !GetCurrentProfile().firstTimeHints) return;
  PushHint("Data\\HintM70First.xml", -1, true);
}

void Match70Board::OnTileStrike(int n) {
  // Strikes count from 1, the check positions from 0. A strike without a position of its own gets
  // no effect.
  if (!strikeEffect_ || n < 1 || n > strikeCheckCount_) return;
  strikeEffect_->SetPosition(strikeChecks_[n - 1].x, strikeChecks_[n - 1].y);
  strikeEffect_->Start();
}

void Match70Board::DrawObject(int kind, int x, int y, int alpha, float scale, float scaleY) {
  if (kind < 0 || kind >= Match70Grid::kKinds) return;
  // Each image holds 64 kinds, row by row. Kind 100 is on the second image at column 4, row 4,
  // because 100 / 8 is 12 and 12 % 8 is 4.
  const int imageId = ids::IMG_TILE_MATCH_1 + kind / 64;
  const int col = kind % 8, row = (kind / 8) % 8;
  const Rect src{col * (objectWidth_ + 1), row * (objectHeight_ + 1),
                 col * (objectWidth_ + 1) + objectWidth_,
                 row * (objectHeight_ + 1) + objectHeight_};
  if (scale == 1.0f && scaleY == 1.0f) {
    DrawImage(x, y, imageId, &src, alpha, nullptr);
    return;
  }
  Transform2D m;
  // The object's centre is moved to the origin, scaled there and moved to its place, so it shrinks
  // or grows about its middle and not about its corner.
  m.Translate(-objectWidth_ / 2.0f, -objectHeight_ / 2.0f);
  m.Scale(scale, scale * scaleY);
  m.Translate(x + objectWidth_ / 2.0f, y + objectHeight_ / 2.0f);
  DrawImageTransformed(&m, imageId, &src, alpha, nullptr);
}

// Draws a box in one of ten flip frames. The old object is squashed in frames 1 to 4, frame 5
// shows none, and the new one grows in frames 6 to 9. A box still waiting for its turn has a
// negative time and stays at frame 0.
void Match70Board::DrawTarget(int box, int alpha) {
  Match70Grid* grid = GetMatch70();
  const int t = grid->GetFlipTime(box);
  const int frame = grid->IsFlipping(box) && t >= 0 ? t / Match70Grid::kFlipStepMs : 0;
  Rect cell{};
  GetCellRect(&cell, ids::IMG_TILE_ANI, frame < 10 ? frame : 9, 5, 2);
  const int x = boxOrigin_.x + box * (objectWidth_ + 1);
  DrawImage(x - 3, boxOrigin_.y - 2, ids::IMG_TILE_ANI, &cell, alpha, nullptr);
  if (!IsActive() && !popupShowing_) return;
  const IntPoint offset{(grid_->GetCellWidth() - objectWidth_) / 2,
                        (grid_->GetCellHeight() - objectHeight_) / 2};
  const int ox = x + offset.x, oy = boxOrigin_.y + offset.y;
  if (frame == 0) {
    DrawObject(grid->GetShownKind(box), ox, oy, alpha, 1.0f, 1.0f);
  } else if (frame >= 1 && frame <= 4) {
    // The height falls by a fifth per frame: frame 2 draws the old object at 0.6 of its height.
    // The new one below rises the same way, from 0.2 in frame 6 to 0.8 in frame 9.
    DrawObject(grid->GetShownKind(box), ox, oy + frame, alpha, 1.0f, (5 - frame) * 0.2f);
  } else if (frame >= 6 && frame <= 9) {
    DrawObject(grid->GetTarget(box), ox, oy + frame - 10, alpha, 1.0f, (frame - 5) * 0.2f);
  }
}

void Match70Board::DrawPieces(int fade) {
  if (!IsActive() && !popupShowing_) return;
  if (won_ && winFade_ >= kWinFadeMs) return;
  Match70Grid* grid = GetMatch70();
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      if (!grid->IsPresent(r, c)) continue;
      const IntPoint p = grid->CellPosition(r, c);
      // Objects still wholly above the top edge, waiting to fall in, are skipped.
      if (p.y + objectHeight_ < 0) continue;
      if (grid->GetColumnTimer(c) > 0 && grid->GetHitRow(c) == r) {
        // The factor is 1/300, so the hit object shrinks with its column's timer and is at half
        // size with 150 ms left. It ignores the fade.
        DrawObject(grid->GetPiece(r, c), p.x, p.y, 255, grid->GetColumnTimer(c) * 0.0033333334f,
                   1.0f);
      } else {
        DrawObject(grid->GetPiece(r, c), p.x, p.y, 255 - fade, 1.0f, 1.0f);
      }
    }
  }
  for (int b = 0; b < Match70Grid::kBoxes; ++b) DrawTarget(b, 255 - fade);
  DrawImage(strikeBackground_.x, strikeBackground_.y, ids::IMG_STRIKE_BACKGROUND, &strikeSource_,
            255 - fade, nullptr);
  const int used =
      grid->GetStrikesUsed() < strikeCheckCount_ ? grid->GetStrikesUsed() : strikeCheckCount_;
  for (int i = 0; i < used; ++i) {
    DrawImage(strikeChecks_[i].x, strikeChecks_[i].y, ids::IMG_STRIKE_CHECK, nullptr, 255 - fade,
              nullptr);
  }
}
