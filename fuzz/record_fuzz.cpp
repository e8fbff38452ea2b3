// The game's one-record files, read by the game's own loaders from a data folder in memory:
// the profile ("0.usr", kind 1), the player list ("list.usr", kind 2) and the high scores
// ("highscores.dat", kind 3). Whatever a loader keeps must be what the game itself can make,
// must survive the changes the game makes to it, and must save as a file that loads the same.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz/game_files.h"
#include "game/high_score_table.h"
#include "game/level_progression.h"
#include "game/player_list.h"
#include "game/player_profile.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

[[maybe_unused]] std::vector<uint8_t> ReadAll(const String& path) {
  std::vector<uint8_t> bytes;
  platform::ReadWholeFile(path.CStr(), &bytes);
  return bytes;
}

#if CL_FUZZ_RECORD_KIND == 1
void Run(const uint8_t* data, size_t size) {
  const String folderKey = GetProgramFolderKey();
  String path;
  UserFilePath(0, &path);
  if (!fuzz::WriteBytes(path.CStr(), fuzz::WithTrailer(data, size, &folderKey))) return;
  PlayerProfile profile;
  profile.Load(0, "Fuzz", 7);
  Check(profile.id == 0 && IsValidLevel(profile.level) && IsValidCharacter(profile.character));
  // What a level start, a win and a replay do with it.
  volatile int held = profile.GetTotalCoinsHeld();
  (void)held;
  volatile int location = LevelLocations[profile.level];
  (void)location;
  profile.ClearCoinsGained();
  profile.AddCoinsGained(kCoinHint, 1);
  profile.RevertCoinsGained();
  Check(profile.Save());
  PlayerProfile again;
  again.Load(0, "Other", 1);
  Check(again.level == profile.level && again.character == profile.character &&
        again.totalScore == profile.totalScore && again.name == profile.name &&
        again.hintBits == profile.hintBits && again.miniGameTurn == profile.miniGameTurn);
  profile.ResetProgress();
  Check(profile.Save());
}
#elif CL_FUZZ_RECORD_KIND == 2
void CheckList(const PlayerList& list) {
  std::set<int> ids;
  for (int i = 0; i < list.GetCount(); ++i) {
    const PlayerListEntry* entry = list.GetEntry(i);
    Check(entry != nullptr && entry->id >= 0 && ids.insert(entry->id).second &&
          IsValidCharacter(entry->character));
  }
  Check(list.currentId == -1 || list.FindEntry(list.currentId) != nullptr);
}

void Run(const uint8_t* data, size_t size) {
  String path;
  PlayerListFilePath(&path);
  if (!fuzz::WriteBytes(path.CStr(), fuzz::WithTrailer(data, size, nullptr))) return;
  PlayerList list;
  list.Load();
  CheckList(list);
  volatile size_t length = std::string(list.GetName(list.currentId)).size();
  (void)length;
  list.SelectByIndex(list.IndexOfCurrent());
  // The dialogs' changes: a new player, then the current one deleted.
  PlayerProfile profile;
  profile.SetRoster(&list);
  HighScoreTable scores(&profile);
  list.CreatePlayer("Fuzz", 3, &profile, &scores);
  CheckList(list);
  if (list.currentId >= 0) list.DeletePlayer(list.currentId, &profile, &scores);
  CheckList(list);
  Check(list.Save());
  const std::vector<uint8_t> saved = ReadAll(path);
  PlayerList again;
  again.Load();
  Check(again.GetCount() == list.GetCount() && again.currentId == list.currentId);
  Check(again.Save() && ReadAll(path) == saved);
}
#elif CL_FUZZ_RECORD_KIND == 3
void CheckTable(const HighScoreTable& table) {
  for (const HighScoreRow& row : table.top10) {
    Check(row.id >= HighScoreRow::kEmpty && IsValidCharacter(row.character) &&
          IsValidLevel(row.level));
  }
}

void Run(const uint8_t* data, size_t size) {
  String path;
  HighScoreFilePath(&path);
  if (!fuzz::WriteBytes(path.CStr(), fuzz::WithTrailer(data, size, nullptr))) return;
  PlayerProfile profile;
  profile.Reset(size % 4 == 0 ? 0 : static_cast<int>(size % 7));
  profile.name = "Fuzz";
  profile.level = static_cast<int>(size % kLevelCount);
  profile.totalScore = size > 0 ? data[0] * 1000 : 0;
  HighScoreTable table(&profile);
  table.Load();
  CheckTable(table);
  // A won scene and mini-game, a deleted player and an id given to a new one.
  table.RecordScene(1234, 56);
  table.RecordMiniGame(789, HighScoreTable::kNoTime);
  CheckTable(table);
  table.DetachPlayer(profile.id, "Gone", 9);
  table.DetachId(profile.id + 1);
  CheckTable(table);
  Check(table.Save());
  const std::vector<uint8_t> saved = ReadAll(path);
  HighScoreTable again(&profile);
  again.Load();
  Check(again.Save() && ReadAll(path) == saved);
}
#else
#error "CL_FUZZ_RECORD_KIND names the file"
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  static const fuzz::GameDataFolder folder;
  folder.Clear();
  Run(data, size);
  return 0;
}
