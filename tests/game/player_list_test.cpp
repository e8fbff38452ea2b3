// The player list and its file "list.usr": the layout both ways, every reason a file is refused
// (without leaving a ghost current player), id reuse, and creating and deleting players with
// their files.
#include "game/player_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game_globals.h"
#include "game/high_score_table.h"
#include "game/player_profile.h"
#include "tests/game/game_files_fixture.h"

namespace {

struct Record {
  int id;
  int character;
  std::string name;
};

struct ListFields {
  int tag = ('L' << 8) | 'I';
  int version = 1;
  int currentId = 1;
  std::vector<Record> records = {{0, 2, "Ann"}, {1, 5, "Bob"}, {4, 0, ""}};
};

FileBytes ListBody(const ListFields& f) {
  FileBytes b;
  b.I16(f.tag).I8(f.version).I16(f.currentId).I16(static_cast<int>(f.records.size()));
  for (const Record& r : f.records) b.I16(r.id).I16(r.character).Text(r.name);
  return b;
}

std::vector<uint8_t> ListFile(const ListFields& f) {
  return ListBody(f).Trailer().Bytes();
}

using PlayerListTest = GameFilesTest;

TEST_F(PlayerListTest, ReadsAFileBuiltByteByByte) {
  WriteData("list.usr", ListFile(ListFields()));
  PlayerList list;
  list.Load();
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.currentId, 1);
  EXPECT_EQ(list.IndexOfCurrent(), 1);
  EXPECT_EQ(list.GetEntry(0)->id, 0);
  EXPECT_EQ(list.GetEntry(0)->character, 2);
  EXPECT_STREQ(list.GetEntry(0)->name.CStr(), "Ann");
  EXPECT_STREQ(list.GetName(1), "Bob");
  EXPECT_EQ(list.GetCharacter(1), 5);
  EXPECT_EQ(list.GetEntry(2)->id, 4);
  EXPECT_STREQ(list.GetEntry(2)->name.CStr(), "");
}

TEST_F(PlayerListTest, WritesExactlyTheLayout) {
  PlayerList list;
  ASSERT_TRUE(list.Save());
  // "LI", version 1, current id -1 as FF FF, no entries, the trailer.
  const std::vector<uint8_t> empty = ReadData("list.usr");
  ASSERT_EQ(empty.size(), 11u);
  EXPECT_EQ(empty, ListFile(ListFields{('L' << 8) | 'I', 1, -1, {}}));

  list.Add("Ann", 2);
  list.Add("Bob", 5);
  list.Add("Cid", 1);
  list.Add("", 0);
  list.Remove(2);
  list.currentId = 1;
  ASSERT_TRUE(list.Save());
  ListFields f;
  f.records = {{0, 2, "Ann"}, {1, 5, "Bob"}, {3, 0, ""}};
  EXPECT_EQ(ReadData("list.usr"), ListFile(f));

  PlayerList again;
  again.Load();
  EXPECT_EQ(again.GetCount(), 3);
  EXPECT_EQ(again.currentId, 1);
  EXPECT_STREQ(again.GetName(3), "");
}

// Each differs from a good file in one respect; all but the trailer cases carry a correct one.
struct DamagedList {
  const char* what;
  std::function<std::vector<uint8_t>()> make;
};

std::vector<uint8_t> Changed(const std::function<void(ListFields&)>& change) {
  ListFields f;
  change(f);
  return ListFile(f);
}

const DamagedList kDamagedLists[] = {
    {"foreign tag, readable records",
     [] { return Changed([](auto& f) { f.tag = 'L' << 8 | 'J'; }); }},
    {"version 2", [] { return Changed([](auto& f) { f.version = 2; }); }},
    {"two entries with one id", [] { return Changed([](auto& f) { f.records[2].id = 0; }); }},
    {"negative id", [] { return Changed([](auto& f) { f.records[2].id = -3; }); }},
    {"character past the last",
     [] { return Changed([](auto& f) { f.records[0].character = 6; }); }},
    {"character -1", [] { return Changed([](auto& f) { f.records[0].character = -1; }); }},
    {"flipped byte",
     [] {
       auto bytes = ListFile(ListFields());
       bytes[11] ^= 0x20;  // a letter of the first name
       return bytes;
     }},
    {"truncated",
     [] {
       auto bytes = ListFile(ListFields());
       bytes.resize(bytes.size() - 6);
       return bytes;
     }},
    {"count beyond the records",
     [] {
       FileBytes b = ListBody(ListFields());
       b.Bytes()[6] = 4;
       return b.Trailer().Bytes();
     }},
    {"empty", [] { return std::vector<uint8_t>(); }},
};

