// Walks the map, the postcards and the win screen in a real window at chosen points of a
// player's progress, and captures the whole X screen at each with xwd.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/application.h"
#include "engine/core/services.h"
#include "game/game_application.h"
#include "game/game_globals.h"
#include "game/map_dialog.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "game/turn_screens.h"
#include "game/win_dialog.h"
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

void Shot(const char* name, int waitMs) {
  Pump(waitMs);
  shots::Capture(g_out, name);
}

// The player's progress, then the screen.
void At(int level, bool miniGameTurn) {
  PlayerProfile& profile = GetCurrentProfile();
  profile.level = level;
  profile.miniGameTurn = miniGameTurn;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: map-shots OUTDIR [game switches]\n");
    return 2;
  }
  g_out = argv[1];
  if (!shots::StartGame(argc, argv)) {
    std::fprintf(stderr, "start-up failed\n");
    return 1;
  }
  Pump(6200);
  PlayerList& players = GetPlayerList();
  const int id = players.Add("Marigold", 2);
  players.currentId = id;
  GetCurrentProfile().Load(id, "Marigold", 2);
  GetCurrentProfile().totalScore = 1234567;

  At(0, false);
  SwitchToDialog(new MapDialog(false));
  Shot("01_map_first_visit", 2400);
  Shot("02_map_first_postcard", 2600);
  At(30, false);
  SwitchToDialog(new MapDialog(true));  // a mini-game was won: the walk from level 29's place
  Shot("03_map_middle_walk", 2600);
  Shot("04_map_middle_arrived", 5000);
  At(30, true);
  SwitchToDialog(new MapDialog(true));  // a scene was won: the token's flight
  Shot("05_map_middle_token", 4600);
  Shot("06_map_middle_continue", 5000);
  At(20, true);
  SwitchToDialog(CreateMiniGamePostcardScreen());
  Shot("07_postcard", 3500);
  At(59, false);
  SwitchToDialog(new MapDialog(false));
  Shot("08_map_last_location", 3500);
  At(59, true);
  SwitchToDialog(new MapDialog(false));
  Shot("09_map_last_replay", 2500);
  SwitchToDialog(new WinDialog());
  Shot("10_win", 5500);
  QuitApplication();
  return GetGameApplication().Run();
}
