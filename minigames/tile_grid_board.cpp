/*
 * Puts a tile grid's rules on screen and makes them playable. OnLoaded sizes the grid, picks the
 * painting, fetches the effects and ends with the subclass's InitBoard; StartLevel relies on that
 * when it starts the grid and composes the wood picture. Clicks and frame times go into the grid,
 * whose listener calls come back as sounds, particles, scores and level changes. Draw lays the
 * composed picture under the subclass's pieces. The flag won_ switches Update from play to the
 * final fade, and popupShowing_ holds back the idle hint.
 */
#include "minigames/tile_grid_board.h"

#include <algorithm>

#include "engine/core/services.h"
#include "engine/data/layout_item.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/particle_engine.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_level.h"
#include "game/hint_popup_dialog.h"
#include "game/level_progression.h"
#include "game/player_profile.h"
#include "graphics/image.h"
#include "minigames/score_popup.h"
#include "minigames/tile_game_screen.h"

namespace {

// The idle wobble over a playable wood cell: a slow blink, then gone.
const AnimKeyframe kWobble[] = {
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0},
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 1, 500},
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 255, 1, 400},
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 50, 1, 400},
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 255, 1, 400},
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 50, 1, 400},
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 255, 1, 400},
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 50, 1, 400},
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 255, 1, 400},
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 1, 500},
    {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0},
};

constexpr int kPaintingWidth = 588;
constexpr int kPaintingHeight = 336;

}  // namespace

// The grid keeps a pointer back to this board as its listener, while the board owns the grid.
// InitBoard is not called here because a subclass's override cannot be reached from a base
// constructor; OnLoaded calls it.
TileGridBoard::TileGridBoard(const char* layoutPath, int kind, TileGrid* grid)
    : GameBoard(layoutPath), kind_(kind), grid_(grid) {
  grid_->SetListener(this);
  ResetIdleTimer();
}

TileGridBoard::~TileGridBoard() {
  delete tileImage_;
}

// Null when the board has no level or the level is some other screen, so callers test the result.
TileGameScreen* TileGridBoard::Screen() const {
  return dynamic_cast<TileGameScreen*>(GetLevel());
}

void TileGridBoard::OnCreate() {
  SubscribeUpdate(true, false);
  SubscribeMouseButtons(true);
}