TEST_F(PlayerListTest, DamagedOrForeignFilesGiveAnEmptyListWithNoCurrentPlayer) {
  for (const DamagedList& c : kDamagedLists) {
    SCOPED_TRACE(c.what);
    WriteData("list.usr", c.make());
    PlayerList list;
    list.Load();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.currentId, -1);  // no ghost player whose profile would be loaded
  }
  PlayerList missing;
  std::filesystem::remove(Root() / "data" / "list.usr");
  missing.Load();
  EXPECT_EQ(missing.GetCount(), 0);
  EXPECT_EQ(missing.currentId, -1);
}

TEST_F(PlayerListTest, ACurrentIdNamingNoEntryMeansNoPlayer) {
  WriteData("list.usr", Changed([](auto& f) { f.currentId = 7; }));
  PlayerList list;
  list.Load();
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.currentId, -1);
}

TEST_F(PlayerListTest, IdsAreReusedAndLookupsHaveDefaults) {
  PlayerList list;
  EXPECT_EQ(list.Add("A", 0), 0);
  EXPECT_EQ(list.Add("B", 1), 1);
  EXPECT_EQ(list.Add("C", 2), 2);
  list.Remove(1);
  list.Remove(9);  // nobody: nothing happens
  EXPECT_EQ(list.Add("D", 3), 1);
  EXPECT_STREQ(list.GetEntry(1)->name.CStr(), "C");  // order kept, new one last
  EXPECT_EQ(list.GetEntry(2)->id, 1);
  EXPECT_EQ(list.currentId, -1);
  EXPECT_STREQ(list.GetName(5), "Player 1");
  EXPECT_EQ(list.GetCharacter(5), 0);
  EXPECT_EQ(list.FindEntry(5), nullptr);
  EXPECT_EQ(list.GetEntry(3), nullptr);
  EXPECT_EQ(list.IndexOfCurrent(), 0);
  EXPECT_EQ(list.SelectByIndex(2), 1);
  EXPECT_EQ(list.IndexOfCurrent(), 2);
  EXPECT_EQ(list.SelectByIndex(3), -1);
  EXPECT_EQ(list.currentId, -1);
  EXPECT_EQ(list.SelectByIndex(-1), -1);
  EXPECT_EQ(list.Add("E", -1), 3);
  EXPECT_EQ(list.GetCharacter(3), 0);  // never an index before the first picture
}

class PlayerLifecycleTest : public GameFilesTest {
 protected:
  void SetUp() override {
    GameFilesTest::SetUp();
    profile.SetRoster(&list);
  }
  // A valid profile file left behind by an earlier player of the id.
  void LeaveOldProfile(int id, int level) {
    PlayerProfile old;
    old.Reset(id);
    old.name = "Old";
    old.level = level;
    ASSERT_TRUE(old.Save());
  }

  PlayerList list;
  PlayerProfile profile;
  HighScoreTable scores{&profile};
};

