// The high-score table and its file "highscores.dat": the layout both ways, every reason a file
// is refused, best results by level, and the top ten.
#include "game/high_score_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/player_profile.h"
#include "tests/game/game_files_fixture.h"

namespace {

struct RowFields {
  int id = -2;
  std::string name;
  int character = 0;
  int totalScore = 0;
  int level = 0;
};

struct TableFields {
  int tag = ('H' << 8) | 'S';
  int version = 1;
  int best[kLevelCount][4] = {};
  RowFields rows[10];

  // A table with something in every part, so a reset is plain to see.
  static TableFields Sample() {
    TableFields t;
    for (int level = 0; level < kLevelCount; ++level) {
      t.best[level][0] = 1000 + level;
      t.best[level][1] = level == 3 ? 65535 : 100 + level;
      t.best[level][2] = 2000 + level;
      t.best[level][3] = 200 + level;
    }
    t.rows[0] = {3, "Ann", 2, 9000, 41};
    t.rows[1] = {-1, "Gone", 5, 8000, 59};
    t.rows[2] = {0, "", 0, 100, 0};
    return t;
  }
};

FileBytes TableBody(const TableFields& t) {
  FileBytes b;
  b.I16(t.tag).I8(t.version);
  for (const auto& level : t.best) b.I32(level[0]).I32(level[1]).I32(level[2]).I32(level[3]);
  for (const RowFields& r : t.rows)
    b.I16(r.id).Text(r.name).I8(r.character).I32(r.totalScore).I16(r.level);
  return b;
}

std::vector<uint8_t> TableFile(const TableFields& t) {
  return TableBody(t).Trailer().Bytes();
}

TableFields ResetFields() {
  TableFields t;
  for (auto& level : t.best) level[1] = level[3] = 65535;
  return t;
}

void ExpectReset(const HighScoreTable& table) {
  for (int level = 0; level < kLevelCount; ++level) {
    EXPECT_EQ(table.sceneBestPoints[level], 0);
    EXPECT_EQ(table.sceneBestSeconds[level], 65535);
    EXPECT_EQ(table.miniGameBestPoints[level], 0);
    EXPECT_EQ(table.miniGameBestSeconds[level], 65535);
  }
  for (const HighScoreRow& row : table.top10) {
    EXPECT_EQ(row.id, -2);
    EXPECT_STREQ(row.name.CStr(), "");
    EXPECT_EQ(row.totalScore, 0);
  }
}

class HighScoreTableTest : public GameFilesTest {
 protected:
  // Plays as a player with this id, total and level.
  void As(int id, int total, int level = 0, const char* name = "P", int character = 1) {
    profile.Reset(id);
    profile.name = name;
    profile.character = character;
    profile.totalScore = total;
    profile.level = level;
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const HighScoreRow& row : table.top10) ids.push_back(row.id);
    return ids;
  }

  PlayerProfile profile;
  HighScoreTable table{&profile};
};

TEST_F(HighScoreTableTest, ReadsAFileBuiltByteByByte) {
  WriteData("highscores.dat", TableFile(TableFields::Sample()));
  table.Load();
  EXPECT_EQ(table.sceneBestPoints[0], 1000);
  EXPECT_EQ(table.sceneBestSeconds[3], 65535);
  EXPECT_EQ(table.miniGameBestPoints[59], 2059);
  EXPECT_EQ(table.miniGameBestSeconds[59], 259);
  EXPECT_EQ(table.top10[0].id, 3);
  EXPECT_STREQ(table.top10[0].name.CStr(), "Ann");
  EXPECT_EQ(table.top10[0].character, 2);
  EXPECT_EQ(table.top10[0].totalScore, 9000);
  EXPECT_EQ(table.top10[0].level, 41);
  EXPECT_EQ(table.top10[1].id, -1);  // FF FF
  EXPECT_STREQ(table.top10[1].name.CStr(), "Gone");
  EXPECT_EQ(table.top10[9].id, -2);  // FF FE
}

