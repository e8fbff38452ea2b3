#pragma once
// The state of the one current player: progress through the sixty levels, the running score,
// the coins in hand and which first-time hints were seen. Stored as "<id>.usr" in the common
// data folder, with a trailer that binds the file to the program folder.
#include "engine/base/save_archive.h"
#include "engine/base/string.h"

class PlayerList;

inline constexpr int kCharacterCount = 6;  // the family members: three columns, two rows
inline constexpr int kCoinKindCount = 4;   // hint, fast-find, extra time 120 s, 300 s

enum CoinKind : int {
  kCoinHint = 0,
  kCoinFastFind = 1,
  kCoinTime120 = 2,
  kCoinTime300 = 3,
};

inline bool IsValidCharacter(int character) {
  return character >= 0 && character < kCharacterCount;
}

class PlayerProfile : public Serializable {
 public:
  static constexpr int kFileTag = ('P' << 8) | 'V';
  static constexpr int kFileVersion = 1;
  static constexpr int kHintBitNotSaved = 4;  // never survives a save

  PlayerProfile();
  virtual ~PlayerProfile();

  void Serialize(SaveArchive* archive) override;

  // The values of a new player; name and character stay.
  void Reset(int id);
  // The replay after the game is complete: progress, score and coins start over.
  void ResetProgress();
  void ClearCoinsGained();
  void AddCoinsGained(int kind, int n);
  // Gives back every coin change of the current attempt.
  void RevertCoinsGained();
  int GetTotalCoinsHeld() const;

  // Reads the player's file; anything unusable gives a fresh profile with these values.
  void Load(int id, const char* name, int character);
  // Writes the player's file. Nothing happens with id -1, after Detach, or when the profile
  // belongs to a player that is no longer in its roster (see SetRoster). False when nothing
  // was written.
  bool Save();
  // The player was deleted while this profile is in memory: it is not saved again until a Load
  // or Reset makes it a player's profile once more, even when a new player reuses the id.
  void Detach() { detached_ = true; }

  // The player list this profile's players belong to; when set, a profile whose id names no
  // entry there is never written, so a deleted player cannot come back through a later save.
  void SetRoster(const PlayerList* roster) { roster_ = roster; }

  int id = -1;
  String name;
  int character = 0;
  int level = 0;
  bool miniGameTurn = false;
  int totalScore = 0;
  int coinsHeld[kCoinKindCount] = {};
  int coinsGained[kCoinKindCount] = {};
  bool relaxed = false;
  int timeLowCounter = 3;
  int hintBits = 0;
  bool firstTimeHints = true;

 private:
  void StartProgress();

  int fileTag_ = kFileTag;
  int fileVersion_ = kFileVersion;
  const PlayerList* roster_ = nullptr;
  bool detached_ = false;
};

// "<data folder><id>.usr"
void UserFilePath(int id, String* out);
// "<data folder><id>_<level>.sav": the current player's save of a level.
void SaveFilePath(int level, String* out);
// The same for a given player.
void SaveFilePathFor(int id, int level, String* out);
// "<data folder><id>_*.sav": the pattern of every level save of a player.
void UserSavePattern(int id, String* out);
// Deletes a player's profile file and level saves: only files named exactly "<id>.usr" and
// "<id>_<digits>.sav" in the data folder. Returns how many files were deleted.
int DeletePlayerFiles(int id);
