/*
 * Keeps the best results in memory and moves them to and from disk as one record. RecordScene and
 * RecordMiniGame raise the bests of a level, then AddToTop10 takes over the profile's total. Load
 * and Save share the one Serialize, and a record that fails a check in Load is dropped whole.
 */
#include "game/high_score_table.h"

#include <utility>

#include "game/game_globals.h"
#include "game/game_paths.h"
#include "game/player_profile.h"
#include "game/record_file.h"

HighScoreTable::HighScoreTable(PlayerProfile* profile) : profile_(profile) {
  Reset();
}

HighScoreTable::~HighScoreTable() = default;

PlayerProfile& HighScoreTable::Profile() const {
  return profile_ != nullptr ? *profile_ : GetCurrentProfile();
}

void HighScoreTable::Reset() {
  for (int level = 0; level < kLevelCount; ++level) {
    sceneBestPoints[level] = 0;
    sceneBestSeconds[level] = kNoTime;
    miniGameBestPoints[level] = 0;
    miniGameBestSeconds[level] = kNoTime;
  }
  for (HighScoreRow& row : top10) row = HighScoreRow();
}

// The order and widths here are the file's layout, so a change to either needs a new kFileVersion.
// Tag and version are set first: saving writes the constants, loading replaces them with the
// file's values for Load to compare.
void HighScoreTable::Serialize(SaveArchive* archive) {
  fileTag_ = kFileTag;
  fileVersion_ = kFileVersion;
  archive->SerializeInt16(&fileTag_);
  archive->SerializeInt8(&fileVersion_);
  for (int level = 0; level < kLevelCount; ++level) {
    archive->SerializeInt32(&sceneBestPoints[level]);
    archive->SerializeInt32(&sceneBestSeconds[level]);
    archive->SerializeInt32(&miniGameBestPoints[level]);
    archive->SerializeInt32(&miniGameBestSeconds[level]);
  }
  for (HighScoreRow& row : top10) {
    archive->SerializeInt16(&row.id);
    archive->SerializeString(&row.name);
    archive->SerializeInt8(&row.character);
    archive->SerializeInt32(&row.totalScore);
    archive->SerializeInt16(&row.level);
  }
  archive->Checksum();
}

void HighScoreTable::Load() {
  String path;
  HighScoreFilePath(&path);
  bool good = LoadRecord(*this, path) && fileTag_ == kFileTag && fileVersion_ == kFileVersion;
  // A row's character picks a picture and its level is shown: both must be in their tables.
  for (const HighScoreRow& row : top10) {
    if (!good) break;
    good = row.id >= HighScoreRow::kEmpty && IsValidCharacter(row.character) &&
           IsValidLevel(row.level);
  }
  // One bad row clears the level bests too, along with anything a failed read left half filled.
  if (!good) Reset();
}

bool HighScoreTable::Save() {
  String path;
  HighScoreFilePath(&path);
  return SaveRecord(*this, path);
}

void HighScoreTable::RecordBest(int* bestPoints, int* bestSeconds, int points, int seconds) {
  if (points > *bestPoints) *bestPoints = points;
  // Seconds are time left, so more is better. kNoTime is tested apart because 65535 would beat any
  // real time: from 65535, 40 is stored, then 35 changes nothing and 52 replaces it.
  if (seconds != kNoTime && (*bestSeconds == kNoTime || seconds > *bestSeconds)) {
    *bestSeconds = seconds;
  }
}

void HighScoreTable::RecordScene(int points, int seconds) {
  const int level = Profile().level;
  if (IsValidLevel(level)) {
    RecordBest(&sceneBestPoints[level], &sceneBestSeconds[level], points, seconds);
  }
  AddToTop10(level);
}

void HighScoreTable::RecordMiniGame(int points, int seconds) {
  // The profile has moved on to the next level; a result before the first level has no slot.
  const int level = Profile().level - 1;
  if (IsValidLevel(level)) {
    RecordBest(&miniGameBestPoints[level], &miniGameBestSeconds[level], points, seconds);
  }
  AddToTop10(Profile().level);
}

void HighScoreTable::AddToTop10(int level) {
  const PlayerProfile& profile = Profile();
  // Only a real player has a row: -1 and -2 mark deleted players and empty rows.
  if (profile.id < 0) return;
  // The player's own row comes first, then the first empty one, then the bottom row if its total
  // is lower. Each search runs only while row is still -1, so a player already listed gets no
  // second row.
  int row = -1;
  for (int i = 0; i < kTopCount && row < 0; ++i) {
    if (top10[i].id == profile.id) row = i;
  }
  for (int i = 0; i < kTopCount && row < 0; ++i) {
    if (top10[i].id == HighScoreRow::kEmpty) row = i;
  }
  if (row < 0 && top10[kTopCount - 1].totalScore < profile.totalScore) row = kTopCount - 1;
  if (row < 0) return;

  HighScoreRow& entry = top10[row];
  entry.id = profile.id;
  entry.totalScore = profile.totalScore;
  // An out-of-range value saved here would make the next Load reset the whole table.
  entry.level = IsValidLevel(level) ? level : 0;
  // The row keeps who made it, so it still reads right when the player list is lost.
  entry.name = profile.name;
  entry.character = IsValidCharacter(profile.character) ? profile.character : 0;
  // Up past every lower total; equal totals keep the earlier one above.
  while (row > 0 && top10[row - 1].totalScore < top10[row].totalScore) {
    // With 900, 700 and 500 above a newcomer's 800, two swaps lift it to second place.
    std::swap(top10[row - 1], top10[row]);
    --row;
  }
}

void HighScoreTable::DetachPlayer(int id, const char* name, int character) {
  // A negative id would match the marks themselves: -2 would turn empty rows into deleted players.
  if (id < 0) return;
  for (HighScoreRow& row : top10) {
    if (row.id != id) continue;
    row.id = HighScoreRow::kDeletedPlayer;
    row.name = name ? name : "";
    row.character = IsValidCharacter(character) ? character : 0;
  }
}

void HighScoreTable::DetachId(int id) {
  if (id < 0) return;
  for (HighScoreRow& row : top10) {
    if (row.id == id) row.id = HighScoreRow::kDeletedPlayer;
  }
}

void HighScoreFilePath(String* out) {
  *out = GetGameDataFolder();
  out->AppendText("highscores.dat");
}
