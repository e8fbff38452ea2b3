/*
 * Builds the jigsaw level from its layers and passes the level's events on to the board or to the
 * helpers shared by the mini-games. CreateChildren must run before the board can be used, and play
 * starts when the opening transition is done.
 */
#include "minigames/jigsaw_screen.h"

#include "engine/core/services.h"
#include "engine/data/layout_item.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/level_hud.h"
#include "game/level_screens.h"
#include "game/player_profile.h"
#include "game/sliding_panel.h"
#include "game/turn_screens.h"
#include "minigames/jigsaw_board.h"
#include "minigames/jigsaw_first_hint.h"
#include "minigames/memory_screen.h"

JigsawScreen::JigsawScreen(bool resume) : GameLevel(kLevelJigsaw, resume) {}

void JigsawScreen::CreateChildren() {
  panel_ = new Layer("Data\\GameBoardUIPuzzle.xml");
  AddLayer(panel_, 0, 0);
  // Integer division makes this true for levels 0 to 3. Later rounds leave firstHint_ null, which
  // ShowFirstHint accepts.
  if (GetCurrentProfile().level / 4 == 0) {
    firstHint_ = new JigsawFirstHint();
    AddLayer(firstHint_, 0, 0);
    ShowFirstHint(false);
  }
  jigsawBoard_ = new JigsawBoard();
  // The base class's pointer and the typed one refer to the same board.
  board_ = jigsawBoard_;
  AddLayer(jigsawBoard_, 0, 0);
  GroupLayoutItem* goal = panel_->FindLayoutGroup(ids::GRP_MINIGAME_GOAL);
  // The board fades this group at a win, so it is reset before a new round uses it.
  minigame::ResetGroup(goal);
  jigsawBoard_->SetWinFadeLayers(panel_->FindChild(ids::BTN_MENU_PAUSE), nullptr);
  jigsawBoard_->SetGoalGroup(goal);
  overlay_ = new SlidingPanel();
  AddLayer(overlay_, 0, 0);
  hud_ = new LevelHud(kind_);
  AddLayer(hud_, 0, 0);
}

void JigsawScreen::ShowFirstHint(bool show) {
  if (!firstHint_) return;
  firstHint_->SetVisible(show);
  firstHint_->SetActive(show);
}

void JigsawScreen::OnActivated() {
  // The board is null until CreateChildren has run.
  if (jigsawBoard_) jigsawBoard_->CancelDrag();
  GameLevel::OnActivated();
}

void JigsawScreen::OnLost() {
  minigame::ShowLostMessage();
}

const char* JigsawScreen::GetFinishText() {
  return minigame::FinishText(level_, &finishText_);
}

void JigsawScreen::ShowPostcard() {
  SwitchToDialog(CreateMiniGamePostcardScreen(true));
}

bool JigsawScreen::OnCommand(int id) {
  return minigame::HandleScreenCommand(this, id);
}

void JigsawScreen::OnTransitionDone() {
  GameLevel::OnTransitionDone();
  StartPlay();
}
