/*
 * Puts the pairs game on screen and carries input to its rules. Update passes frame time to the
 * MemoryGame, clicks and the hint button go to it as well, and it answers through listener calls
 * that start particles, score, sounds and pop-ups. Loading must come first, since it sets the
 * round and geometry that dealing, restoring and hit tests depend on. StartLevel then deals or
 * keeps restored cards, and StartPlay begins the reveal.
 */
#include "minigames/memory_board.h"

#include "engine/base/transform2d.h"
#include "engine/core/services.h"
#include "engine/data/layout_item.h"
#include "engine/ui/particle_engine.h"
#include "game/coin_slot_button.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_level.h"
#include "game/hint_popup_dialog.h"
#include "game/level_progression.h"
#include "game/player_profile.h"
#include "graphics/image.h"
#include "minigames/minigame_hint.h"

namespace {

constexpr int kPaintingWidth = 588;
constexpr int kPaintingHeight = 336;
// The face sheets: 8 by 8 faces with 1-pixel gaps, 64 faces to a sheet.
constexpr int kSheetCells = 8;
constexpr int kFacesPerSheet = 64;

}  // namespace

MemoryBoard::MemoryBoard(GroupLayoutItem* hintGroup, GroupLayoutItem* goalGroup)
    : GameBoard("Data\\GameBoardMemory.xml"), hintGroup_(hintGroup), goalGroup_(goalGroup) {
  game_.SetListener(this);
}

MemoryBoard::~MemoryBoard() {
  delete background_;
}

void MemoryBoard::OnCreate() {
  SubscribeUpdate(true, false);
  SubscribeMouseButtons(true);
  SubscribeCommands(true);
}

Button* MemoryBoard::CreateButton(int id, int imageId, int states, int orientation) {
  if (id == ids::BTN_HINT) {
    hintButton_ = new CoinSlotButton(imageId, states, orientation);
    return hintButton_;
  }
  return Layer::CreateButton(id, imageId, states, orientation);
}

void MemoryBoard::OnLoaded() {
  const int level = GetCurrentProfile().level;
  // Four levels make one round step, so level 9 gives round 2; the round has to be set before a
  // deal or a restore, which both read its table entry.
  game_.SetRound(level / 4);
  GetLayoutRect(&board_, ids::RECT_TILEGRID_DIMENSIONS);
  GetLayoutPoint(&paintingOffset_, ids::POINT_PAINTING_OFFSET);
  Rect cell{};
  GetCellRect(&cell, ids::IMG_MEMORY_SPIN, 0, 5, 2);
  cardWidth_ = cell.right - cell.left;
  cardHeight_ = cell.bottom - cell.top;
  ImageInfo info{};
  GetImageSize(ids::IMG_TILE_MATCH_1, &info);
  // Eight faces have seven gaps between them: a sheet 519 wide gives (519 - 7) / 8 = 64. A sheet
  // too narrow gives width 0, which makes the face drawing return early.
  faceWidth_ = info.width > 7 ? (info.width - 7) / kSheetCells : 0;
  faceHeight_ = info.height > 7 ? (info.height - 7) / kSheetCells : 0;
  faceOffset_ = IntPoint{(cardWidth_ - faceWidth_) / 2, (cardHeight_ - faceHeight_) / 2};
  game_.SetGeometry(IntPoint{board_.left + paintingOffset_.x, board_.top + paintingOffset_.y},
                    cardWidth_, cardHeight_, faceWidth_, faceHeight_);
  const int next = level + 1;
  const int location = next >= 0 && next < kLevelCount ? LevelLocations[next] : 0;
  paintingId_ = ids::IMG_PUZZLE_TOR + (IsValidLocation(location) ? location : 0);
  ReloadImage(paintingId_);
  ImageInfo painting{};
  GetImageSize(paintingId_, &painting);
  // Centres the crop: an 800 by 600 painting is cut from x 106 to 694 and y 132 to 468, and a
  // smaller one is taken whole.
  const int pw = painting.width < kPaintingWidth ? painting.width : kPaintingWidth;
  const int ph = painting.height < kPaintingHeight ? painting.height : kPaintingHeight;
  paintingSrc_ = Rect{(painting.width - pw) / 2, (painting.height - ph) / 2,
                      (painting.width - pw) / 2 + pw, (painting.height - ph) / 2 + ph};
  delete background_;
  background_ = CreateImage(board_.right - board_.left, board_.bottom - board_.top, -1);
  explode_[0] = dynamic_cast<ParticleEngine*>(FindElement(ids::PARTICLE_EXPLODE_TILE));
  explode_[1] = dynamic_cast<ParticleEngine*>(FindElement(ids::PARTICLE_EXPLODE_TILE_2));
  if (hintButton_) {
    hintButton_->CreateCountEffect();
    hintButton_->SetActive(false);
  }
}

