/*
 * Runs a jigsaw round: cuts a painting into pieces, lets the player drag them to their places and
 * fades the whole painting in at the end. OnLoaded must come first, as it reads the positions and
 * bounds that cutting, dragging and the checks of a save rely on; Serialize may then fill the
 * piece lists before StartLevel builds the pictures. A piece moves from loose_ to placed_ when
 * TrySnap accepts it, and the last one starts the reveal. parity_ selects the piece shapes and the
 * position table together.
 */
#include "minigames/jigsaw_board.h"

#include <cstdlib>

#include "engine/core/services.h"
#include "engine/data/layout_item.h"
#include "engine/ui/layer_host.h"
#include "engine/ui/particle_engine.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_level.h"
#include "game/level_progression.h"
#include "game/player_profile.h"
#include "graphics/image.h"
#include "minigames/jigsaw_screen.h"
#include "minigames/minigame_hint.h"

JigsawBoard::JigsawBoard() : GameBoard("Data\\GameBoardPuzzlePieces.xml") {
  ResetIdle();
}

JigsawBoard::~JigsawBoard() {
  delete cut_;
}

void JigsawBoard::OnCreate() {
  SubscribeUpdate(true, false);
  SubscribeMouseButtons(true);
  SubscribeMouseMove(true);
}

void JigsawBoard::OnLoaded() {
  GetLayoutRect(&bounds_, ids::RECT_PUZZLE_BOUNDS);
  GetLayoutPoint(&shadowOffset_, ids::POINT_SHADOW_OFFSET);
  GetLayoutPoint(&origin_, ids::POINT_PUZZLE_SOLUTION_ORIGIN);
  GetLayoutPoint(&paintingOffset_, ids::POINT_PAINTING_OFFSET);
  margin_ = GetLayoutValue(ids::INT_PUZZLE_CORRECT_MARGIN);
  positionsRight_ = GetLayoutPointArray(ids::POINTARRAY_POSITIONS_RIGHT, &positionsRightCount_);
  positionsLeft_ = GetLayoutPointArray(ids::POINTARRAY_POSITIONS_LEFT, &positionsLeftCount_);
  locked_ = dynamic_cast<ParticleEngine*>(FindElement(ids::PARTICLE_PUZZLE_LOCKED));
  SetElementsFirst(true);
  // A save is read before the round starts: its placed pieces are checked against this parity.
  parity_ = GetCurrentProfile().level / 4 % 2 == 0 ? 1 : 0;
  const int next = GetCurrentProfile().level + 1;
  // A next level outside the table falls back to location 0. The location is added to the first
  // painting's id, so the painting ids must follow the order of the locations.
  const int location = next >= 0 && next < kLevelCount ? LevelLocations[next] : 0;
  paintingId_ = ids::IMG_PUZZLE_TOR + (IsValidLocation(location) ? location : 0);
}

IntPoint JigsawBoard::SourceOf(int index) const {
  const IntPoint* points = parity_ ? positionsRight_ : positionsLeft_;
  const int count = parity_ ? positionsRightCount_ : positionsLeftCount_;
  // Without an entry a piece falls back to (0, 0), so its target is the solution's origin.
  if (!points || index < 0 || index >= count) return IntPoint{0, 0};
  return points[index];
}

IntPoint JigsawBoard::TargetOf(const JigsawPiece& piece) const {
  const IntPoint s = SourceOf(piece.Index());
  return IntPoint{origin_.x + s.x, origin_.y + s.y};
}

void JigsawBoard::GetPieceSize(int column, int row, int parity, int* width, int* height,
                               int* shadowId) {
  const JigsawShape shape = JigsawShapeOf(column, row, parity);
  // The overlay sets the size here as it does in CutPieces, so DrawPiece's source rectangle
  // matches the cut part.
  ImageInfo info{};
  GetImageSize(shape.overlay, &info);
  *width = info.width;
  *height = info.height;
  *shadowId = shape.shadow;
}

