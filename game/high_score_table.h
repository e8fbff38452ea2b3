#pragma once
// The best result of every level's scene and mini-game, and a top ten of players by total
// score, shared by every player of the machine and stored as "highscores.dat".
#include "engine/base/save_archive.h"
#include "engine/base/string.h"
#include "game/level_progression.h"

class PlayerProfile;

struct HighScoreRow {
  static constexpr int kDeletedPlayer = -1;
  static constexpr int kEmpty = -2;

  int id = kEmpty;  // the player's id; -1 deleted player; -2 empty row
  String name;      // the player's name when the row was last updated
  int character = 0;
  int totalScore = 0;
  int level = 0;  // 0-based level when the row was last updated
};

class HighScoreTable : public Serializable {
 public:
  static constexpr int kFileTag = ('H' << 8) | 'S';
  static constexpr int kFileVersion = 1;
  static constexpr int kNoTime = 65535;  // no time recorded; also every relaxed-mode result
  static constexpr int kTopCount = 10;

  // The profile whose results are recorded; the current profile when null.
  explicit HighScoreTable(PlayerProfile* profile = nullptr);
  virtual ~HighScoreTable();

  void Serialize(SaveArchive* archive) override;

  void Reset();
  // Reads highscores.dat; a missing, damaged or foreign file resets the table.
  void Load();
  // Writes highscores.dat; false when it could not be written.
  bool Save();

  // A won scene of the profile's level: its points (every bonus included) and seconds left.
  void RecordScene(int points, int seconds);
  // A won mini-game: the profile has already moved on, so the result belongs to level - 1.
  void RecordMiniGame(int points, int seconds);
  // Updates the profile's top-ten row with its total score and this level.
  void AddToTop10(int level);
  // The player's rows keep this name and character but lose the id.
  void DetachPlayer(int id, const char* name, int character);
  // Every row of the id loses it, keeping the name and character it holds.
  void DetachId(int id);

  int sceneBestPoints[kLevelCount];
  int sceneBestSeconds[kLevelCount];
  int miniGameBestPoints[kLevelCount];
  int miniGameBestSeconds[kLevelCount];
  HighScoreRow top10[kTopCount];

 private:
  PlayerProfile& Profile() const;
  static void RecordBest(int* bestPoints, int* bestSeconds, int points, int seconds);

  PlayerProfile* profile_;
  int fileTag_ = kFileTag;
  int fileVersion_ = kFileVersion;
};

// "<data folder>highscores.dat"
void HighScoreFilePath(String* out);