TEST_F(PlayerLifecycleTest, ANewPlayerInheritsNothingFromAnEarlierPlayerOfItsId) {
  // The list was lost, but player 0's profile, level saves and top-ten row are still there.
  LeaveOldProfile(0, 30);
  WriteData("0_5.sav", {1, 2, 3});
  WriteData("0_17.sav", {1});
  WriteData("1.usr", {9});
  WriteData("1_5.sav", {9});
  scores.top10[0].id = 0;
  scores.top10[0].name = "Old";
  scores.top10[0].totalScore = 5000;

  EXPECT_EQ(list.CreatePlayer("New", 2, &profile, &scores), 0);
  EXPECT_EQ(list.currentId, 0);  // the first player becomes current
  EXPECT_EQ(profile.id, 0);
  EXPECT_EQ(profile.level, 0);
  EXPECT_STREQ(profile.name.CStr(), "New");
  EXPECT_EQ(profile.character, 2);
  EXPECT_FALSE(DataExists("0.usr"));
  EXPECT_FALSE(DataExists("0_5.sav"));
  EXPECT_FALSE(DataExists("0_17.sav"));
  EXPECT_TRUE(DataExists("1.usr"));  // another id's files stay
  EXPECT_TRUE(DataExists("1_5.sav"));
  EXPECT_EQ(scores.top10[0].id, HighScoreRow::kDeletedPlayer);
  EXPECT_STREQ(scores.top10[0].name.CStr(), "Old");

  // The list is on disk for the next start.
  PlayerList next;
  next.Load();
  ASSERT_EQ(next.GetCount(), 1);
  EXPECT_EQ(next.currentId, 0);
  EXPECT_STREQ(next.GetName(0), "New");

  // A later player is only added; the current profile is left alone.
  profile.level = 4;
  EXPECT_EQ(list.CreatePlayer("Second", 1, &profile, &scores), 1);
  EXPECT_EQ(list.currentId, 0);
  EXPECT_EQ(profile.id, 0);
  EXPECT_EQ(profile.level, 4);
  EXPECT_FALSE(DataExists("1.usr"));
}

TEST_F(PlayerLifecycleTest, ADeletedCurrentPlayerIsNotBroughtBackByALaterSave) {
  list.CreatePlayer("Ann", 1, &profile, &scores);
  list.CreatePlayer("Bob", 3, &profile, &scores);
  profile.totalScore = 700;
  scores.AddToTop10(profile.level);
  ASSERT_TRUE(profile.Save());
  WriteData("0_3.sav", {1});

  list.DeletePlayer(0, &profile, &scores);
  EXPECT_FALSE(DataExists("0.usr"));
  EXPECT_FALSE(DataExists("0_3.sav"));
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.currentId, 1);  // the first remaining player
  EXPECT_EQ(scores.top10[0].id, HighScoreRow::kDeletedPlayer);
  EXPECT_STREQ(scores.top10[0].name.CStr(), "Ann");
  EXPECT_EQ(scores.top10[0].character, 1);

  // The profile in memory is still Ann's; the exit hook's save must not restore her file.
  EXPECT_EQ(profile.id, 0);
  EXPECT_FALSE(profile.Save());
  EXPECT_FALSE(DataExists("0.usr"));

  // Nor once a new player reuses the id: the new player does not inherit Ann's progress.
  profile.level = 33;
  EXPECT_EQ(list.CreatePlayer("New", 2, &profile, &scores), 0);
  EXPECT_FALSE(profile.Save());
  EXPECT_FALSE(DataExists("0.usr"));
  profile.Load(0, "New", 2);
  EXPECT_EQ(profile.level, 0);
  EXPECT_TRUE(profile.Save());  // chosen again, the profile is a player's once more

  list.DeletePlayer(0, &profile, &scores);
  list.DeletePlayer(1, &profile, &scores);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.currentId, -1);
  PlayerList next;
  next.Load();
  EXPECT_EQ(next.GetCount(), 0);
  EXPECT_EQ(next.currentId, -1);
}

TEST(GameGlobalsTest, StartEmptyAndTheProfileBelongsToTheList) {
  EXPECT_EQ(GetPlayerList().GetCount(), 0);
  EXPECT_EQ(GetPlayerList().currentId, -1);
  EXPECT_EQ(GetCurrentProfile().id, -1);
  EXPECT_EQ(GetHighScoreTable().top10[0].id, HighScoreRow::kEmpty);
  EXPECT_EQ(GetHighScoreTable().sceneBestSeconds[0], HighScoreTable::kNoTime);
  // A profile whose player is not in the list is never written.
  PlayerProfile& profile = GetCurrentProfile();
  profile.Reset(3);
  EXPECT_FALSE(profile.Save());
  profile.Reset(-1);
}

}  // namespace