TEST_F(HighScoreTableTest, WritesExactlyTheLayout) {
  ASSERT_TRUE(table.Save());
  const std::vector<uint8_t> reset = ReadData("highscores.dat");
  EXPECT_EQ(reset.size(), 1067u);
  EXPECT_EQ(reset, TableFile(ResetFields()));

  WriteData("highscores.dat", TableFile(TableFields::Sample()));
  table.Load();
  std::filesystem::remove(Root() / "data" / "highscores.dat");
  ASSERT_TRUE(table.Save());
  EXPECT_EQ(ReadData("highscores.dat"), TableFile(TableFields::Sample()));
  EXPECT_EQ(ReadData("highscores.dat").size(), 1067u + 7u);  // "Ann" and "Gone"
}

struct DamagedTable {
  const char* what;
  std::function<std::vector<uint8_t>()> make;
};

std::vector<uint8_t> Changed(const std::function<void(TableFields&)>& change) {
  TableFields t = TableFields::Sample();
  change(t);
  return TableFile(t);
}

const DamagedTable kDamagedTables[] = {
    {"foreign tag", [] { return Changed([](auto& t) { t.tag = 'H' << 8 | 'T'; }); }},
    {"version 2", [] { return Changed([](auto& t) { t.version = 2; }); }},
    {"row id below the empty mark", [] { return Changed([](auto& t) { t.rows[2].id = -3; }); }},
    {"character past the last", [] { return Changed([](auto& t) { t.rows[1].character = 6; }); }},
    {"character -1", [] { return Changed([](auto& t) { t.rows[1].character = -1; }); }},
    {"level past the last", [] { return Changed([](auto& t) { t.rows[0].level = 60; }); }},
    {"negative level", [] { return Changed([](auto& t) { t.rows[0].level = -1; }); }},
    {"flipped byte",
     [] {
       auto bytes = TableFile(TableFields::Sample());
       bytes[100] ^= 0x01;
       return bytes;
     }},
    {"truncated",
     [] {
       auto bytes = TableFile(TableFields::Sample());
       bytes.resize(bytes.size() - 1);
       return bytes;
     }},
    {"empty", [] { return std::vector<uint8_t>(); }},
};

TEST_F(HighScoreTableTest, DamagedOrForeignFilesResetTheWholeTable) {
  for (const DamagedTable& c : kDamagedTables) {
    SCOPED_TRACE(c.what);
    WriteData("highscores.dat", c.make());
    HighScoreTable loaded(&profile);
    loaded.Load();
    ExpectReset(loaded);
  }
  std::filesystem::remove(Root() / "data" / "highscores.dat");
  table.Load();
  ExpectReset(table);
}

TEST_F(HighScoreTableTest, BestResultsKeepTheHigherPointsAndTheMostSecondsLeft) {
  As(0, 0, 7);
  table.RecordScene(500, 65535);  // relaxed: points count, no time
  EXPECT_EQ(table.sceneBestPoints[7], 500);
  EXPECT_EQ(table.sceneBestSeconds[7], 65535);
  table.RecordScene(400, 30);
  EXPECT_EQ(table.sceneBestPoints[7], 500);
  EXPECT_EQ(table.sceneBestSeconds[7], 30);
  table.RecordScene(600, 20);
  EXPECT_EQ(table.sceneBestPoints[7], 600);
  EXPECT_EQ(table.sceneBestSeconds[7], 30);
  table.RecordScene(100, 65535);  // a relaxed win never replaces a best time
  EXPECT_EQ(table.sceneBestSeconds[7], 30);
  EXPECT_EQ(table.miniGameBestPoints[7], 0);
}

TEST_F(HighScoreTableTest, AMiniGameCountsForTheLevelBeforeTheProfilesLevel) {
  As(0, 1200, 5);  // the mini-game of level 4 was won; the player now stands at level 5
  table.RecordMiniGame(300, 40);
  EXPECT_EQ(table.miniGameBestPoints[4], 300);
  EXPECT_EQ(table.miniGameBestSeconds[4], 40);
  EXPECT_EQ(table.miniGameBestPoints[5], 0);
  EXPECT_EQ(table.top10[0].level, 5);  // shown as level 6
  EXPECT_EQ(table.top10[0].totalScore, 1200);
}

