#pragma once
// Every player created on this machine (id, character, name) and which one is current. Stored
// as "list.usr" in the common data folder and written whenever a player is created, chosen or
// deleted.
#include <vector>

#include "engine/base/save_archive.h"
#include "engine/base/string.h"

class HighScoreTable;
class PlayerProfile;

struct PlayerListEntry {
  int id = 0;         // 0 or more, unique in the list; names the profile file
  int character = 0;  // 0-5
  String name;
};

class PlayerList : public Serializable {
 public:
  static constexpr int kFileTag = ('L' << 8) | 'I';
  static constexpr int kFileVersion = 1;

  PlayerList();
  // Frees the entries; saves nothing.
  virtual ~PlayerList();
  PlayerList(const PlayerList&) = delete;
  PlayerList& operator=(const PlayerList&) = delete;

  void Serialize(SaveArchive* archive) override;

  // Reads list.usr into the empty list. A missing, damaged or foreign file leaves the list empty
  // with no current player.
  void Load();
  // Writes list.usr; false when it could not be written.
  bool Save();

  // Appends a player with the smallest id no entry has; returns that id. currentId stays.
  int Add(const char* name, int character);
  // Deletes the first entry with the id; later entries move up.
  void Remove(int id);
  // The entry's name; "Player 1" when no entry has the id.
  const char* GetName(int id) const;
  // The entry's character; 0 when no entry has the id.
  int GetCharacter(int id) const;
  PlayerListEntry* FindEntry(int id);
  const PlayerListEntry* FindEntry(int id) const;
  // The entry at an index from 0; null outside the list.
  PlayerListEntry* GetEntry(int index);
  const PlayerListEntry* GetEntry(int index) const;
  int GetCount() const { return static_cast<int>(entries_.size()); }
  // Index of the current player's entry; 0 when none is current.
  int IndexOfCurrent() const;
  // Makes the entry at the index current and returns its id; -1 (and no current player) when
  // the index is outside the list.
  int SelectByIndex(int index);

  // Creates a player as the character dialog does: the new entry gets the smallest free id,
  // every file left behind by an earlier player of that id is deleted and that player's
  // top-ten rows are detached from the id; the first player ever made becomes current and its
  // profile is loaded; the list is saved. Returns the new id.
  int CreatePlayer(const char* name, int character, PlayerProfile* profile, HighScoreTable* scores);
  // Deletes a player as the player dialog does: the top-ten rows keep the name but lose the id,
  // the profile file and level saves are deleted, the entry is removed, the first remaining
  // player becomes current when the deleted one was, and the list is saved.
  void DeletePlayer(int id, PlayerProfile* profile, HighScoreTable* scores);

  int currentId = -1;  // -1: no player

 private:
  void Clear();

  int fileTag_ = kFileTag;
  int fileVersion_ = kFileVersion;
  std::vector<PlayerListEntry*> entries_;
};

// "<data folder>list.usr"
void PlayerListFilePath(String* out);
