/*
 * Keeps the player's progress in memory and moves it to and from one file per player. Load accepts
 * a file only when all its checks pass and otherwise falls back to Reset with the caller's name
 * and character; Save refuses a profile that is detached or gone from its roster. Serialize fixes
 * the field order for both directions. The path helpers build the file names, and
 * DeletePlayerFiles removes those files so that a reused id does not inherit old saves.
 */
#include "game/player_profile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/game_globals.h"
#include "game/game_paths.h"
#include "game/level_progression.h"
#include "game/player_list.h"
#include "game/record_file.h"
#include "platform/files.h"

namespace {

String FormatInDataFolder(const char* format, int a, int b = 0) {
  // Two ints of up to 11 characters, the underscore and ".sav" make at most 27 characters, so 64
  // bytes never cut a name short.
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), format, a, b);
  String path = GetGameDataFolder();
  path.AppendText(buffer);
  return path;
}

// "<id>_<digits>.sav", nothing more or less.
bool IsLevelSaveName(const std::string& name, const std::string& prefix) {
  static const std::string kSuffix = ".sav";
  // Requires at least one digit: with prefix "3_" the name "3_.sav" has 6 characters, no more than
  // 2 + 4, and is refused. It also keeps the subtraction in the suffix test from wrapping.
  if (name.size() <= prefix.size() + kSuffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size() - kSuffix.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

}  // namespace

PlayerProfile::PlayerProfile() {
  // Id -1 makes Save refuse until the profile gets a real id.
  Reset(-1);
}

PlayerProfile::~PlayerProfile() = default;

void PlayerProfile::StartProgress() {
  level = 0;
  miniGameTurn = false;
  totalScore = 0;
  for (int kind = 0; kind < kCoinKindCount; ++kind) {
    coinsHeld[kind] = kind == kCoinHint ? 3 : 0;  // three hint coins to start with
    coinsGained[kind] = 0;
  }
}

void PlayerProfile::Reset(int newId) {
  id = newId;
  detached_ = false;
  StartProgress();
  relaxed = false;
  timeLowCounter = 3;
  hintBits = 0;
  firstTimeHints = true;
}

void PlayerProfile::ResetProgress() {
  StartProgress();
  firstTimeHints = false;  // a replaying player knows the game
}

void PlayerProfile::ClearCoinsGained() {
  for (int& gained : coinsGained) gained = 0;
}

// Only notes the change for a later revert; coinsHeld is not touched here. An unknown kind is
// ignored.
void PlayerProfile::AddCoinsGained(int kind, int n) {
  if (kind >= 0 && kind < kCoinKindCount) coinsGained[kind] += n;
}

// With 5 held and 2 gained, 3 remain; a gain of -1 gives one back. coinsGained keeps its values,
// so a second call without ClearCoinsGained would subtract them again.
void PlayerProfile::RevertCoinsGained() {
  for (int kind = 0; kind < kCoinKindCount; ++kind) coinsHeld[kind] -= coinsGained[kind];
}

int PlayerProfile::GetTotalCoinsHeld() const {
  int total = 0;
  for (int held : coinsHeld) total += held;
  return total;
}

void PlayerProfile::Serialize(SaveArchive* archive) {
  // When writing, these are the values stored; when reading, the file's own values replace them
  // and Load compares them afterwards.
  fileTag_ = kFileTag;
  fileVersion_ = kFileVersion;
  archive->SerializeInt16(&fileTag_);
  archive->SerializeInt8(&fileVersion_);
  archive->SerializeInt16(&id);
  archive->SerializeString(&name);
  archive->SerializeInt8(&character);
  archive->SerializeInt16(&level);
  archive->SerializeBool(&miniGameTurn);
  archive->SerializeInt32(&totalScore);
  for (int& held : coinsHeld) archive->SerializeInt8(&held);
  for (int& gained : coinsGained) archive->SerializeInt8(&gained);
  archive->SerializeBool(&relaxed);
  archive->SerializeInt16(&timeLowCounter);
  archive->SerializeInt32(&hintBits);
  archive->SerializeBool(&firstTimeHints);
  // Binds the file to this installation: a copy from another folder fails the check.
  const String folder = GetProgramFolderKey();
  archive->ChecksumWithBlock(folder.CStr(), folder.GetLength());
}

void PlayerProfile::Load(int loadId, const char* loadName, int loadCharacter) {
  detached_ = false;
  bool good = false;
  if (loadId >= 0) {
    String path;
    UserFilePath(loadId, &path);
    // Level and character index fixed tables, so values outside them make the file unusable.
    good = LoadRecord(*this, path) && fileTag_ == kFileTag && fileVersion_ == kFileVersion &&
           id == loadId && IsValidLevel(level) && IsValidCharacter(character);
  }
  // A refused file may already have filled some fields. Reset replaces the progress but leaves
  // name and character, so both are set here as well.
  if (!good) {
    Reset(loadId);
    name = loadName ? loadName : "";
    character = IsValidCharacter(loadCharacter) ? loadCharacter : 0;
  }
}

bool PlayerProfile::Save() {
  if (id < 0 || detached_) return false;
  // A player deleted from the list while this profile was in memory stays deleted.
  if (roster_ != nullptr && roster_->FindEntry(id) == nullptr) return false;
  // The bit is dropped in memory too, not just in the file: hintBits 6 becomes 2.
  hintBits &= ~kHintBitNotSaved;
  String path;
  UserFilePath(id, &path);
  return SaveRecord(*this, path);
}

void UserFilePath(int id, String* out) {
  *out = FormatInDataFolder("%d.usr", id);
}

void SaveFilePath(int level, String* out) {
  SaveFilePathFor(GetCurrentProfile().id, level, out);
}

void SaveFilePathFor(int id, int level, String* out) {
  *out = FormatInDataFolder("%d_%d.sav", id, level);
}

void UserSavePattern(int id, String* out) {
  *out = FormatInDataFolder("%d_*.sav", id);
}

int DeletePlayerFiles(int id) {
  if (id < 0) return 0;
  const std::string profileName = std::to_string(id) + ".usr";
  const std::string savePrefix = std::to_string(id) + "_";
  const std::string folder = platform::ToNativePath(GetGameDataFolder().CStr());
  std::error_code error;
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error);
  if (error) return 0;
  // Collected first, then deleted by their exact names (the platform's own deletion would
  // resolve a name without regard to case and could hit a neighbour).
  std::vector<std::filesystem::path> doomed;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::string fileName = it->path().filename().string();
    if (fileName != profileName && !IsLevelSaveName(fileName, savePrefix)) continue;
    // A folder that happens to bear a matching name is left alone.
    if (it->is_regular_file(error) && !error) doomed.push_back(it->path());
  }
  int deleted = 0;
  for (const std::filesystem::path& path : doomed) {
    if (std::filesystem::remove(path, error) && !error) ++deleted;
  }
  return deleted;
}
