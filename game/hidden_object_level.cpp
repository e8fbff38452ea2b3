/*
 * Assembles a hidden-object level from its board, object list and HUD, and carries messages
 * between them. The board hands its list up through SetListObjects and UpdateListObjects, while
 * button commands go down to the board once a coin has been spent. When the scene could not be set
 * up, OnCreate stops the level and lets a board timer bring the message, whose answer leads to the
 * main menu.
 */
#include "game/hidden_object_level.h"

#include "engine/core/services.h"
#include "engine/ui/animation_effect.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_menu_dialog.h"
#include "game/game_messages.h"
#include "game/hidden_object_board.h"
#include "game/level_hud.h"
#include "game/level_progression.h"
#include "game/level_screens.h"
#include "game/notify_dlg.h"
#include "game/object_list_panel.h"
#include "game/player_profile.h"
#include "game/sliding_panel.h"

HiddenObjectLevel::HiddenObjectLevel(bool resume) : GameLevel(kLevelScene, resume) {}

int HiddenObjectLevel::TimeLimitFor(int level) {
  // The last level has a fixed limit outside the formula.
  if (level == kLevelCount - 1) return 360;
  // The division drops the remainder, so the limit falls by 30 every four levels: level 0 gives
  // (15 + 13) * 30 = 840, level 40 gives 540 and level 57 gives 390.
  return ((60 - level) / 4 + 13) * 30;
}

int HiddenObjectLevel::GetTimeLimit() {
  return TimeLimitFor(level_);
}

// Only an object's flight counts as busy; a coin's flight does not.
bool HiddenObjectLevel::IsBusy() {
  return sceneBoard_ != nullptr && sceneBoard_->GetObjectFlight() != nullptr &&
         sceneBoard_->GetObjectFlight()->IsPlaying();
}

void HiddenObjectLevel::CreateChildren() {
  // An invalid level falls back to location 0, so the table is not read out of range.
  const int location = IsValidLevel(level_) ? LevelLocations[level_] : 0;
  const char* code = LocationCodes[location];
  String layer, scene;
  layer.Format("Data\\Scenes\\%s_Layer.xml", code);
  scene.Format("Data\\Scenes\\%s_Scene.xml", code);
  sceneBoard_ = new HiddenObjectBoard(layer.CStr(), scene.CStr());
  // Both pointers name the same board: the base class uses board_, and sceneBoard_ gives access to
  // the scene's own methods.
  board_ = sceneBoard_;
  AddLayer(sceneBoard_, 0, 0);
  overlay_ = new SlidingPanel();
  AddLayer(overlay_, 0, 0);
  objectList_ = new ObjectListPanel();
  AddLayer(objectList_, 0, 0);
  hud_ = new LevelHud(kLevelScene);
  AddLayer(hud_, 0, 0);
}

void HiddenObjectLevel::SetListObjects(SceneObject* const list[SceneObjectList::kListSize]) {
  if (objectList_) objectList_->SetObjects(list);
}

void HiddenObjectLevel::UpdateListObjects(SceneObject* const list[SceneObjectList::kListSize]) {
  if (objectList_) objectList_->UpdateObjects(list);
}

void HiddenObjectLevel::OnLost() {
  GetCurrentProfile().RevertCoinsGained();
  PushDialog(new NotifyDlg("Data\\GameSceneLost.xml", ids::IDR_OGG_GAME_LOST), true, true, true);
}

// Callers apply the coin's effect only when this returns true. The -1 is the counterpart of the +1
// the board records when a coin is collected, so the gains of an attempt can go below zero.
bool HiddenObjectLevel::SpendCoin(int kind) {
  PlayerProfile& profile = GetCurrentProfile();
  if (profile.coinsHeld[kind] <= 0) return false;
  hud_->UseCoin(kind);
  profile.AddCoinsGained(kind, -1);
  return true;
}

bool HiddenObjectLevel::OnCommand(int id) {
  switch (id) {
    case ids::BTN_MENU_PAUSE:
      // The pause begins before the menu is pushed, so the level is already halted when the menu
      // opens.
      BeginPause();
      PushDialog(new GameMenuDialog(kLevelScene, this), true, true, true);
      return true;
    case ids::BTN_HINT:
      if (SpendCoin(kCoinHint)) sceneBoard_->ShowHint();
      return true;
    case ids::BTN_FF:
      if (SpendCoin(kCoinFastFind)) sceneBoard_->FastForward();
      return true;
    case ids::BTN_TIME2:
    case ids::BTN_TIME5:
      // Relaxed mode has no countdown to add to: the coin is kept rather than wasted.
      if (hud_->IsRelaxed()) return true;
      if (SpendCoin(id == ids::BTN_TIME2 ? kCoinTime120 : kCoinTime300))
        hud_->AddTime(id == ids::BTN_TIME2 ? 120 : 300);
      return true;
    default:
      return false;
  }
}

void HiddenObjectLevel::OnCreate() {
  GameLevel::OnCreate();
  // The test has to follow the base OnCreate, since the board and its object list must exist
  // before they can be judged.
  if (sceneBoard_ == nullptr || sceneBoard_->IsPlayable()) return;
  unplayable_ = true;
  // The board reads this through LevelStopped, which ends its hint and glint timers.
  stopped_ = true;
  hud_->StopAndGetSecondsLeft();
  // The level joins the stack only after its creation: the message follows at the next update.
  sceneBoard_->SetTimer(HiddenObjectBoard::kTimerUnplayable, 1, 1, 1);
}

void HiddenObjectLevel::ShowUnplayableMessage() {
  auto* message = new NotifyDlg();
  PushDialog(message, true, true, true);
  message->SetTitle("Scene missing");
  message->SetMessage("The picture of this scene could not be loaded.");
}

void HiddenObjectLevel::OnNotify(int sourceId, int code, int a, int b) {
  // The map would only open the same scene again.
  if (unplayable_ && sourceId == kMessageAnswered && (a & 0xFFFF) == ids::BTN_OK) {
    ShowMainMenuScreen();
    return;
  }
  GameLevel::OnNotify(sourceId, code, a, b);
}

void HiddenObjectLevel::OnClose() {
  // The points of a find whose flight is cut short by the close still count.
  if (sceneBoard_) sceneBoard_->FlushPendingFind();
  // The base close comes last, so it runs with the final points already counted.
  GameLevel::OnClose();
}