void MemoryBoard::StartLevel(bool resume) {
  if (!resume) {
    game_.DealCards();
    firstTime_ = game_.GetRound() == 0;
  } else {
    firstTime_ = false;
    // A restored game has its coins set without a listener call, so the count is sent to the
    // button here; this also hides the controls at zero.
    OnMemoryHintCount(game_.GetHintCoins(), false);
  }
  BuildBackground();
}

void MemoryBoard::StartPlay() {
  game_.RestartReveal();
}

bool MemoryBoard::Serialize(SaveArchive& archive) {
  return game_.Serialize(archive);
}

// Layers are painted from back to front: black, tile area, painting, veil, grid frame. Positions
// are relative to the image, so the board's origin is left out here and added in Draw.
void MemoryBoard::BuildBackground() {
  if (!background_) return;
  const Rect all{0, 0, board_.right - board_.left, board_.bottom - board_.top};
  BlendImageRect(background_, &all, 255, 0x000000);
  DrawImageOntoImage(background_, 0, 0, ids::IMG_TILE_GRID_AREA, nullptr, 255);
  DrawImageOntoImage(background_, paintingOffset_.x, paintingOffset_.y, paintingId_, &paintingSrc_,
                     255);
  const Rect veil{paintingOffset_.x, paintingOffset_.y, paintingOffset_.x + kPaintingWidth,
                  paintingOffset_.y + kPaintingHeight};
  BlendImageRect(background_, &veil, 100, 0xFFFFFF);
  DrawImageOntoImage(background_, paintingOffset_.x - 8, paintingOffset_.y - 7,
                     ids::IMG_MEMORY_GRID, nullptr, 255);
  RequestRedraw();
}

bool MemoryBoard::IsHintGroupShown() const {
  return hintGroup_ && hintGroup_->visible;
}

void MemoryBoard::ShowHintControls(bool show) {
  if (hintGroup_) hintGroup_->visible = show;
  if (hintButton_) hintButton_->SetVisible(show);
}

void MemoryBoard::OnMemoryHintCount(int count, bool pop) {
  if (hintButton_) hintButton_->SetCount(count, pop);
  if (count <= 0) ShowHintControls(false);
}

bool MemoryBoard::Update() {
  const int delta = GetFrameDelta();
  if (game_.IsWon()) {
    StepWinFade(this, delta, &winFade_, &finishShown_,
                {GetWinFadeButton(), static_cast<Layer*>(hintButton_)}, {hintGroup_, goalGroup_});
    return true;
  }
  game_.Update(delta, GetTime());
  RequestRedraw();
  return true;
}

bool MemoryBoard::OnLButtonDown(int, int x, int y) {
  if (!game_.Click(x, y)) return false;
  RequestRedraw();
  return true;
}

bool MemoryBoard::OnCommand(int id) {
  if (id != ids::BTN_HINT) return false;
  if (!game_.UseHintCoin(GetTime())) return true;
  // The coin starts a new reveal, and OnMemoryRevealOver turns the button on again when it ends.
  if (hintButton_) hintButton_->SetActive(false);
  if (!(GetCurrentProfile().hintBits & kHintCoinBit)) ShowHintCoinHint();
  RequestRedraw();
  return true;
}

void MemoryBoard::OnMemoryPair(IntPoint first, IntPoint second) {
  if (explode_[0]) {
    explode_[0]->SetPosition(first.x, first.y);
    explode_[0]->SetRunning(true, true);
  }
  if (explode_[1]) {
    explode_[1]->SetPosition(second.x, second.y);
    explode_[1]->SetRunning(true, true);
  }
  IntPoint at{};
  GetPosition(&at);
  // The offsets 37 and 34 are about half the card pitch of 75 by 68, which puts the score near the
  // middle of the second card.
  if (GameLevel* level = GetLevel()) level->AddFoundScore(second.x + 37, second.y + at.y + 34, 200);
}

