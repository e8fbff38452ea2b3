/*
 * Builds the screen of the pairs level and answers the calls its level base makes on it.
 * CreateChildren stacks the panel, the board, the overlay and the display, and has to run first
 * because the board is handed two groups found in the panel. Play waits for OnTransitionDone. The
 * other overrides forward to the functions in the minigame namespace or open the postcard, and the
 * finish text lives in a member so that the returned pointer outlasts the call.
 */
#include "minigames/memory_screen.h"

#include "engine/core/services.h"
#include "engine/data/layout_item.h"
#include "game/game_ids.h"
#include "game/game_menu_dialog.h"
#include "game/level_hud.h"
#include "game/level_progression.h"
#include "game/level_screens.h"
#include "game/notify_dlg.h"
#include "game/sliding_panel.h"
#include "game/turn_screens.h"
#include "minigames/memory_board.h"

namespace minigame {

bool HandleScreenCommand(GameLevel* screen, int id) {
  switch (id) {
    case ids::BTN_MENU_PAUSE:
      screen->BeginPause();
      PushDialog(new GameMenuDialog(screen->GetKind(), screen), true, true, true);
      return true;
    case ids::BTN_POSTCARD_CONTINUE:
      ShowMapScreen();
      return true;
    default:
      return false;
  }
}

// The result points into out, so it holds only while that string lives unchanged. On null, out is
// left as it was: with level kLevelCount - 1, next equals kLevelCount and the function returns
// before reading LevelLocations.
const char* FinishText(int level, String* out) {
  const int next = level + 1;
  if (next < 0 || next >= kLevelCount) return nullptr;
  const int location = LevelLocations[next];
  if (!IsValidLocation(location)) return nullptr;
  *out = LocationCodes[location];
  return out->CStr();
}

void ResetGroup(GroupLayoutItem* group) {
  if (!group) return;
  group->visible = true;
  group->SetAlpha(255);
}

void ShowLostMessage() {
  PushDialog(new NotifyDlg("Data\\GameMiniGameLost.xml", ids::IDR_OGG_GAME_LOST), true, true, true);
}

}  // namespace minigame

MemoryScreen::MemoryScreen(bool resume) : GameLevel(kLevelMemory, resume) {}

void MemoryScreen::CreateChildren() {
  panel_ = new Layer("Data\\GameBoardMemoryBottom.xml");
  AddLayer(panel_, 0, 0);
  // The groups belong to the cached layout: a new round starts them shown and opaque again.
  GroupLayoutItem* hint = panel_->FindLayoutGroup(ids::GRP_MINIGAME_HINT);
  GroupLayoutItem* goal = panel_->FindLayoutGroup(ids::GRP_MINIGAME_GOAL);
  minigame::ResetGroup(hint);
  minigame::ResetGroup(goal);
  memoryBoard_ = new MemoryBoard(hint, goal);
  // The base's board_ and the typed memoryBoard_ point to the same object.
  board_ = memoryBoard_;
  AddLayer(memoryBoard_, 0, 0);
  memoryBoard_->SetWinFadeLayers(panel_->FindChild(ids::BTN_MENU_PAUSE), nullptr);
  overlay_ = new SlidingPanel();
  AddLayer(overlay_, 0, 0);
  hud_ = new LevelHud(kind_);
  AddLayer(hud_, 0, 0);
}

void MemoryScreen::OnLost() {
  minigame::ShowLostMessage();
}

const char* MemoryScreen::GetFinishText() {
  return minigame::FinishText(level_, &finishText_);
}

void MemoryScreen::ShowPostcard() {
  SwitchToDialog(CreateMiniGamePostcardScreen(true));
}

bool MemoryScreen::OnCommand(int id) {
  return minigame::HandleScreenCommand(this, id);
}

void MemoryScreen::OnTransitionDone() {
  // The base finishes its own transition work before play starts.
  GameLevel::OnTransitionDone();
  StartPlay();
}
