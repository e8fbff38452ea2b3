// save-loop USER-FOLDER [start]: the game's start on a user folder (its leftovers cleared, the
// player list, profile and high scores loaded, the settings opened), then, without "start",
// saves for ever as a playing game does: the profile, the player list, the high scores, the
// level in progress and a setting, each save one generation newer than the last. The
// kill-safety test kills it at random moments and checks what it left.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/save_archive.h"
#include "game/game_globals.h"
#include "game/game_hooks.h"
#include "game/high_score_table.h"
#include "game/level_save_header.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "minigames/match3_grid.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "tests/kill/kill_files.h"

namespace {

// The level save as GameLevel::SaveState writes one: the header, the board, the trailer.
bool SaveLevel(Match3Grid& grid, int generation) {
  struct Board : Serializable {
    Match3Grid* grid;
    void Serialize(SaveArchive* archive) override { grid->Serialize(*archive); }
  } board;
  board.grid = &grid;
  LevelSaveHeader header(&board);
  header.kind = 1;
  header.level = killtest::kLevel;
  header.playerId = GetCurrentProfile().id;
  header.points = generation;
  header.secondsLeft = generation % 600;
  String path;
  SaveFilePath(killtest::kLevel, &path);
  SaveArchive archive;
  if (!archive.OpenWrite(path.CStr())) return false;
  archive.Serialize(&header);
  return archive.Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: save-loop USER-FOLDER [start]\n");
    return 2;
  }
  const std::string user = argv[1];
  setenv("XDG_CONFIG_HOME", killtest::ConfigHome(user).c_str(), 1);
  platform::CreateFoldersPrivate(killtest::DataFolder(user));
  killtest::UseFolders(user);
  platform::OpenSettings(killtest::kMaker, killtest::kProduct);
  GameHooks::LoadGameState();
  if (argc > 2 && std::string(argv[2]) == "start") return 0;

  PlayerList& players = GetPlayerList();
  PlayerProfile& profile = GetCurrentProfile();
  profile.SetRoster(&players);
  HighScoreTable& scores = GetHighScoreTable();
  if (players.currentId == -1) players.CreatePlayer("Player", 2, &profile, &scores);
  Match3Grid grid;
  grid.SetGeometry(Rect{0, 0, 480, 280});
  grid.SetRound(killtest::kLevel / 4);
  grid.StartLevel(false);
  // The profile is written first, so it always holds the newest generation.
  for (int generation = profile.totalScore + 1;; ++generation) {
    profile.totalScore = generation;
    profile.level = generation % 60;
    if (!profile.Save()) return 3;
    players.FindEntry(players.currentId)->name = ("Player " + std::to_string(generation)).c_str();
    if (!players.Save()) return 4;
    scores.top10[0].totalScore = generation;
    scores.sceneBestPoints[0] = generation;
    if (!scores.Save()) return 5;
    if (!SaveLevel(grid, generation)) return 6;
    if (!platform::SettingsWriteDword(killtest::kSettingsKey, killtest::kSettingsValue,
                                      static_cast<uint32_t>(generation))) {
      return 7;
    }
  }
}
