// Kill safety: the saving program (save-loop, the game's start and its real save paths) runs
// on a fresh user folder and is killed with SIGKILL at random moments, 200 times. After each
// kill a new start must find every file either the last good one or the new one, never damaged
// and never older than what an earlier start found, and no temporary file may outlive it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/random.h"
#include "game/high_score_table.h"
#include "game/level_save_header.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "game/record_file.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "tests/kill/kill_files.h"
#include "tests/platform/child_process.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;

// The generations found, in the order the program writes the files.
struct Generations {
  int profile = 0, list = 0, scores = 0, level = 0, settings = 0;
  std::vector<int> InWriteOrder() const { return {profile, list, scores, level, settings}; }
};

// Files starting with a dot: the replacements' temporary files (nothing else there has one).
std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.empty() && name[0] == '.') found.push_back(entry.path().string());
  }
  return found;
}

bool Exists(const String& path) {
  std::error_code error;
  return fs::exists(path.CStr(), error);
}

// Reads every file as the game does; a file that is there must be whole (its trailer holds).
Generations ReadAll(const std::string& user) {
  Generations g;
  killtest::UseFolders(user);
  String path;
  UserFilePath(0, &path);
  if (Exists(path)) {
    PlayerProfile profile;
    EXPECT_TRUE(LoadRecord(profile, path)) << "damaged profile";
    g.profile = profile.totalScore;
  }
  PlayerListFilePath(&path);
  if (Exists(path)) {
    PlayerList list;
    EXPECT_TRUE(LoadRecord(list, path)) << "damaged player list";
    EXPECT_EQ(list.GetCount(), 1);
    if (const PlayerListEntry* entry = list.GetEntry(0)) {
      const std::string name = entry->name.CStr();
      g.list = name == "Player" ? 0 : std::atoi(name.c_str() + 7);
    }
  }
  HighScoreFilePath(&path);
  if (Exists(path)) {
    PlayerProfile owner;
    HighScoreTable scores(&owner);
    EXPECT_TRUE(LoadRecord(scores, path)) << "damaged high scores";
    g.scores = scores.sceneBestPoints[0];
  }
  SaveFilePathFor(0, killtest::kLevel, &path);
  if (Exists(path)) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path.CStr(), &bytes));
    LevelSaveHeader header(nullptr);
    EXPECT_TRUE(header.CheckBytes(bytes)) << "damaged level save";
    g.level = header.points;
  }
  const std::string settings = killtest::SettingsFolder(user) + "/settings.txt";
  if (fs::exists(settings)) {
    platform::OpenSettingsFiles(settings, "");
    std::vector<uint8_t> value;
    platform::ValueKind kind;
    EXPECT_TRUE(platform::SettingsReadValue(platform::Hive::kCurrentUser, killtest::kSettingsKey,
                                            killtest::kSettingsValue, &kind, &value))
        << "damaged settings";
    if (value.size() == 4) {
      g.settings = value[0] | value[1] << 8 | value[2] << 16 | value[3] << 24;
    }
    platform::OpenSettingsFiles("", "");
  }
  SetGameFoldersForTesting(String(""), String(""));
  return g;
}

pid_t Start(const std::string& program, const std::string& user) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    execl(program.c_str(), program.c_str(), user.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

TEST(KillSafety, EveryFileIsTheLastGoodOrTheNewOneAfterEachKill) {
  const std::string program = platform::ProgramBesideTests("save-loop");
  platform::TempFolder user;
  SeedRandom(20261219);
  Generations last;
  int interrupted = 0, advanced = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = Start(program, user.path());
    ASSERT_GT(child, 0);
    // Anywhere from the start-up to several saves in.
    std::this_thread::sleep_for(std::chrono::microseconds(Random(32768) * 8));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "save-loop ended by itself, status " << status;

    const bool cutShort = !Leftovers(killtest::DataFolder(user.path())).empty() ||
                          !Leftovers(killtest::SettingsFolder(user.path())).empty();
    interrupted += cutShort ? 1 : 0;
    // The next start clears what the kill left and reads every file.
    const platform::ChildResult start =
        platform::RunChild({program, user.path(), "start"}, {}, user.path() + "/start.err");
    ASSERT_TRUE(start.finished && start.ExitCode() == 0) << start.errorOutput;
    EXPECT_TRUE(Leftovers(killtest::DataFolder(user.path())).empty()) << "after kill " << kill;
    EXPECT_TRUE(Leftovers(killtest::SettingsFolder(user.path())).empty()) << "after kill " << kill;

    const Generations now = ReadAll(user.path());
    const std::vector<int> order = now.InWriteOrder();
    const std::vector<int> before = last.InWriteOrder();
    for (size_t i = 0; i < order.size(); ++i) {
      // Never older than a start already found (a kill never takes back a finished save), and
      // never newer than the file written before it in each round of saves: each file is whole
      // and is the last good one or the new one, nothing in between.
      EXPECT_GE(order[i], before[i]) << "file " << i << " went back after kill " << kill;
      if (i > 0) {
        EXPECT_LE(order[i], order[i - 1]) << "file " << i << " after kill " << kill;
      }
    }
    advanced += now.profile > last.profile ? 1 : 0;
    last = now;
    if (HasFailure()) break;
  }
  // The kills hit saves in progress, and the program made progress between them.
  EXPECT_GT(interrupted, 0);
  EXPECT_GT(advanced, kKills / 4);
  RecordProperty("kills_during_a_save", interrupted);
  RecordProperty("final_generation", last.profile);
}

}  // namespace