void MemoryBoard::OnMemoryWon() {
  if (GameLevel* level = GetLevel()) level->LevelComplete();
  winFade_ = 0;
  PlaySound(ids::IDR_OGG_PAINTING_REVEAL, false);
}

void MemoryBoard::PushFirstHint(const char* layout) {
  if (!MayShowFirstHint(firstTime_)) return;
  PushMiniGameHint(layout, this, false);
  popupShowing_ = true;
}

void MemoryBoard::OnMemoryRevealHalf() {
  PushFirstHint("Data\\HintMemFirst.xml");
}

// Runs after each reveal, a hint coin's included. In a first game the timer started here begins
// the wait for the coin pop-up, and the goal pop-up follows at once.
void MemoryBoard::OnMemoryRevealOver() {
  if (hintButton_) hintButton_->SetActive(true);
  if (MayShowFirstHint(firstTime_)) {
    SetTimer(kHintCoinTimer, 1000, 10000, 1);
    PushFirstHint("Data\\HintMemGoal.xml");
  }
}

void MemoryBoard::OnMemoryTwoPairsLeft() {
  if (!(GetCurrentProfile().hintBits & kHintCoinBit)) ShowHintCoinHint();
}

// The timer, the button and the two-pairs report all come here. The profile bit is set before the
// pop-up is pushed, so whichever comes first uses up the one showing.
void MemoryBoard::ShowHintCoinHint() {
  if (game_.IsWon() || !MayShowBitHint(kHintCoinBit, game_.IsPlaying(), GetLevel())) return;
  GetCurrentProfile().hintBits |= kHintCoinBit;
  PushMiniGameHint("Data\\HintMemHintCoin.xml", nullptr, true);
}

bool MemoryBoard::OnTimer(int id, int) {
  if (id != kHintCoinTimer) return false;
  // The timer ends once the pop-up has shown, by this timer or any other way.
  if (GetCurrentProfile().hintBits & kHintCoinBit) return false;
  // Returning true keeps the timer going. The last match time is also set when a reveal ends, so
  // the 15 seconds run from there or from the latest pair.
  if (GetTime() - game_.GetLastMatchTime() < kNoMatchHintMs) return true;
  ShowHintCoinHint();
  return false;
}

void MemoryBoard::OnNotify(int sourceId, int code, int a, int) {
  if (sourceId == HintPopupDialog::kMessageClosed && code == 0 && a == ids::BTN_OK) {
    popupShowing_ = false;
    // The pop-up at the middle of the first reveal closes before play has begun, so firstTime_
    // survives it and the goal pop-up can still appear; closing that one ends the first-time
    // state.
    if (game_.IsPlaying()) firstTime_ = false;
  }
}

void MemoryBoard::DrawFace(int x, int y, int face, int alpha) {
  if (face < 0 || faceWidth_ <= 0) return;
  const int sheet = ids::IMG_TILE_MATCH_1 + face / kFacesPerSheet;
  // Sheets hold 64 faces in rows of 8: face 100 is on the second sheet, column 4, row 4. The step
  // is one pixel more than the face because of the gap.
  const int cx = face % kSheetCells, cy = (face / kSheetCells) % kSheetCells;
  const Rect src{cx * (faceWidth_ + 1), cy * (faceHeight_ + 1), cx * (faceWidth_ + 1) + faceWidth_,
                 cy * (faceHeight_ + 1) + faceHeight_};
  DrawImage(x, y, sheet, &src, alpha, nullptr);
}