void JigsawBoard::CutPieces(int parity) {
  parity_ = parity;
  cellWidth_ = cellHeight_ = 0;
  // A cell must hold the largest mask, so that neighbouring pieces in the sheet do not overlap.
  // The loop needs the mask ids to be consecutive.
  for (int id = ids::MASK_TOPLEFT_KNOB; id <= ids::MASK_MIDDLE_HOLE; ++id) {
    ImageInfo info{};
    GetImageSize(id, &info);
    if (info.width > cellWidth_) cellWidth_ = info.width;
    if (info.height > cellHeight_) cellHeight_ = info.height;
  }
  // Gone before the early returns, so cut_ is null rather than stale when no sheet can be made.
  delete cut_;
  cut_ = nullptr;
  if (cellWidth_ <= 0 || cellHeight_ <= 0) return;
  cut_ = CreateImage(kJigsawColumns * cellWidth_, kJigsawRows * cellHeight_, -1);
  if (!cut_) return;
  cut_->Fill(0);
  solved_ = Rect{0, 0, 0, 0};
  for (int index = 0; index < kJigsawPieces; ++index) {
    const int column = index % kJigsawColumns, row = index / kJigsawColumns;
    const JigsawShape shape = JigsawShapeOf(column, row, parity);
    const IntPoint p = SourceOf(index);
    ImageInfo info{};
    GetImageSize(shape.overlay, &info);
    const int x = column * cellWidth_, y = row * cellHeight_;
    // The same table point p, with paintingOffset_ here and origin_ in TargetOf, gives both the
    // cut and the goal, so placed pieces join into the painting.
    const Rect part{paintingOffset_.x + p.x, paintingOffset_.y + p.y,
                    paintingOffset_.x + p.x + info.width, paintingOffset_.y + p.y + info.height};
    if (index == 0) solved_ = Rect{p.x, p.y, p.x + info.width, p.y + info.height};
    if (p.x < solved_.left) solved_.left = p.x;
    if (p.y < solved_.top) solved_.top = p.y;
    if (p.x + info.width > solved_.right) solved_.right = p.x + info.width;
    if (p.y + info.height > solved_.bottom) solved_.bottom = p.y + info.height;
    DrawImageOntoImage(cut_, x, y, paintingId_, &part, 255);
    DrawImageOntoImage(cut_, x, y, shape.overlay, nullptr, 255);
    DrawMaskOntoImage(cut_, x, y, shape.mask, nullptr, false);
  }
}

void JigsawBoard::BuildPieces(int paintingId, int parity, bool resume) {
  paintingId_ = paintingId;
  ReloadImage(paintingId_);
  CutPieces(parity);
  if (!resume) {
    loose_.Clear(true);
    placed_.Clear(true);
    for (int row = 0; row < kJigsawRows; ++row) {
      for (int column = 0; column < kJigsawColumns; ++column) {
        int w = 0, h = 0, shadow = 0;
        GetPieceSize(column, row, parity, &w, &h, &shadow);
        loose_.PushBack(new JigsawPiece(column, row, w, h, shadow));
      }
    }
    loose_.Scatter(bounds_, origin_.x, origin_.y, cellWidth_);
    return;
  }
  // A resumed round keeps the positions read from the save; size and shadow follow from the shape
  // and are set again here.
  for (JigsawPieceList* list : {&loose_, &placed_}) {
    for (JigsawPiece* p = list->First(); p; p = list->Next())
      GetPieceSize(p->column, p->row, parity, &p->width, &p->height, &p->shadowId);
  }
}

void JigsawBoard::StartLevel(bool resume) {
  // Four levels share a round number: levels 0 to 3 give round 0 and parity 1, levels 4 to 7 round
  // 1 and parity 0. The rule must match OnLoaded's, against which a save was checked.
  const int round = GetCurrentProfile().level / 4;
  const int parity = round % 2 == 0 ? 1 : 0;
  BuildPieces(paintingId_, parity, resume);
  const PlayerProfile& profile = GetCurrentProfile();
  tutorialRound_ = round == 0 && profile.miniGameTurn;
  if (!resume && tutorialRound_ && MayShowFirstHint(true)) {
    tutorialPiece_ = loose_.Find(0, 0);
    if (tutorialPiece_) {
      tutorialPiece_->x = 400;
      tutorialPiece_->y = origin_.y;
      tutorialActive_ = true;
      if (auto* screen = dynamic_cast<JigsawScreen*>(GetLevel())) screen->ShowFirstHint(true);
      loose_.RaiseEdges();
    }
  }
  RequestRedraw();
}

