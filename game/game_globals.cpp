#include "game/game_globals.h"

#include "game/high_score_table.h"
#include "game/player_list.h"
#include "game/player_profile.h"

namespace {

// Members are built in declaration order and destroyed in reverse: the list, then the scores,
// then the profile.
struct GameObjects {
  PlayerList list;
  HighScoreTable scores;
  PlayerProfile profile;

  GameObjects() : scores(&profile) { profile.SetRoster(&list); }
};

GameObjects& Objects() {
  static GameObjects objects;
  return objects;
}

// Built during static initialisation, before the entry function and the application object.
[[maybe_unused]] const bool kObjectsBuilt = (Objects(), true);

}  // namespace

PlayerList& GetPlayerList() {
  return Objects().list;
}
HighScoreTable& GetHighScoreTable() {
  return Objects().scores;
}
PlayerProfile& GetCurrentProfile() {
  return Objects().profile;
}