void TileGridBoard::OnLoaded() {
  // Four consecutive levels share a round: levels 0 to 3 give round 0, levels 4 to 7 give round 1.
  // When the grid refuses the number, round 0 is played instead.
  const int level = GetCurrentProfile().level;
  const int round = level / 4;
  if (!grid_->SetRound(round)) grid_->SetRound(0);
  Rect board{};
  GetLayoutRect(&board, ids::RECT_TILEGRID_DIMENSIONS);
  grid_->SetGeometry(board);
  GetLayoutPoint(&paintingOffset_, ids::POINT_PAINTING_OFFSET);
  // The painting of the place the player travels to next.
  const int next = level + 1;
  // After the last level there is no next place, so location 0 stands in; the same fallback covers
  // an invalid location, which keeps the image id from being offset by a bad number.
  const int location = next >= 0 && next < kLevelCount ? LevelLocations[next] : 0;
  paintingId_ = ids::IMG_PUZZLE_TOR + (IsValidLocation(location) ? location : 0);
  ReloadImage(paintingId_);
  ImageInfo painting{};
  GetImageSize(paintingId_, &painting);
  // The crop is centred and never larger than the painting. An 800 by 600 painting gives left (800
  // - 588) / 2 = 106 and top (600 - 336) / 2 = 132, so right is 694 and bottom 468; one of 500 by
  // 300 is used whole from 0, 0.
  const int pw = painting.width < kPaintingWidth ? painting.width : kPaintingWidth;
  const int ph = painting.height < kPaintingHeight ? painting.height : kPaintingHeight;
  paintingSrc_ = Rect{(painting.width - pw) / 2, (painting.height - ph) / 2, 0, 0};
  paintingSrc_.right = paintingSrc_.left + pw;
  paintingSrc_.bottom = paintingSrc_.top + ph;
  // The image is a raw owned pointer, so an earlier one is released before its replacement is
  // made. It has the board's size, which lets RebuildTileImage draw in coordinates relative to the
  // board's corner.
  delete tileImage_;
  tileImage_ = CreateImage(board.right - board.left, board.bottom - board.top, -1);
  explode_[0] = dynamic_cast<ParticleEngine*>(FindElement(ids::PARTICLE_EXPLODE_TILE));
  explode_[1] = dynamic_cast<ParticleEngine*>(FindElement(ids::PARTICLE_EXPLODE_TILE_2));
  explode_[2] = dynamic_cast<ParticleEngine*>(FindElement(ids::PARTICLE_EXPLODE_TILE_3));
  missed_ = dynamic_cast<ParticleEngine*>(FindElement(ids::PARTICLE_MISSED_CLICK));
  GetLayoutPoint(&hintUpper_, ids::POINT_HINT_M_UPPER);
  // A point of 0, 0 counts as absent from the layout, and PushHint then leaves the pop-up where it
  // is.
  hintUpperSet_ = hintUpper_.x != 0 || hintUpper_.y != 0;
  scorePopup_ = new ScorePopup();
  AddElement(scorePopup_, true);
  scorePopup_->Prepare(this);
  wobble_ = dynamic_cast<AnimationEffect*>(FindElement(ids::ANI_WOOD_WOBBLE));
  if (wobble_) {
    wobble_->SetKeyframes(kWobble, static_cast<int>(sizeof(kWobble) / sizeof(kWobble[0])), true);
    wobble_->SetImage(ids::IMG_WOODEN_WOBBLE, nullptr);
    wobble_->Stop();
  }
  // Last, so that a subclass finds the geometry, painting, image and effects already in place.
  InitBoard();
}

void TileGridBoard::StartLevel(bool resume) {
  grid_->StartLevel(resume);
  // The grid's cells have just been set up or resumed, so the picture has to be composed again
  // from them.
  RebuildTileImage();
}

void TileGridBoard::StartPlay() {
  grid_->SetPlaying(true);
  ShowFirstHint();
}

bool TileGridBoard::Serialize(SaveArchive& archive) {
  return grid_->Serialize(archive);
}

void TileGridBoard::RebuildTileImage() {
  if (tileImage_) {
    // Opaque black, and the rows in picture order for the drawing onto it: an image drawn on
    // screen since the last rebuild holds its rows bottom-up, and the composed picture would
    // come out upside down.
    tileImage_->Fill(0xFF000000u);
    DrawImageOntoImage(tileImage_, 0, 0, ids::IMG_TILE_GRID_AREA, nullptr, 255);
    DrawImageOntoImage(tileImage_, paintingOffset_.x, paintingOffset_.y, paintingId_, &paintingSrc_,
                       255);
    // A pale veil over the painting, under the wood.
    const Rect veil{paintingOffset_.x, paintingOffset_.y, paintingOffset_.x + kPaintingWidth,
                    paintingOffset_.y + kPaintingHeight};
    BlendImageRect(tileImage_, &veil, 100, 0xFFFFFF);
    const int w = grid_->GetCellWidth(), h = grid_->GetCellHeight();
    for (int r = 0; r < kTileRows; ++r) {
      for (int c = 0; c < kTileColumns; ++c) {
        if (!grid_->IsPresent(r, c)) continue;
        // A shifted grid sits half a cell further along that axis: with cells 50 wide, column 3
        // starts at 150, or at 175 when shifted. ShowIdleHint repeats this sum and must stay in
        // step with it.
        const int x = c * w + (grid_->IsShiftX() ? w / 2 : 0);
        const int y = r * h + (grid_->IsShiftY() ? h / 2 : 0);
        if (!grid_->IsWoodBroken(r, c)) {
          // The cell's own place is also the source rectangle, so every cell shows its own part of
          // one board-wide face picture and the pattern runs on across neighbours.
          const Rect face{x, y, x + w, y + h};
          DrawImageOntoImage(tileImage_, x, y, ids::IMG_TILE_FACE, &face, 255);
        }
        DrawImageOntoImage(tileImage_, x, y, ids::IMG_TILE_GRID, nullptr, 255);
      }
    }
  }
  // A change of the wood counts as progress: the wait for a hint starts over, and a running wobble
  // stops because its cell may no longer qualify.
  ResetIdleTimer();
  if (wobble_) wobble_->Stop();
  RequestRedraw();
}

