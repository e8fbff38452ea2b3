#include "game/game_hooks.h"

#include "engine/core/services.h"
#include "game/game_globals.h"
#include "game/high_score_table.h"
#include "game/main_menu.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "game/scene_object_list.h"
#include "game/splash_dialog.h"

namespace GameHooks {

Dialog* CreateFirstScreen() {
  return new SplashDialog(true);
}

void CreateMainMenu() {
  SwitchToDialog(new MainMenu());
}

void LoadGameState() {
  PlayerList& players = GetPlayerList();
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
