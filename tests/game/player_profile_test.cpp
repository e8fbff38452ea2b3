// The player profile and its file "<id>.usr": the byte layout both ways, every reason a file is
// refused, the trailer's binding to the installation, and the deletion of a player's files.
#include "game/player_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/game_files_fixture.h"

namespace {

// Default values describe one good profile. Almost all of them differ from what a fresh profile
// holds, so a field that failed to load, or leaked in from a refused file, shows up in the
// assertions.
struct ProfileFields {
  // Written high byte first, so 'P' << 8 | 'V' puts the letter P at offset 0 and V at offset 1.
  int tag = ('P' << 8) | 'V';
  int version = 1;
  // Must agree with the "2.usr" name and the Load(2, ...) calls below, since a file carrying
  // another id is refused.
  int id = 2;
  std::string name = "Ann";
  int character = 4;
  int level = 17;
  int miniGameTurn = 1;
  // Needs more than 16 bits (0x1E240), so a score cut to two bytes would not compare equal.
  int totalScore = 123456;
  int coinsHeld[4] = {5, -1, 2, 1};
  int coinsGained[4] = {1, -1, 0, 2};
  int relaxed = 1;
  int timeLowCounter = 2;
  // Bit 4 is clear here on purpose: Save drops that bit, so a value containing it could not match
  // a file written by Save.
  int hintBits = 0x1230;
  int firstTimeHints = 0;
};

// The order and widths here are the file format, so a change breaks profiles already on disk.
// Fixed fields take 29 bytes, the name its letters plus one, and the trailer added by the callers
// 4: "Ann" gives 29 + 4 + 4 = 37, an empty name 34.
FileBytes ProfileBody(const ProfileFields& f) {
  FileBytes b;
  b.I16(f.tag).I8(f.version).I16(f.id).Text(f.name).I8(f.character).I16(f.level);
  b.I8(f.miniGameTurn).I32(f.totalScore);
  for (int v : f.coinsHeld) b.I8(v);
  for (int v : f.coinsGained) b.I8(v);
  b.I8(f.relaxed).I16(f.timeLowCounter).I32(f.hintBits).I8(f.firstTimeHints);
  return b;
}

class PlayerProfileTest : public GameFilesTest {
 protected:
  // A member rather than a free function because the trailer depends on ProgramKey(), which comes
  // from the fixture.
  std::vector<uint8_t> ProfileFile(const ProfileFields& f) {
    return ProfileBody(f).TrailerBoundTo(ProgramKey()).Bytes();
  }
  // Expects the caller's id, name and character next to the starting values of a new player: 3
  // coins in slot 0, a timeLowCounter of 3 and firstTimeHints on. Of the coin arrays only slots 0
  // and 1 held and slot 1 gained are checked.
  static void ExpectFresh(const PlayerProfile& p, int id, const char* name, int character) {
    EXPECT_EQ(p.id, id);
    EXPECT_STREQ(p.name.CStr(), name);
    EXPECT_EQ(p.character, character);
    EXPECT_EQ(p.level, 0);
    EXPECT_FALSE(p.miniGameTurn);
    EXPECT_EQ(p.totalScore, 0);
    EXPECT_EQ(p.coinsHeld[0], 3);
    EXPECT_EQ(p.coinsHeld[1], 0);
    EXPECT_EQ(p.coinsGained[1], 0);
    EXPECT_FALSE(p.relaxed);
    EXPECT_EQ(p.timeLowCounter, 3);
    EXPECT_EQ(p.hintBits, 0);
    EXPECT_TRUE(p.firstTimeHints);
  }
};

TEST_F(PlayerProfileTest, ReadsEveryFieldOfAFileBuiltByteByByte) {
  WriteData("2.usr", ProfileFile(ProfileFields()));
  PlayerProfile p;
  p.Load(2, "Other", 1);
  EXPECT_EQ(p.id, 2);
  EXPECT_STREQ(p.name.CStr(), "Ann");  // the file's name and character stand
  EXPECT_EQ(p.character, 4);
  EXPECT_EQ(p.level, 17);
  EXPECT_TRUE(p.miniGameTurn);
  EXPECT_EQ(p.totalScore, 123456);
  EXPECT_EQ(p.coinsHeld[0], 5);
  EXPECT_EQ(p.coinsHeld[1], -1);  // one byte, sign-extended
  EXPECT_EQ(p.coinsHeld[3], 1);
  EXPECT_EQ(p.coinsGained[1], -1);
  EXPECT_EQ(p.coinsGained[3], 2);
  EXPECT_TRUE(p.relaxed);
  EXPECT_EQ(p.timeLowCounter, 2);
  EXPECT_EQ(p.hintBits, 0x1230);
  EXPECT_FALSE(p.firstTimeHints);
}

// Sets the same values as ProfileFields, so the saved bytes can be compared with the hand-built
// file. Keep the two in step when a field is added.
TEST_F(PlayerProfileTest, WritesExactlyTheLayoutAndClearsTheUnsavedHintBit) {
  PlayerProfile p;
  p.Reset(2);
  p.name = "Ann";
  p.character = 4;
  p.level = 17;
  p.miniGameTurn = true;
  p.totalScore = 123456;
  const int held[4] = {5, -1, 2, 1}, gained[4] = {1, -1, 0, 2};
  for (int k = 0; k < 4; ++k) p.coinsHeld[k] = held[k], p.coinsGained[k] = gained[k];
  p.relaxed = true;
  p.timeLowCounter = 2;
  // Becomes 0x1234 in memory; Save clears bit 4 in the object itself as well as in the file,
  // leaving 0x1230.
  p.hintBits = 0x1230 | 4;
  p.firstTimeHints = false;
  ASSERT_TRUE(p.Save());
  EXPECT_EQ(p.hintBits, 0x1230);
  const std::vector<uint8_t> file = ReadData("2.usr");
  // Three letters of "Ann" on top of the 34 bytes of a file with an empty name.
  EXPECT_EQ(file.size(), 3u + 34u);
  EXPECT_EQ(file, ProfileFile(ProfileFields()));
}

TEST_F(PlayerProfileTest, EmptyNameIsOneZeroByteInA34ByteFile) {
  PlayerProfile p;
  p.Reset(0);
  ASSERT_TRUE(p.Save());
  const std::vector<uint8_t> file = ReadData("0.usr");
  ASSERT_EQ(file.size(), 34u);
  EXPECT_EQ(file[5], 0);
  EXPECT_EQ(file[0], 'P');
  EXPECT_EQ(file[1], 'V');
}

// A default-constructed profile has id -1, and Save must refuse it before creating anything, so
// the data folder stays empty.
TEST_F(PlayerProfileTest, NoPlayerWritesNoFile) {
  PlayerProfile p;
  EXPECT_EQ(p.id, -1);
  EXPECT_FALSE(p.Save());
  EXPECT_TRUE(std::filesystem::is_empty(Root() / "data"));
}

TEST_F(PlayerProfileTest, ASavedProfileIsReadBackByANewStart) {
  {
    // The inner scope ends this profile's life before the second one is loaded, so the values
    // checked below can only have come through the file.
    PlayerProfile p;
    p.Load(3, "Bea", 2);  // no file: a fresh profile
    p.level = 12;
    p.totalScore = 999;
    p.relaxed = true;
    p.timeLowCounter = 1;
    p.hintBits = 2 | 4 | 8;
    // Level 12 and score 999 go back to 0, while hintBits 14 keeps its bits until Save drops bit 4
    // and leaves 10.
    p.ResetProgress();  // the replay keeps relaxed, the counter and the hints seen
    ASSERT_TRUE(p.Save());
  }
  PlayerProfile p;
  p.Load(3, "ignored", 0);
  EXPECT_STREQ(p.name.CStr(), "Bea");
  EXPECT_EQ(p.character, 2);
  EXPECT_EQ(p.level, 0);
  EXPECT_EQ(p.totalScore, 0);
  EXPECT_TRUE(p.relaxed);
  EXPECT_EQ(p.timeLowCounter, 1);
  EXPECT_EQ(p.hintBits, 2 | 8);
  EXPECT_FALSE(p.firstTimeHints);
}

// Each file differs from a good one in one respect only, so each is refused for its own reason;
// all but the trailer cases carry a correct trailer.
struct DamagedProfile {
  const char* what;
  // Takes the key as an argument because the table is built at namespace scope, before a fixture
  // exists to supply ProgramKey().
  std::function<std::vector<uint8_t>(const ProfileFields&, const std::string& key)> make;
};

// Applies the change before the trailer is computed, so the trailer matches the altered body and
// only the changed field can cause the refusal. The fields are taken by value, leaving the
// caller's copy as it was.
std::vector<uint8_t> Bound(ProfileFields f, const std::string& key,
                           const std::function<void(ProfileFields&)>& change) {
  change(f);
  return ProfileBody(f).TrailerBoundTo(key).Bytes();
}

const DamagedProfile kDamagedProfiles[] = {
    {"foreign tag",
     [](auto f, auto key) { return Bound(f, key, [](auto& x) { x.tag = 'P' << 8 | 'W'; }); }},
    {"version 2", [](auto f, auto key) { return Bound(f, key, [](auto& x) { x.version = 2; }); }},
    {"id of another player",
     [](auto f, auto key) { return Bound(f, key, [](auto& x) { x.id = 3; }); }},
    {"level past the last",
     [](auto f, auto key) { return Bound(f, key, [](auto& x) { x.level = 60; }); }},
    {"negative level",
     [](auto f, auto key) { return Bound(f, key, [](auto& x) { x.level = -1; }); }},
    {"character past the last",
     [](auto f, auto key) { return Bound(f, key, [](auto& x) { x.character = 6; }); }},
    {"character -1",
     [](auto f, auto key) { return Bound(f, key, [](auto& x) { x.character = -1; }); }},
    {"another installation",
     [](auto f, auto) { return ProfileBody(f).TrailerBoundTo("/elsewhere/").Bytes(); }},
    {"trailer not bound", [](auto f, auto) { return ProfileBody(f).Trailer().Bytes(); }},
    {"flipped byte",
     [](auto f, auto key) {
       // The trailer is computed over the intact body first; the bit flipped afterwards leaves the
       // length right but the trailer stale.
       auto bytes = ProfileBody(f).TrailerBoundTo(key).Bytes();
       bytes[12] ^= 0x01;  // inside totalScore
       return bytes;
     }},
    {"truncated",
     [](auto f, auto key) {
       auto bytes = ProfileBody(f).TrailerBoundTo(key).Bytes();
       // Drops the last of the four trailer bytes; the body itself is still complete.
       bytes.pop_back();
       return bytes;
     }},
    {"empty", [](auto, auto) { return std::vector<uint8_t>(); }},
};

// Load gets a name and character different from the file's ("Fresh" and 5 against "Ann" and 4), so
// a refused file that still left some of its values behind would fail ExpectFresh.
TEST_F(PlayerProfileTest, DamagedForeignOrOutOfRangeFilesGiveAFreshProfile) {
  for (const DamagedProfile& c : kDamagedProfiles) {
    SCOPED_TRACE(c.what);
    WriteData("2.usr", c.make(ProfileFields(), ProgramKey()));
    PlayerProfile p;
    p.Load(2, "Fresh", 5);
    ExpectFresh(p, 2, "Fresh", 5);
  }
  // The same builder with nothing changed is a good file.
  WriteData("2.usr", ProfileFile(ProfileFields()));
  PlayerProfile p;
  p.Load(2, "Fresh", 5);
  EXPECT_EQ(p.level, 17);
}

TEST_F(PlayerProfileTest, MissingFileOrBadCharacterArgumentNeverIndexesPastThePictures) {
  PlayerProfile p;
  p.Load(4, "New", -1);
  ExpectFresh(p, 4, "New", 0);
  // Valid characters are 0 to 5, so 6 is the first value too high; like -1 it falls back to 0.
  p.Load(4, "New", 6);
  ExpectFresh(p, 4, "New", 0);
}

// The data folder stays the same throughout and only the spelling of the program folder changes,
// so the outcome depends on the trailer's binding alone.
TEST_F(PlayerProfileTest, SameInstallationReachedAnotherWayKeepsItsProfiles) {
  PlayerProfile written;
  written.Reset(1);
  written.name = "Cal";
  written.level = 9;
  ASSERT_TRUE(written.Save());

  const std::filesystem::path link = Root() / "link";
  std::filesystem::create_directory_symlink(Root() / "program", link);
  // Relative to the working directory of the test run, which must not change before the path is
  // used.
  const std::string relative =
      std::filesystem::relative(Root() / "program", std::filesystem::current_path()).string();
  // Covers a symlink, a relative path, a "." step and a ".." step; the last one also lacks the
  // trailing slash.
  for (const std::string& folder :
       {link.string() + "/", relative + "/", (Root() / "program" / "." / "").string(),
        (Root() / "data" / ".." / "program").string()}) {
    SCOPED_TRACE(folder);
    SetGameFoldersForTesting(String(DataFolder()), String(folder));
    PlayerProfile p;
    p.Load(1, "x", 0);
    EXPECT_EQ(p.level, 9);
  }
  // Another installation still starts afresh.
  std::filesystem::create_directories(Root() / "other");
  SetGameFoldersForTesting(String(DataFolder()), String((Root() / "other").string() + "/"));
  PlayerProfile p;
  p.Load(1, "x", 0);
  EXPECT_EQ(p.level, 0);
}

TEST_F(PlayerProfileTest, PathsAreFormedInTheDataFolder) {
  String path;
  UserFilePath(7, &path);
  EXPECT_EQ(std::string(path.CStr()), DataFolder() + "7.usr");
  SaveFilePathFor(7, 12, &path);
  EXPECT_EQ(std::string(path.CStr()), DataFolder() + "7_12.sav");
  UserSavePattern(7, &path);
  EXPECT_EQ(std::string(path.CStr()), DataFolder() + "7_*.sav");
}

// The match is on the whole name: the id without leading zeros, an underscore, one or more digits,
// then ".sav" in lower case. A bare "1_*.sav" wildcard would also take "1_a.sav" and "1_.sav".
TEST_F(PlayerProfileTest, DeletingAPlayersFilesTakesOnlyItsExactNames) {
  // "1_123.sav" goes too, although 123 is past the last level: the digits are not checked against
  // the level range.
  const std::vector<std::string> doomed = {"1.usr", "1_0.sav", "1_59.sav", "1_123.sav"};
  // "1.USR" and "1_0.SAV" need a case-sensitive file system, as elsewhere they would be the same
  // files as their lower-case twins in the other list.
  const std::vector<std::string> kept = {"11.usr",   "11_0.sav",  "01_0.sav", "1_.sav",  "1_a.sav",
                                         "1_0a.sav", "1_0.sav.x", "1_0.SAV",  "1.USR",   "1.usr.x",
                                         "x1_0.sav", "2_1.sav",   "list.usr", "1_-1.sav"};
  for (const auto& name : doomed) WriteData(name, {1});
  for (const auto& name : kept) WriteData(name, {1});
  std::filesystem::create_directory(Root() / "data" / "1_5.sav");  // a folder is not a save
  // The result counts files removed, 4 here; the folder "1_5.sav" is not among them.
  EXPECT_EQ(DeletePlayerFiles(1), static_cast<int>(doomed.size()));
  for (const auto& name : doomed) EXPECT_FALSE(DataExists(name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(DataExists(name)) << name;
  EXPECT_TRUE(DataExists("1_5.sav"));
  EXPECT_EQ(DeletePlayerFiles(-1), 0);
}

// coinsGained records the net change during an attempt, and the revert subtracts it from
// coinsHeld. Each change to coinsHeld therefore needs a matching AddCoinsGained call, or the
// revert restores the wrong number.
TEST_F(PlayerProfileTest, CoinsGainedInAnAttemptAreGivenBack) {
  PlayerProfile p;
  p.Reset(0);
  p.ClearCoinsGained();
  p.coinsHeld[kCoinFastFind] += 1;
  p.AddCoinsGained(kCoinFastFind, 1);
  p.coinsHeld[kCoinHint] -= 1;
  p.AddCoinsGained(kCoinHint, -1);
  // 3 - 1 = 2 hint coins plus 1 fast-find coin.
  EXPECT_EQ(p.GetTotalCoinsHeld(), 3);
  // Hint coins return to 2 - (-1) = 3 and fast-find coins to 1 - 1 = 0. As the gains stay
  // recorded, a second revert without ClearCoinsGained would subtract them again.
  p.RevertCoinsGained();
  EXPECT_EQ(p.coinsHeld[kCoinHint], 3);
  EXPECT_EQ(p.coinsHeld[kCoinFastFind], 0);
  EXPECT_EQ(p.coinsGained[kCoinHint], -1);  // not cleared by the revert
}

}  // namespace