void TileGridBoard::Draw() {
  // The wood fades out over the painting, which is drawn at full strength beneath it. At 500 of
  // 1000 ms fade is 500 * 255 / 1000 = 127, so the wood is drawn at 128, the same alpha
  // StepWinFade gives the panel.
  const int fade = won_ ? winFade_ * 255 / kWinFadeMs : 0;
  const Rect& board = grid_->GetBoardRect();
  if (won_) {
    DrawImage(board.left + paintingOffset_.x, board.top + paintingOffset_.y, paintingId_,
              &paintingSrc_, 255, nullptr);
  }
  if (tileImage_) DrawImageObject(board.left, board.top, tileImage_, nullptr, 255 - fade, nullptr);
  DrawPieces(fade);
}

bool TileGridBoard::Update() {
  AnimTick();
  const int delta = GetFrameDelta();
  // Once the painting is being revealed the grid is no longer ticked and no hint is timed; the
  // fade is all that advances.
  if (won_) {
    StepWinFade(this, delta, &winFade_, &finishShown_, {GetWinFadeButton()},
                {goalGroup_, extraFadeGroup_});
    return true;
  }
  if (grid_->IsBusy()) {
    grid_->Tick(delta);
    RequestRedraw();
  }
  // won_ is tested again because a tick above may have reported that the reveal is due.
  if (grid_->IsPlaying() && !popupShowing_ && !won_) {
    idleTimeLeft_ -= delta;
    if (idleTimeLeft_ <= 0) {
      // Restarted before the search, so when no cell is found the next attempt waits a full
      // interval instead of running every frame.
      ResetIdleTimer();
      ShowIdleHint();
    }
  }
  return true;
}

bool TileGridBoard::OnLButtonDown(int, int x, int y) {
  if (!grid_->IsPlaying()) return false;
  int row = 0, column = 0;
  if (!grid_->CellAt(x, y, &row, &column)) return false;
  grid_->OnCellClick(row, column);
  RequestRedraw();
  return true;
}

void TileGridBoard::OnNotify(int sourceId, int code, int a, int) {
  // Only the OK button of a closed hint pop-up ends the hold on idle hints.
  if (sourceId == HintPopupDialog::kMessageClosed && code == 0 && a == ids::BTN_OK) {
    SubscribeUpdate(true, false);
    popupShowing_ = false;
  }
}

void TileGridBoard::StartReveal() {
  won_ = true;
  winFade_ = 0;
  PlaySound(ids::IDR_OGG_PAINTING_REVEAL, false);
}

void TileGridBoard::ResetIdleTimer() {
  idleTimeLeft_ = kind_ == kTileMatch3 ? 15000 : 30000;
}

void TileGridBoard::ShowIdleHint() {
  if (!grid_->IsPlaying() || popupShowing_ || won_ || !wobble_) return;
  int row = 0, column = 0;
  if (!grid_->FindIdleHintCell(&row, &column)) return;
  const Rect& board = grid_->GetBoardRect();
  const int w = grid_->GetCellWidth(), h = grid_->GetCellHeight();
  // The effect is placed 20 pixels above and to the left of the cell's corner.
  wobble_->SetPosition(board.left + column * w - 20 + (grid_->IsShiftX() ? w / 2 : 0),
                       board.top + row * h - 20 + (grid_->IsShiftY() ? h / 2 : 0));
  wobble_->Start();
}

void TileGridBoard::ShowMissedClick(int row, int column) {
  if (!missed_) return;
  missed_->SetRunning(false, false);
  const IntPoint p = grid_->CellPosition(row, column);
  missed_->SetPosition(p.x + grid_->GetCellWidth() / 2, p.y + grid_->GetCellHeight() / 2);
  missed_->SetRunning(true, true);
}

