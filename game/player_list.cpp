#include "game/player_list.h"

#include <set>

#include "game/game_paths.h"
#include "game/high_score_table.h"
#include "game/player_profile.h"
#include "game/record_file.h"

namespace {

const char kDefaultPlayerName[] = "Player 1";

}  // namespace

PlayerList::PlayerList() = default;

PlayerList::~PlayerList() {
  Clear();
}

void PlayerList::Clear() {
  for (PlayerListEntry* entry : entries_) delete entry;
  entries_.clear();
}

void PlayerList::Serialize(SaveArchive* archive) {
  fileTag_ = kFileTag;
  fileVersion_ = kFileVersion;
  archive->SerializeInt16(&fileTag_);
  archive->SerializeInt8(&fileVersion_);
  archive->SerializeInt16(&currentId);
  int count = GetCount();
  archive->SerializeInt16(&count);
  const bool reading = archive->IsReading();
  if (reading) Clear();
  for (int i = 0; i < count; ++i) {
    if (reading) entries_.push_back(new PlayerListEntry);
    PlayerListEntry* entry = entries_[i];
    archive->SerializeInt16(&entry->id);
    archive->SerializeInt16(&entry->character);
    archive->SerializeString(&entry->name);
    if (reading && archive->ReadPastEnd()) break;  // a truncated file fails its trailer anyway
  }
  archive->Checksum();
}

void PlayerList::Load() {
  Clear();
  currentId = -1;
  String path;
  PlayerListFilePath(&path);
  bool good = LoadRecord(*this, path) && fileTag_ == kFileTag && fileVersion_ == kFileVersion;
  // Ids name files and characters index pictures: both must be what the list itself makes.
  std::set<int> ids;
  for (const PlayerListEntry* entry : entries_) {
    if (!good) break;
    good = entry->id >= 0 && ids.insert(entry->id).second && IsValidCharacter(entry->character);
  }
  if (!good) {
    // A damaged list names no player: a current id kept from it would load a ghost profile.
    Clear();
    currentId = -1;
    return;
  }
  if (FindEntry(currentId) == nullptr) currentId = -1;
}

bool PlayerList::Save() {
  String path;
  PlayerListFilePath(&path);
  return SaveRecord(*this, path);
}

int PlayerList::Add(const char* name, int character) {
  int id = 0;
  while (FindEntry(id) != nullptr) ++id;
  auto* entry = new PlayerListEntry;
  entry->id = id;
  entry->character = IsValidCharacter(character) ? character : 0;
  entry->name = name ? name : "";
  entries_.push_back(entry);
  return id;
}

void PlayerList::Remove(int id) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((*it)->id == id) {
      delete *it;
      entries_.erase(it);
      return;
    }
  }
}

const char* PlayerList::GetName(int id) const {
  const PlayerListEntry* entry = FindEntry(id);
  return entry ? entry->name.CStr() : kDefaultPlayerName;
}

int PlayerList::GetCharacter(int id) const {
  const PlayerListEntry* entry = FindEntry(id);
  return entry ? entry->character : 0;
}

PlayerListEntry* PlayerList::FindEntry(int id) {
  for (PlayerListEntry* entry : entries_) {
    if (entry->id == id) return entry;
  }
  return nullptr;
}

const PlayerListEntry* PlayerList::FindEntry(int id) const {
  return const_cast<PlayerList*>(this)->FindEntry(id);
}

PlayerListEntry* PlayerList::GetEntry(int index) {
  return index >= 0 && index < GetCount() ? entries_[index] : nullptr;
}

const PlayerListEntry* PlayerList::GetEntry(int index) const {
  return const_cast<PlayerList*>(this)->GetEntry(index);
}

int PlayerList::IndexOfCurrent() const {
  for (int i = 0; i < GetCount(); ++i) {
    if (entries_[i]->id == currentId) return i;
  }
  return 0;
}

int PlayerList::SelectByIndex(int index) {
  const PlayerListEntry* entry = GetEntry(index);
  currentId = entry ? entry->id : -1;
  return currentId;
}

int PlayerList::CreatePlayer(const char* name, int character, PlayerProfile* profile,
                             HighScoreTable* scores) {
  const int countBefore = GetCount();
  const int id = Add(name, character);
  // Ids are reused: whatever an earlier player of this id left behind is not the new one's.
  DeletePlayerFiles(id);
  if (scores != nullptr) scores->DetachId(id);
  if (countBefore == 0) {
    currentId = id;
    if (profile != nullptr) profile->Load(id, name, GetCharacter(id));
  }
  Save();
  return id;
}

void PlayerList::DeletePlayer(int id, PlayerProfile* profile, HighScoreTable* scores) {
  const PlayerListEntry* entry = FindEntry(id);
  if (entry == nullptr) return;
  if (scores != nullptr) scores->DetachPlayer(id, entry->name.CStr(), entry->character);
  DeletePlayerFiles(id);
  Remove(id);
  if (id == currentId) SelectByIndex(0);
  // The profile in memory may still be the deleted player's until another is chosen; it must
  // not be written back, not even when a new player later reuses the id.
  if (profile != nullptr && profile->id == id) profile->Detach();
  Save();
}

void PlayerListFilePath(String* out) {
  *out = GetGameDataFolder();
  out->AppendText("list.usr");
}
