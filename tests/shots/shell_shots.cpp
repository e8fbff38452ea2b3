// Walks the shell's screens in a real window, the way a player reaches them (and those a level
// opens, pushed over the menu), and captures the whole X screen after each with xwd.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/application.h"
#include "engine/core/services.h"
#include "engine/ui/check_box.h"
#include "engine/ui/text_entry.h"
#include "game/confirm_dialog.h"
#include "game/game_application.h"
#include "game/game_globals.h"
#include "game/game_hooks.h"
#include "game/game_ids.h"
#include "game/high_score_table.h"
#include "game/high_scores_dialog.h"
#include "game/main_menu.h"
#include "game/new_player_dialog.h"
#include "game/new_player_mode_dialog.h"
#include "game/notify_dlg.h"
#include "game/options_dlg.h"
#include "game/player_list.h"
#include "game/relaxed_mode_dialog.h"
#include "game/select_player_dialog.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "tests/shots/shots_support.h"

// Drives one scripted pass through the game, in which each step sends a dialog the command its
// button would send, lets the main loop run, and takes a numbered picture. The application object
// is a function-local static, built on first call, and the shared helpers reach the engine through
// this same function. The steps depend on their order: the player made at the start is the one
// later shown in the menu, the player list and the score table. Only a missing main menu stops the
// walk; other dialogs are looked up on top and skipped when absent.
GameApplication& GetGameApplication() {
  static GameApplication application;
  return application;
}

using shots::Pump;
using shots::Top;

namespace {

std::string g_out;

// The main loop runs for 900 ms first, so a dialog just pushed gets frames to be drawn before the
// screen is read. A failed capture is only reported on standard error and leaves the exit code
// alone.
void Shot(const char* name) {
  Pump(900);
  shots::Capture(g_out, name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: shell-shots OUTDIR [game switches]\n");
    return 2;
  }
  g_out = argv[1];
  if (!shots::StartGame(argc, argv)) {
    std::fprintf(stderr, "start-up failed\n");
    return 1;
  }

  Pump(700);
  Shot("01_splash");
  // With the waits before it, the menu is looked for about 7.1 s after start-up: 700 + 900 + 5500
  // ms.
  Pump(5500);
  auto* menu = Top<MainMenu>();
  if (!menu) return 3;
  Shot("02_menu");
  menu->OnCommand(ids::BTN_MAIN_PLAY);
  Shot("03_new_player");
  if (auto* name = Top<NewPlayerDialog>()) {
    name->OnCommand(ids::BTN_OK);  // empty: the warning
    Shot("04_new_player_warning");
    auto* entry =
        dynamic_cast<TextEntry*>(name->GetPage()->GetContent()->FindChild(ids::NEW_PLAYER_NAME));
    for (char c : std::string("Marigold")) {
      if (entry) entry->DispatchChar(c, 1, 0);
    }
    Shot("05_new_player_name");
    name->OnEnterKey();
  }
  Shot("06_character");
  if (auto* character = Top<NewPlayerModeDialog>()) character->OnCommand(ids::BTN_OK);
  // Play goes on to the map with the new player; the menu comes back for the rest.
  Pump(2000);
  GameHooks::CreateMainMenu();
  Pump(1500);
  // Looked up afresh, since the earlier pointer belongs to the menu that Play left.
  menu = Top<MainMenu>();
  if (!menu) return 3;
  Shot("07_menu_player");
  menu->OnCommand(ids::BTN_MAIN_CHANGE_NAME);
  Shot("08_change_player");
  if (auto* list = Top<SelectPlayerDialog>()) {
    list->OnCommand(ids::BTN_DELETE);
    Shot("09_delete_confirm");
    // Answering No keeps the player, which the later steps still need, and the list beneath is
    // used again for its OK.
    if (auto* confirm = Top<ConfirmDialog>()) confirm->OnCommand(ids::BTN_NO);
    Pump(600);
    list->OnCommand(ids::BTN_OK);
  }
  Pump(600);
  menu->OnCommand(ids::BTN_OPTIONS);
  Shot("10_options");
  if (auto* options = Top<OptionsDlg>()) {
    auto* box = dynamic_cast<CheckBox*>(
        options->GetPage()->GetContent()->FindChild(ids::CHECKBOX_3DACCELERATION));
    // Without 3D support, ticking the box brings up the notice by the game's own path. Otherwise,
    // or when the box is not found, the same kind of notice is pushed by hand, so that picture 11
    // has one to show on either kind of machine.
    if (box && !Is3DCapable()) {
      box->SetChecked(true);
      options->OnCommand(ids::CHECKBOX_3DACCELERATION);
    } else {
      // The warning the options show when the last display check found one.
      DialogPage* page = options->GetPage();
      auto* message = new NotifyDlg();
      PushDialog(message, true, true, true);
      message->SetTitle(page->RequireValueText(ids::OPTIONS_3DACCEL_WARNING_TITLE, "").CStr());
      message->SetMessage(page->RequireValueText(ids::OPTIONS_3DACCEL_WARNING, "").CStr());
    }
    Shot("11_notify");
    if (auto* message = Top<NotifyDlg>()) message->OnCommand(ids::BTN_OK);
    Pump(600);
    // Asked for again because this finds the options only once the notice above them has closed;
    // if it is still up, the OK is skipped.
    if (auto* again = Top<OptionsDlg>()) again->OnCommand(ids::BTN_OK);
  }
  Pump(600);
  PushDialog(new RelaxedModeDialog(), true, true, true);
  Shot("12_relaxed_mode");
  if (auto* relaxed = Top<RelaxedModeDialog>()) relaxed->OnCommand(ids::BTN_OK);
  Pump(600);
  HighScoreTable& scores = GetHighScoreTable();
  const int me = GetPlayerList().currentId;
  // The first row carries the current player's id, while the other two are marked as deleted
  // players and bring their own names, so both kinds of row are pictured. They are filled in
  // before the dialog is created.
  scores.top10[0] = {me, "", 0, 48250, 17};
  scores.top10[1] = {HighScoreRow::kDeletedPlayer, "Rowan", 3, 31900, 11};
  scores.top10[2] = {HighScoreRow::kDeletedPlayer, "Elsie", 5, 1200, 1};
  PushDialog(new HighScoresDialog(), true, true, true);
  Shot("13_high_scores");
  if (auto* table = Top<HighScoresDialog>()) table->OnCommand(ids::BTN_CLOSE);
  Pump(600);
  auto* quit = new ConfirmDialog(2);
  quit->SetTitle("Quit");
  quit->SetMessage("Do you really want to quit the game?");
  PushDialog(quit, true, true, true);
  Shot("14_quit_confirm");
  if (auto* confirm = Top<ConfirmDialog>()) confirm->OnCommand(ids::BTN_NO);
  Pump(600);
  // The quit is requested before the application's own loop is entered, and what Run returns
  // becomes the exit code.
  QuitApplication();
  return GetGameApplication().Run();
}