TEST_F(HighScoreTableTest, AMiniGameResultAtLevelZeroTouchesNoBestResult) {
  As(0, 50, 0);
  table.RecordMiniGame(70000, 10);
  // Index -1 of the mini-game arrays would land in the scene times of level 59.
  EXPECT_EQ(table.sceneBestSeconds[kLevelCount - 1], 65535);
  for (int level = 0; level < kLevelCount; ++level) {
    EXPECT_EQ(table.miniGameBestPoints[level], 0) << level;
    EXPECT_EQ(table.miniGameBestSeconds[level], 65535) << level;
  }
  EXPECT_EQ(table.top10[0].id, 0);
  As(0, 60, kLevelCount);  // a level outside the table is not indexed either
  table.RecordScene(70000, 10);
  EXPECT_EQ(table.top10[0].level, 0);
}

TEST_F(HighScoreTableTest, RowsCarryTheirPlayersNamesAndMoveUpPastLowerTotals) {
  As(0, 100, 2, "Ann", 3);
  table.AddToTop10(2);
  As(1, 300, 4, "Bob", 5);
  table.AddToTop10(4);
  EXPECT_EQ(Ids()[0], 1);
  EXPECT_STREQ(table.top10[0].name.CStr(), "Bob");
  EXPECT_EQ(table.top10[0].character, 5);
  EXPECT_STREQ(table.top10[1].name.CStr(), "Ann");
  EXPECT_EQ(table.top10[1].character, 3);
  // Equal totals: who got there first stays above.
  As(2, 300, 1, "Cid");
  table.AddToTop10(1);
  EXPECT_EQ(Ids()[0], 1);
  EXPECT_EQ(Ids()[1], 2);
  EXPECT_EQ(Ids()[2], 0);
  // An existing row is updated in place and moves up.
  As(0, 301, 3, "Ann", 3);
  table.AddToTop10(3);
  EXPECT_EQ(Ids()[0], 0);
  EXPECT_EQ(table.top10[0].level, 3);

  // Written names survive the file.
  ASSERT_TRUE(table.Save());
  HighScoreTable loaded(&profile);
  loaded.Load();
  EXPECT_STREQ(loaded.top10[0].name.CStr(), "Ann");
  EXPECT_STREQ(loaded.top10[1].name.CStr(), "Bob");
}

TEST_F(HighScoreTableTest, AnEleventhPlayerNeedsMoreThanTheTenth) {
  for (int id = 0; id < 10; ++id) {
    As(id, 1000 - id * 10);
    table.AddToTop10(0);
  }
  As(10, 910);  // equal to the tenth
  table.AddToTop10(0);
  EXPECT_EQ(Ids()[9], 9);
  As(10, 911);
  table.AddToTop10(0);
  EXPECT_EQ(Ids()[9], 10);
  EXPECT_EQ(table.top10[9].totalScore, 911);
  As(11, 2000);
  table.AddToTop10(0);
  EXPECT_EQ(Ids()[0], 11);
  EXPECT_EQ(Ids()[9], 8);  // the last row was taken and moved to the top
}

TEST_F(HighScoreTableTest, NoPlayerAndDetachedIdsTakeOverNoRow) {
  table.DetachPlayer(-2, "X", 0);  // never turns an empty row into a player's
  EXPECT_EQ(Ids()[0], -2);
  As(4, 500, 2, "Ann", 2);
  table.AddToTop10(2);
  table.DetachPlayer(4, "Ann", 2);
  EXPECT_EQ(Ids()[0], -1);
  EXPECT_STREQ(table.top10[0].name.CStr(), "Ann");
  // No current player: a -1 profile must not update the deleted player's row.
  As(-1, 900);
  table.AddToTop10(0);
  EXPECT_EQ(table.top10[0].totalScore, 500);
  EXPECT_EQ(Ids()[1], -2);
  // A new player of the reused id gets a row of its own.
  As(4, 50, 0, "New", 1);
  table.AddToTop10(0);
  EXPECT_EQ(Ids()[0], -1);
  EXPECT_EQ(Ids()[1], 4);
  EXPECT_STREQ(table.top10[0].name.CStr(), "Ann");
  EXPECT_EQ(table.top10[0].totalScore, 500);
}

}  // namespace
