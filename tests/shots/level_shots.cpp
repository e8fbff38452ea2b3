// Plays a hidden-object level in a real window, the way a player would reach it once the map
// leads there, and captures the X screen along the way with xwd: the level's start, finds, a
// coin, the game menu, a hint, the win and its end sequence step by step ("level-shots OUTDIR
// [game switches] [level]", under Xvfb).
// A developer's tool, not a test.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/application.h"
#include "engine/core/services.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/text_entry.h"
#include "game/game_application.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/hidden_object_board.h"
#include "game/hidden_object_level.h"
#include "game/level_hud.h"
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

// Runs the main loop until the condition holds, for at most maxMs.
template <typename Condition>
void PumpUntil(Condition done, int maxMs) {
  for (int t = 0; t < maxMs && !done(); t += 20) Pump(20);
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
  if (!shots::StartGame(argc, argv)) {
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
  // Coins of every kind, so that the end's coin bonus has something to fly.
  const int held[4] = {2, 1, 1, 1};
  for (int kind = 0; kind < 4; ++kind) profile.coinsHeld[kind] = held[kind];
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
  // The end sequence, caught in each of its phases.
  LevelHud* hud = level->GetHud();
  PumpUntil([&] { return hud->IsFinishTitleShown(); }, 8000);
  Pump(500);
  shots::Capture(g_out, "10_win_picture_spinning_in");
  Pump(1300);
  shots::Capture(g_out, "11_finish_title_and_smile");
  PumpUntil([&] { return hud->IsCountingTimeBonus(); }, 6000);
  Pump(900);
  shots::Capture(g_out, "12_time_bonus_counting");
  // The bonus title's way out has five keys; the fourth is the flight itself.
  auto* title = dynamic_cast<AnimationEffect*>(hud->FindElement(ids::ANI_BONUS_TITLE));
  auto flying = [&] {
    return title && title->GetKeyframeCount() == 5 && title->GetCurrentKeyframe() >= 3;
  };
  PumpUntil(flying, 6000);
  Pump(150);
  shots::Capture(g_out, "13_time_bonus_flying_off");
  PumpUntil([&] { return hud->GetEndStep() >= 3; }, 6000);
  Pump(450);
  shots::Capture(g_out, "14_coin_flying_into_the_bonus");
  PumpUntil([&] { return hud->GetEndStep() >= 5; }, 6000);
  Pump(250);
  shots::Capture(g_out, "15_coins_given_back");
  PumpUntil(flying, 6000);
  Pump(150);
  shots::Capture(g_out, "16_bonus_flying_off");
  // The win picture spins away: its way out has three keys, its way in four.
  auto* picture = dynamic_cast<AnimationEffect*>(hud->FindElement(ids::ANI_FINISHED_IMAGE));
  PumpUntil([&] { return picture && picture->GetKeyframeCount() == 3; }, 6000);
  Pump(350);
  shots::Capture(g_out, "16b_win_picture_leaving");
  PumpUntil([&] { return hud->IsCommitted(); }, 6000);
  Pump(800);
  shots::Capture(g_out, "17_summary");
  Pump(4000);
  shots::Capture(g_out, "18_summary_complete");
  QuitApplication();
  return GetGameApplication().Run();
}