bool JigsawBoard::Serialize(SaveArchive& archive) {
  if (!archive.IsReading()) {
    loose_.Serialize(&archive);
    placed_.Serialize(&archive);
    return true;
  }
  // Read into temporary lists, so a save that fails a check leaves the board's own pieces alone.
  JigsawPieceList loose, placed;
  loose.Serialize(&archive);
  if (loose.ReadFailed()) return false;
  placed.Serialize(&archive);
  if (placed.ReadFailed() || archive.ReadPastEnd()) return false;
  // Every piece once, inside the grid; loose ones inside the bounds, placed ones on their place.
  if (loose.IsEmpty() || loose.Count() + placed.Count() != kJigsawPieces) return false;
  // With the total equal to kJigsawPieces, no index seen twice means each piece occurs once. At
  // least one loose piece is needed, since only snapping the last one ends the round.
  bool seen[kJigsawPieces] = {};
  for (JigsawPieceList* list : {&loose, &placed}) {
    for (JigsawPiece* p = list->First(); p; p = list->Next()) {
      if (p->column < 0 || p->column >= kJigsawColumns || p->row < 0 || p->row >= kJigsawRows)
        return false;
      if (seen[p->Index()]) return false;
      seen[p->Index()] = true;
      if (list == &placed) {
        // TrySnap stores exactly this point, so a plain comparison is enough. It depends on
        // parity_ and the positions from OnLoaded.
        const IntPoint t = TargetOf(*p);
        if (p->x != t.x || p->y != t.y) return false;
      } else if (p->x < bounds_.left || p->x > bounds_.right || p->y < bounds_.top ||
                 p->y > bounds_.bottom) {
        return false;
      }
    }
  }
  loose_.Clear(true);
  placed_.Clear(true);
  for (JigsawPiece* p = loose.First(); p; p = loose.Next()) loose_.PushBack(p);
  for (JigsawPiece* p = placed.First(); p; p = placed.Next()) placed_.PushBack(p);
  // Cleared without deleting, as the board's lists now hold the same pieces.
  loose.Clear(false);
  placed.Clear(false);
  // These may point at pieces deleted just above.
  dragged_ = tutorialPiece_ = wobblePiece_ = nullptr;
  return true;
}

void JigsawBoard::StartDragOf(int x, int y) {
  BeginDrag(this, kDragClampedNotify, dragRect_.left, dragRect_.top, dragRect_.right,
            dragRect_.bottom);
  (void)x;
  (void)y;
}

bool JigsawBoard::OnLButtonDown(int, int x, int y) {
  if (won_) return false;
  // While a piece is carried, this press puts it down. TrySnap needs dragged_, so it runs before
  // DropPiece clears it.
  if (carry_ && dragged_) {
    EndDrag(false);
    DropPiece(TrySnap(x, y));
    return true;
  }
  JigsawPiece* piece = loose_.HitTest(x, y, cellWidth_, cellHeight_, cut_);
  if (!piece) return false;
  ResetIdle();
  if (tutorialActive_ && piece != tutorialPiece_) return false;
  dragged_ = piece;
  last_ = IntPoint{x, y};
  // The mouse range that keeps the whole piece in bounds_. With bounds 0 to 800, a piece 80 wide
  // at x 100 and a press at 130, the mouse may go from 30 to 750 and the piece from 0 to 720.
  dragRect_ = Rect{bounds_.left + (x - piece->x), bounds_.top + (y - piece->y),
                   bounds_.right - piece->width + (x - piece->x),
                   bounds_.bottom - piece->height + (y - piece->y)};
  StartDragOf(x, y);
  pressTime_ = GetTime();
  // Draw goes from the first piece to the last, so the back of the list is on top.
  loose_.MoveToBack(piece);
  SetCursor(kDragCursor, true);
  PlaySound(ids::IDR_OGG_PUZZLE_DRAG, false);
  RequestRedraw();
  return true;
}