void MemoryBoard::DrawTurningCard(int x, int y, int face, int frame, int alpha) {
  // A closing card starts at frame 10, one past the last cell, so the clamp is needed.
  frame = frame < 0 ? 0 : frame > 9 ? 9 : frame;
  Rect cell{};
  GetCellRect(&cell, ids::IMG_MEMORY_SPIN, frame, 5, 2);
  DrawImage(x, y, ids::IMG_MEMORY_SPIN, &cell, alpha, nullptr);
  if (frame < 6 || !IsActive() || face < 0 || faceWidth_ <= 0) return;
  // The face grows out of the turning card, scaled about its middle line.
  const int sheet = ids::IMG_TILE_MATCH_1 + face / kFacesPerSheet;
  const int cx = face % kSheetCells, cy = (face / kSheetCells) % kSheetCells;
  const Rect src{cx * (faceWidth_ + 1), cy * (faceHeight_ + 1), cx * (faceWidth_ + 1) + faceWidth_,
                 cy * (faceHeight_ + 1) + faceHeight_};
  Transform2D m;
  m.Translate(0, -faceHeight_ / 2.0f);
  // Frames 6 to 9 draw the face at 0.2 to 0.8 of its height. The shift by half the height
  // beforehand puts the middle line at zero, so the face opens evenly up and down, and the draw
  // position adds that half back.
  m.Scale(1.0f, (frame - 5) * 0.2f);
  DrawImageById(x + faceOffset_.x, y + faceOffset_.y + faceHeight_ / 2 + frame - 10, sheet, &src,
                &m, alpha, nullptr);
}

void MemoryBoard::Draw() {
  const bool won = game_.IsWon();
  const int fade = won ? winFade_ * 255 / kWinFadeMs : 0;
  // The sharp painting lies under the composed background, which turns transparent as the fade
  // runs from 0 to 255, so the veil and grid melt away.
  if (won) {
    DrawImage(board_.left + paintingOffset_.x, board_.top + paintingOffset_.y, paintingId_,
              &paintingSrc_, 255, nullptr);
  }
  if (background_)
    DrawImageObject(board_.left, board_.top, background_, nullptr, 255 - fade, nullptr);
  Rect closed{};
  GetCellRect(&closed, ids::IMG_MEMORY_SPIN, 0, 5, 2);
  // While the board is inactive the faces are hidden, except when its own first-time pop-up is
  // open.
  const bool showFaces = IsActive() || popupShowing_;
  if (!game_.IsRevealing()) {
    for (int r = 0; r < MemoryGame::kRows; ++r) {
      for (int c = 0; c < MemoryGame::kColumns; ++c) {
        if (game_.IsMatched(r, c)) continue;
        bool inSlot = false;
        for (int i = 0; i < 2; ++i) {
          // A card in a slot is left out of this pass, or a closed card would be drawn beneath the
          // turning one.
          const MemoryGame::Slot& s = game_.GetSlot(i);
          inSlot |= s.state != MemoryGame::kSlotNone && s.row == r && s.column == c;
        }
        if (inSlot) continue;
        const IntPoint p = game_.CardPosition(r, c);
        DrawImage(p.x, p.y, ids::IMG_MEMORY_SPIN, &closed, 255 - fade, nullptr);
      }
    }
    for (int i = 0; i < 2; ++i) {
      const MemoryGame::Slot& s = game_.GetSlot(i);
      if (s.state == MemoryGame::kSlotNone) continue;
      const IntPoint p = game_.CardPosition(s.row, s.column);
      const int face = game_.GetFace(s.row, s.column);
      if (s.state == MemoryGame::kSlotOpen) {
        DrawImage(p.x, p.y, ids::IMG_MEMORY_BACKFACE, nullptr, 255, nullptr);
        if (IsActive()) DrawFace(p.x + faceOffset_.x, p.y + faceOffset_.y, face, 255 - fade);
      } else {
        // A closing card runs the opening frames backwards: with t at 3 it shows frame 7.
        const int t = s.turnTime / MemoryGame::kTurnFrameMs;
        DrawTurningCard(p.x, p.y, face, s.state == MemoryGame::kSlotOpening ? t : 10 - t,
                        255 - fade);
      }
    }
    return;
  }
  for (int r = 0; r < MemoryGame::kRows; ++r) {
    const MemoryGame::RowLook look = game_.RevealRow(r);
    for (int c = 0; c < MemoryGame::kColumns; ++c) {
      if (game_.IsMatched(r, c)) continue;
      const IntPoint p = game_.CardPosition(r, c);
      const int face = game_.GetFace(r, c);
      if (look.open) {
        DrawImage(p.x, p.y, ids::IMG_MEMORY_BACKFACE, nullptr, 255, nullptr);
        if (showFaces) DrawFace(p.x + faceOffset_.x, p.y + faceOffset_.y, face, 255);
      } else if (look.frame == 0) {
        DrawImage(p.x, p.y, ids::IMG_MEMORY_SPIN, &closed, 255, nullptr);
      } else {
        DrawTurningCard(p.x, p.y, face, look.frame, 255);
      }
    }
  }
}
