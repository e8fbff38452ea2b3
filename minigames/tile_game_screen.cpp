#include "minigames/tile_game_screen.h"

#include "engine/core/services.h"
#include "engine/data/layout_item.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_menu_dialog.h"
#include "game/level_hud.h"
#include "game/level_progression.h"
#include "game/level_screens.h"
#include "game/player_profile.h"
#include "game/sliding_panel.h"
#include "game/turn_screens.h"
#include "minigames/memory_screen.h"
#include "minigames/tile_grid_board.h"

void TileGameScreen::CreateTileChildren(const char* panelLayout, TileGridBoard* board) {
  panel_ = new Layer(panelLayout);
  AddLayer(panel_, 0, 0);
  tileBoard_ = board;
  board_ = board;
  AddLayer(board, 0, 0);
  // The goal is a group of the cached panel layout: a new round shows it opaque again.
  GroupLayoutItem* goal = panel_->FindLayoutGroup(ids::GRP_MINIGAME_GOAL);
  minigame::ResetGroup(goal);
  board->SetWinFadeLayers(panel_->FindChild(ids::BTN_MENU_PAUSE), nullptr);
  board->SetGoalGroup(goal);
  overlay_ = new SlidingPanel();
  AddLayer(overlay_, 0, 0);
  hud_ = new LevelHud(kind_);
  AddLayer(hud_, 0, 0);
}

bool TileGameScreen::OnCommand(int id) {
  switch (id) {
    case ids::BTN_MENU_PAUSE:
      BeginPause();
      PushDialog(new GameMenuDialog(kind_, this), true, true, true);
      return true;
    case ids::BTN_POSTCARD_CONTINUE:
      ShowMapScreen();
      return true;
    default:
      return false;
  }
}

void TileGameScreen::OnTransitionDone() {
  GameLevel::OnTransitionDone();
  if (tileBoard_) tileBoard_->StartIntro();
}

const char* TileGameScreen::GetFinishText() {
  // The place the player travels to: the location of the next level.
  const int next = level_ + 1;
  if (next < 0 || next >= kLevelCount) return nullptr;
  const int location = LevelLocations[next];
  if (!IsValidLocation(location)) return nullptr;
  // The location's display name from the layouts, kept as plain text (it is appended to the
  // title, never used as a format); the code when the layouts have no name for it.
  int count = 0;
  const String* names =
      tileBoard_ ? tileBoard_->GetLayoutStringArray(ids::STRING_MAP_LOCATIONS, &count) : nullptr;
  if (names && location < count) {
    finishText_ = names[location];
  } else {
    finishText_ = LocationCodes[location];
  }
  return finishText_.CStr();
}

void TileGameScreen::ShowPostcard() {
  SwitchToDialog(CreateMiniGamePostcardScreen(true));
}

void TileGameScreen::AddScore(int x, int y, int points, bool fly) {
  if (hud_) hud_->AddScore(x, y, points, fly);
}