void JigsawBoard::MovePiece(int x, int y) {
  if (!dragged_) return;
  // Moving by the difference keeps the grabbed point of the piece under the mouse.
  dragged_->x += x - last_.x;
  dragged_->y += y - last_.y;
  last_ = IntPoint{x, y};
  // The drag rectangle keeps the mouse in; the piece is kept inside the bounds as well, whatever
  // point a move reports.
  const int right = bounds_.right - dragged_->width, bottom = bounds_.bottom - dragged_->height;
  if (dragged_->x > right) dragged_->x = right;
  if (dragged_->y > bottom) dragged_->y = bottom;
  // Left and top are applied last and win when a piece is larger than the bounds.
  if (dragged_->x < bounds_.left) dragged_->x = bounds_.left;
  if (dragged_->y < bounds_.top) dragged_->y = bounds_.top;
  RequestRedraw();
}

void JigsawBoard::OnDragMove(int, int x, int y) {
  MovePiece(x, y);
}

void JigsawBoard::OnDragEnd(int, int x, int y) {
  if (!dragged_) return;
  // Snapping is tried before the press time is looked at, so even a short click can place a piece.
  if (TrySnap(x, y)) {
    DropPiece(true);
  } else if (GetTime() - pressTime_ >= kCarryClickMs || carry_) {
    DropPiece(false);
  } else {
    // A short click: the piece follows the mouse until the next press.
    StartDragOf(x, y);
    carry_ = true;
  }
}

void JigsawBoard::OnMouseMove(int, int x, int y) {
  if (carry_ || dragged_) return;
  JigsawPiece* piece = loose_.HitTest(x, y, cellWidth_, cellHeight_, cut_);
  if (piece && !(tutorialActive_ && piece != tutorialPiece_))
    SetCursor(kHandCursor, true);
  else
    ResetCursor();
}

// Works from the piece's position, not the mouse's, and leaves dragged_ for DropPiece to clear.
bool JigsawBoard::TrySnap(int, int) {
  ResetIdle();
  if (!dragged_) return false;
  JigsawPiece* piece = dragged_;
  const IntPoint t = TargetOf(*piece);
  // Both axes must be closer than margin_: with 10, an offset of 9 snaps and 10 does not.
  if (std::abs(piece->x - t.x) >= margin_ || std::abs(piece->y - t.y) >= margin_) return false;
  piece->x = t.x;
  piece->y = t.y;
  // Taken out without deleting, as placed_ receives the same object next.
  loose_.Remove(piece, false);
  placed_.InsertSorted(piece);
  if (wobblePiece_ == piece) wobblePiece_ = nullptr;
  const int cx = t.x + piece->width / 2, cy = t.y + piece->height / 2;
  if (GameLevel* level = GetLevel()) level->AddFoundScore(cx, cy, kPoints);
  if (locked_) {
    locked_->SetPosition(cx, cy);
    locked_->SetRunning(true, true);
  }
  if (loose_.IsEmpty()) {
    if (GameLevel* level = GetLevel()) level->LevelComplete();
    StartReveal();
  }
  if (tutorialActive_) {
    if (auto* screen = dynamic_cast<JigsawScreen*>(GetLevel())) screen->ShowFirstHint(false);
    SetTimer(kWellDoneTimer, kWellDoneDelayMs, 1, 1);
    tutorialActive_ = false;
  }
  return true;
}

// Resets the board's state only; a drag still running must be ended with EndDrag before, as
// OnLButtonDown and CancelDrag do.
void JigsawBoard::DropPiece(bool snapped) {
  carry_ = false;
  dragged_ = nullptr;
  if (snapped) {
    ResetCursor();
    PlaySound(ids::IDR_OGG_PUZZLE_DROP_CORRECT, false);
  } else {
    SetCursor(kHandCursor, true);
    PlaySound(ids::IDR_OGG_PUZZLE_DROP, false);
  }
  RequestRedraw();
}

void JigsawBoard::CancelDrag() {
  if (!dragged_) return;
  EndDrag(false);
  DropPiece(false);
}

void JigsawBoard::ResetIdle() {
  idleLeft_ = kIdleMs;
  wobblePiece_ = nullptr;
  wobbleOffset_ = 0;
}

void JigsawBoard::StartReveal() {
  won_ = true;
  winFade_ = 0;
  SubscribeUpdate(true, false);
  PlaySound(ids::IDR_OGG_PAINTING_REVEAL, false);
}