void TileGridBoard::OnTileSound(int soundId, bool paused) {
  // Copies of one sound started in one frame play in phase and only add up to a clipped, louder
  // sound (the four arrows of a bonus break their wood in the same frame): one is enough.
  const int now = GetTime();
  // A new time value marks a new frame and empties the list. Different sounds of one frame all
  // play; a repeated id is dropped whatever its paused flag.
  if (now != soundsTime_) {
    soundsTime_ = now;
    soundsThisFrame_.clear();
  }
  if (std::find(soundsThisFrame_.begin(), soundsThisFrame_.end(), soundId) !=
      soundsThisFrame_.end()) {
    return;
  }
  soundsThisFrame_.push_back(soundId);
  PlaySound(soundId, paused);
}

void TileGridBoard::OnTileScore(int x, int y, int points, bool fly) {
  if (TileGameScreen* screen = Screen()) screen->AddScore(x, y, points, fly);
}

void TileGridBoard::OnTileScorePopup(int number, const IntPoint* positions, int count) {
  if (!scorePopup_) return;
  scorePopup_->SetNumber(number);
  scorePopup_->ClearPositions();
  for (int i = 0; i < count; ++i) scorePopup_->AddPosition(positions[i].x, positions[i].y);
  scorePopup_->Start();
}

void TileGridBoard::OnTileExplode(int engine, IntPoint at) {
  if (engine < 0 || engine > 2 || !explode_[engine]) return;
  explode_[engine]->SetPosition(at.x, at.y);
  explode_[engine]->SetRunning(true, true);
}

void TileGridBoard::OnTileEmitters(int engine, unsigned emitterMask, IntPoint at) {
  // An engine number outside 0 to 2, or an engine the layout lacks, is ignored.
  if (engine < 0 || engine > 2 || !explode_[engine]) return;
  // Emitters sit relative to their engine, which stays at the board's origin for placements.
  explode_[engine]->SetPosition(0, 0);
  for (int e = 0; e < 32; ++e) {
    // Each set bit names one emitter to move: mask 5 moves emitters 0 and 2. Nothing is started
    // here; OnTileRestartEngine does that once the offsets are in place.
    if (!(emitterMask & (1u << e))) continue;
    if (ParticleEmitter* emitter = explode_[engine]->GetEmitter(e)) emitter->SetOffset(at.x, at.y);
  }
}

void TileGridBoard::OnTileRestartEngine(int engine) {
  if (engine >= 0 && engine <= 2 && explode_[engine]) explode_[engine]->SetRunning(true, true);
}

void TileGridBoard::OnTileIntroDone() {
  // The end of the intro goes through the level rather than straight to this board's StartPlay.
  if (GameLevel* level = GetLevel()) level->StartPlay();
}

void TileGridBoard::OnTileRoundWon() {
  if (GameLevel* level = GetLevel()) level->LevelComplete();
}

void TileGridBoard::OnTileRoundLost() {
  if (TileGameScreen* screen = Screen()) screen->OnBoardLost();
}

bool TileGridBoard::PushHint(const char* layoutPath, int row, bool pulse) {
  auto* popup = new HintPopupDialog(layoutPath, this, false);
  PushDialog(popup, true, false, true);
  if (row >= 4 && hintUpperSet_) popup->SetPosition(hintUpper_.x, hintUpper_.y);
  if (pulse) popup->StartHintPulse();
  popupShowing_ = true;
  return true;
}

bool TileGridBoard::OnTileHint(int bit, const char* layoutPath, int row) {
  PlayerProfile& profile = GetCurrentProfile();
  GameLevel* level = GetLevel();
  // bit is a mask, not an index. A hint refused here leaves the profile untouched, so it can still
  // appear later; one that passes is marked before it is shown and will not come again for this
  // profile.
  if (!grid_->IsPlaying() || (profile.hintBits & bit) || !level || level->IsStopped()) return false;
  profile.hintBits |= bit;
  return PushHint(layoutPath, row, false);
}
