// Plays a hidden-object level in a real window, the way a player would reach it once the map
// leads there, and captures the X screen along the way with xwd: the level's start, finds, a
// coin, the game menu, a hint, and the win ("level-shots OUTDIR [game switches]", under Xvfb).
// A developer's tool, not a test.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/application.h"
#include "engine/core/services.h"
#include "engine/ui/text_entry.h"
#include "game/game_application.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/hidden_object_board.h"
#include "game/hidden_object_level.h"
#include "game/level_screens.h"
#include "game/main_menu.h"
#include "game/new_player_dialog.h"
#include "game/new_player_mode_dialog.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "tests/shots/shots_support.h"

GameApplication& GetGameApplication() {
  static GameApplication application;
  return application;
}

using shots::Pump;
using shots::Top;

namespace {

std::string g_out;

void Shot(const char* name) {
  Pump(300);
  shots::Capture(g_out, name);
}

// Closes the first-time pop-ups that stand over the level with their OK.
void ClosePopups() {
  for (int i = 0; i < 3 && !Top<HiddenObjectLevel>(); ++i) {
    if (Dialog* top = GetGameApplication().GetEngine().GetTopDialog()) top->OnCommand(ids::BTN_OK);
    Pump(800);
  }
}

// Clicks an object of the picture as the mouse would, through the board.
void Click(HiddenObjectLevel* level, const SceneObject* object) {
  if (object == nullptr) return;
  level->GetSceneBoard()->OnLButtonDown(0, (object->left + object->right) / 2,
                                        (object->top + object->bottom) / 2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: level-shots OUTDIR [game switches]\n");
    return 2;
  }
  g_out = argv[1];
  std::string line = argv[0];
  for (int i = 2; i < argc; ++i) line += std::string(" ") + argv[i];
  platform::SetMessageBoxHook(&shots::PrintBox);
  GameApplication& app = GetGameApplication();
  app.SetEntryValues(nullptr, line.c_str(), platform::SW_SHOWNORMAL);
  app.InitPaths();
  platform::OpenSettings(GetMakerKey().CStr(), GetProductKey().CStr());
  if (!app.RegisterWindowClass() || !app.Init()) {
    std::fprintf(stderr, "start-up failed\n");
    return 1;
  }
  Pump(6200);
  auto* menu = Top<MainMenu>();
  if (!menu) return 3;
  if (GetPlayerList().currentId == -1) {
    menu->OnCommand(ids::BTN_MAIN_PLAY);
    Pump(600);
    if (auto* name = Top<NewPlayerDialog>()) {
      auto* entry =
          dynamic_cast<TextEntry*>(name->GetPage()->GetContent()->FindChild(ids::NEW_PLAYER_NAME));
      for (char c : std::string("Marigold"))
        if (entry) entry->DispatchChar(c, 1, 0);
      name->OnEnterKey();
    }
    Pump(600);
    if (auto* character = Top<NewPlayerModeDialog>()) character->OnCommand(ids::BTN_OK);
    Pump(600);
  }
  PlayerProfile& profile = GetCurrentProfile();
  if (argc > 2 && std::atoi(argv[argc - 1]) > 0) profile.level = std::atoi(argv[argc - 1]);
  profile.miniGameTurn = false;
  Dialog* turn = CreateTurnScreen(true);
  if (!turn) return 4;
  SwitchToDialog(turn);
  Pump(1500);
  Shot("01_level_names_flying_in");
  Pump(2000);
  Shot("02_level_play");
  // A first-time pop-up, if any, is closed with its OK.
  if (!Top<HiddenObjectLevel>()) {
    GetGameApplication().GetEngine().GetTopDialog()->OnCommand(ids::BTN_OK);
    Pump(800);
  }
  auto* level = Top<HiddenObjectLevel>();
  if (!level) return 5;
  HiddenObjectBoard* board = level->GetSceneBoard();
  Click(level, board->GetObjectList()[0]);
  Pump(700);
  Shot("03_object_flight");
  Pump(2000);
  Shot("04_one_found");
  for (int i = 1; i < 4; ++i) {
    ClosePopups();
    Click(level, board->GetObjectList()[i]);
    Pump(2600);
  }
  ClosePopups();
  Shot("05_four_found");
  SceneObjectList* scene = board->GetScene();
  for (int place = 0; scene && place < scene->ObjectCount(); ++place) {
    SceneObject* o = scene->ObjectAt(place);
    if (o->HoldsCoin() && o->active) {
      Click(level, o);
      Pump(900);
      Shot("06_coin_flight");
      Pump(1600);
      break;
    }
  }
  Shot("07_coin_collected");
  ClosePopups();
  level->OnCommand(ids::BTN_HINT);
  Pump(600);
  Shot("08_hint");
  ClosePopups();
  level->OnCommand(ids::BTN_MENU_PAUSE);
  Shot("09_game_menu");
  if (Dialog* top = GetGameApplication().GetEngine().GetTopDialog())
    top->OnCommand(ids::BTN_INSTRUCTIONS);
  Pump(600);
  Shot("09b_instructions");
  if (Dialog* top = GetGameApplication().GetEngine().GetTopDialog()) {
    top->OnCommand(ids::BTN_RIGHTARROW);
    Shot("09c_instructions_page_2");
    top->OnCommand(ids::BTN_CLOSE);
  }
  Pump(800);
  // Every piece still to find, the pieces of multi-part objects included.
  for (int guard = 0; scene && scene->RemainingCount() > 0 && guard < 40; ++guard) {
    ClosePopups();
    Click(level, scene->GetRemaining(0));
    Pump(2600);
  }
  Pump(600);
  Shot("10_finish_title");
  Pump(1700);
  Shot("11_time_bonus");
  Pump(4500);
  Shot("12_summary");
  QuitApplication();
  return app.Run();
}
