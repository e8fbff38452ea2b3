/*
 * Switches to the main menu or the map, and creates the current player's next scene.
 */
#include "game/level_screens.h"

#include "engine/core/services.h"
#include "game/game_globals.h"
#include "game/hidden_object_level.h"
#include "game/level_progression.h"
#include "game/main_menu.h"
#include "game/map_dialog.h"
#include "game/player_profile.h"

void ShowMainMenuScreen() {
  SwitchToDialog(new MainMenu());
}

Dialog* CreateTurnScreen(bool resume) {
  const PlayerProfile& profile = GetCurrentProfile();
  // A finished game stands at level 59 with miniGameTurn set, so the last test turns it away along
  // with a pending mini-game.
  if (profile.id == -1 || !IsValidLevel(profile.level) || profile.miniGameTurn) return nullptr;
  return new HiddenObjectLevel(resume);
}

void ShowMapScreen() {
  // A finished turn is kept before anything else can happen.
  GetCurrentProfile().Save();
  SwitchToDialog(new MapDialog(true));
}