bool JigsawBoard::OnTimer(int id, int) {
  if (id != kWellDoneTimer) return false;
  GameLevel* level = GetLevel();
  // The round may have been won or the level stopped during the timer's delay.
  if (!won_ && level && !level->IsStopped())
    PushMiniGameHint("Data\\HintJigsawWellDone.xml", nullptr, false);
  return false;
}

bool JigsawBoard::Update() {
  const int delta = GetFrameDelta();
  if (won_) {
    StepWinFade(this, delta, &winFade_, &finishShown_, {GetWinFadeButton()}, {goalGroup_});
    return true;
  }
  if (tutorialActive_) {
    glowTime_ += delta;
    // A triangle wave of 2000 ms: 255 at time 0, down to 20 at 1000 and up again.
    glowAlpha_ = std::abs((1000 - glowTime_ % 2000) * 235 / 1000) + 20;
    RequestRedraw();
    return true;
  }
  if (carry_ || dragged_ || idleLeft_ <= 0) return true;
  idleLeft_ -= delta;
  // The count has run out and begins again, which ends the wobble until its last 2000 ms.
  if (idleLeft_ < 1) {
    ResetIdle();
    RequestRedraw();
    return true;
  }
  if (idleLeft_ > 2000) return true;
  if (!wobblePiece_) wobblePiece_ = loose_.FindNearOrigin(origin_.x - 5, origin_.y - 5);
  // Swings between 0 and 4 pixels every 400 ms: idleLeft_ 2000 gives 0, 1900 gives 2 and 1800
  // gives 4.
  wobbleOffset_ = std::abs((200 - (idleLeft_ + 200) % 400) * 4 / 200);
  RequestRedraw();
  return true;
}

void JigsawBoard::DrawPiece(const JigsawPiece& p, int x, int y) {
  if (!cut_) return;
  const Rect src{p.column * cellWidth_, p.row * cellHeight_, p.column * cellWidth_ + p.width,
                 p.row * cellHeight_ + p.height};
  DrawImageObject(x, y, cut_, &src, 255, nullptr);
}

void JigsawBoard::DrawPainting(int alpha) {
  // The part of the painting the pieces were cut from, over the pieces' places.
  const Rect src{paintingOffset_.x + solved_.left, paintingOffset_.y + solved_.top,
                 paintingOffset_.x + solved_.right, paintingOffset_.y + solved_.bottom};
  DrawImage(origin_.x + solved_.left, origin_.y + solved_.top, paintingId_, &src, alpha, nullptr);
}

void JigsawBoard::Draw() {
  // winFade_ from 0 to kWinFadeMs maps to 0 to 255; at full alpha the painting replaces the
  // pieces, so they are not drawn.
  const int a = won_ ? winFade_ * 255 / kWinFadeMs : 0;
  if (won_ && a >= 255) {
    DrawPainting(255);
    return;
  }
  if (tutorialActive_ && glowAlpha_ > 0)
    DrawImage(origin_.x - 22, origin_.y - 22, ids::IMG_PUZZLE_HINT_GLOW, nullptr, glowAlpha_,
              nullptr);
  for (JigsawPiece* p = placed_.First(); p; p = placed_.Next()) DrawPiece(*p, p->x, p->y);
  for (JigsawPiece* p = loose_.First(); p; p = loose_.Next()) {
    int x = p->x, y = p->y;
    if (p == dragged_)
      DrawImage(x + shadowOffset_.x, y + shadowOffset_.y, p->shadowId, nullptr, 255, nullptr);
    else
      DrawImage(x, y, p->shadowId, nullptr, 255, nullptr);
    // The shadow is already drawn at the resting place, so only the piece shifts up and left.
    if (p == wobblePiece_) {
      x -= wobbleOffset_;
      y -= wobbleOffset_;
    }
    if (p == tutorialPiece_ && tutorialActive_)
      DrawImage(x - 22, y - 22, ids::IMG_PUZZLE_HINT_GLOW, nullptr, glowAlpha_, nullptr);
    DrawPiece(*p, x, y);
  }
  if (won_) DrawPainting(a);
}
