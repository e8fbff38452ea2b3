/*
 * Turns each menu button into either a plain close or a replacement of the menu by another dialog.
 * Because the menu is replaced and not covered, a confirmation's answer goes past it to the dialog
 * below.
 */
#include "game/game_menu_dialog.h"

#include "engine/core/services.h"
#include "engine/ui/layer.h"
#include "game/confirm_dialog.h"
#include "game/game_ids.h"
#include "game/game_level.h"
#include "game/game_paused_dialog.h"
#include "game/help_dialog.h"
#include "game/high_scores_dialog.h"
#include "game/options_dlg.h"

GameMenuDialog::GameMenuDialog(int kind, GameLevel* level)
    : Dialog(0, 0), kind_(kind), level_(level) {}

void GameMenuDialog::OnCreate() {
  AddLayer(new ModalBackdrop(), 0, 0);
  page_ = new Layer("Data\\GameMenu.xml");
  AddLayer(page_, 0, 0);
}

// The user value travels through the confirmation and comes back as the last argument of OnNotify:
// with 426, Yes makes the level quit the program, with 428 it leads to the main menu, and No
// matches neither.
void GameMenuDialog::Confirm(int userValue, int titleId, int messageId) {
  auto* confirm = new ConfirmDialog(2);
  confirm->SetUserValue(userValue);
  // Both texts are looked up before the replacement, since the lookup needs page_, a layer of the
  // menu about to leave the stack.
  const char* title = page_->GetLayoutValueText(titleId);
  const char* message = page_->GetLayoutValueText(messageId);
  ReplaceTopDialog(confirm, true, true);
  if (title) confirm->SetTitle(title);
  if (message) confirm->SetMessage(message);
}

bool GameMenuDialog::OnCommand(int id) {
  switch (id) {
    case ids::BTN_CONTINUE:
      CloseTopDialog(true, 1);
      return true;
    case ids::BTN_OPTIONS:
      ReplaceTopDialog(new OptionsDlg(level_), true, true);
      return true;
    case ids::BTN_QUIT:
      Confirm(GameLevel::kConfirmQuit, ids::STRING_QUIT_CONFIRM_TITLE, ids::STRING_QUIT_CONFIRM);
      return true;
    case ids::BTN_MAINMENU:
      Confirm(GameLevel::kConfirmMainMenu, ids::STRING_EXIT_CONFIRM_TITLE,
              ids::STRING_EXIT_CONFIRM);
      return true;
    case ids::BTN_INSTRUCTIONS: {
      auto* help = new HelpDialog();
      help->AddPagesOfKind(kind_);
      ReplaceTopDialog(help, true, true);
      return true;
    }
    case ids::BTN_HIGHSCORES:
      ReplaceTopDialog(new HighScoresDialog(), true, true);
      return true;
    default:
      return false;
  }
}
