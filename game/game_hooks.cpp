/*
 * Connects start-up, the end of the splash and exit to the game's shared objects and screens. The
 * saving at exit writes back the profile and scores that loading filled, through two functions
 * that can also be called on their own.
 */
#include "game/game_hooks.h"

#include "engine/core/services.h"
#include "game/game_globals.h"
#include "game/game_paths.h"
#include "game/high_score_table.h"
#include "game/main_menu.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "game/scene_object_list.h"
#include "game/splash_dialog.h"
#include "platform/files.h"

namespace GameHooks {

Dialog* CreateFirstScreen() {
  return new SplashDialog(true);
}

void CreateMainMenu() {
  SwitchToDialog(new MainMenu());
}

void LoadGameState() {
  // A save cut short by a kill or a power loss leaves its temporary file beside the good one.
  platform::RemoveStaleReplacements(platform::ToNativePath(GetGameDataFolder().CStr()));
  PlayerList& players = GetPlayerList();
  // The list comes first, because the profile is loaded by the current id, name and character it
  // supplies; an id of -1 means no current player and skips the profile.
  players.Load();
  if (players.currentId != -1) {
    GetCurrentProfile().Load(players.currentId, players.GetName(players.currentId),
                             players.GetCharacter(players.currentId));
  }
  GetHighScoreTable().Load();
}

void SaveCurrentProfile() {
  if (GetPlayerList().currentId != -1) GetCurrentProfile().Save();
}

void SaveHighScores() {
  GetHighScoreTable().Save();
}

void OnExit() {
  SaveCurrentProfile();
  SaveHighScores();
}

XmlDocument* CreateXmlDocument(const char* rootName) {
  return CreateSceneDocument(rootName);
}

}  // namespace GameHooks
