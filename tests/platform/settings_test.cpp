/*
 * Exercises the settings store through its public functions: a value written under a key and a
 * name must come back with the same kind and bytes, first from the running process and then from
 * the text file. The fixture points the user and machine hives at two files in a temporary folder,
 * and calling OpenSettingsFiles again with the same paths makes the store start afresh from disk.
 * Tests either write through the store and inspect the file, or put text in the file and read it
 * through the store. The last test opens the hives by maker and product name instead.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include "tests/platform/file_helpers.h"

namespace platform {
namespace {

const char kMain[] = "Software\\Quentwick\\Corvantis Lindmere";
// Lies below kMain, so deleting kMain has to take this key along.
const char k3D[] = "Software\\Quentwick\\Corvantis Lindmere\\3DSettings";

// Converts char by char, so 0xE9 stays 0xE9 even where char is signed.
std::vector<uint8_t> Bytes(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    user_ = tmp_ / "user/settings.txt";
    machine_ = tmp_ / "machine/settings.txt";
    OpenSettingsFiles(user_, machine_);
  }
  // Empty paths leave the store without a hive, so a later test cannot reach this test's files.
  // This runs before tmp_ is destroyed with the fixture.
  void TearDown() override { OpenSettingsFiles("", ""); }

  // The value as (kind, bytes), or nothing.
  std::optional<std::pair<ValueKind, std::vector<uint8_t>>> Read(Hive hive, const std::string& key,
                                                                 const std::string& name) {
    ValueKind kind;
    std::vector<uint8_t> data;
    // kind starts uninitialised and is used only after a successful read.
    if (!SettingsReadValue(hive, key, name, &kind, &data)) return std::nullopt;
    return std::make_pair(kind, data);
  }
  std::optional<std::pair<ValueKind, std::vector<uint8_t>>> Read(const std::string& key,
                                                                 const std::string& name) {
    return Read(Hive::kCurrentUser, key, name);
  }
  static std::pair<ValueKind, std::vector<uint8_t>> Dword(uint32_t v) {
    // Low byte first, whatever the host's byte order: 100 gives 64 00 00 00 and 0xDEADBEEF gives
    // EF BE AD DE.
    return {ValueKind::kDword, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
  }
  static std::pair<ValueKind, std::vector<uint8_t>> Sz(const std::string& s) {
    std::vector<uint8_t> bytes = Bytes(s);
    // A string's stored bytes include its terminating zero. An empty string is therefore one byte
    // long, which differs from a missing value.
    bytes.push_back(0);
    return {ValueKind::kString, bytes};
  }

  TempFolder tmp_;
  std::string user_;
  std::string machine_;
};

TEST_F(SettingsTest, ValuesSurviveTheFile) {
  // Collects what a line-based format with quotes, brackets and percent escapes could mangle:
  // bytes above 0x7F, a bare percent sign, quotes, a bracket, a backslash, a tab and a newline.
  const std::string awkward = "caf\xE9 100% \"quoted\" [x] \\ tab\there\nline\x81\x7F";
  EXPECT_FALSE(Read(kMain, "SoundsVolume"));
  EXPECT_FALSE(SettingsKeyExists(Hive::kCurrentUser, kMain));
  ASSERT_TRUE(SettingsWriteDword(kMain, "SoundsVolume", 100));
  ASSERT_TRUE(SettingsWriteDword(kMain, "Big", 0xDEADBEEF));
  ASSERT_TRUE(SettingsWriteString(k3D, "LastTestVersion", awkward));
  ASSERT_TRUE(SettingsWriteString(k3D, "Empty", ""));
  // An empty name is a value of its own and must not be taken for a missing one.
  ASSERT_TRUE(SettingsWriteString(k3D, "", "unnamed"));
  // The awkward string holds a tab, so finding none in the file shows that it was written as an
  // escape.
  EXPECT_EQ(ReadText(user_).find('\t'), std::string::npos);

  // The reopening at the end of the first pass makes the second one parse the file, which catches
  // a value that was right in memory but written wrongly.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as written" : "read back from the file");
    EXPECT_EQ(Read(kMain, "SoundsVolume"), Dword(100));
    EXPECT_EQ(Read(kMain, "Big"), Dword(0xDEADBEEF));
    EXPECT_EQ(Read(k3D, "LastTestVersion"), Sz(awkward));
    EXPECT_EQ(Read(k3D, "Empty"), Sz(""));
    EXPECT_EQ(Read(k3D, ""), Sz("unnamed"));
    EXPECT_TRUE(SettingsKeyExists(Hive::kCurrentUser, kMain));
    OpenSettingsFiles(user_, machine_);  // forget everything cached
  }
  // People can read and edit it.
  const std::string text = ReadText(user_);
  // The number is written as eight hex digits, 100 being 00000064, directly below its key's header
  // because it was the first value written.
  EXPECT_NE(text.find("[Software\\Quentwick\\Corvantis Lindmere]\n\"SoundsVolume\"=dword:00000064"),
            std::string::npos);
  // The settings folder is open to its owner alone.
  EXPECT_EQ(ModeOf(tmp_ / "user"), 0700);
}

TEST_F(SettingsTest, KindsAreKeptApart) {
  // The two values look alike but differ in bytes: the number 0 is four zero bytes, the string "0"
  // is 30 00.
  ASSERT_TRUE(SettingsWriteDword(kMain, "A", 0));
  ASSERT_TRUE(SettingsWriteString(kMain, "B", "0"));
  EXPECT_EQ(Read(kMain, "A"), Dword(0));
  EXPECT_EQ(Read(kMain, "B"), Sz("0"));
  // Writing another kind replaces the kind as well as the value.
  ASSERT_TRUE(SettingsWriteString(kMain, "A", "text"));
  ASSERT_TRUE(SettingsWriteDword(kMain, "B", 7));
  OpenSettingsFiles(user_, machine_);
  EXPECT_EQ(Read(kMain, "A"), Sz("text"));
  EXPECT_EQ(Read(kMain, "B"), Dword(7));
}

TEST_F(SettingsTest, KeysAndNamesIgnoreCase) {
  // 0xC9 and 0xE9 are the capital and small e acute of Windows-1252, so case must be ignored
  // beyond ASCII too. The next two calls also add a trailing and a leading backslash, which must
  // not make another key.
  ASSERT_TRUE(SettingsWriteDword("Software\\Quentwick\\\xC9t\xE9", "MusicVolume", 50));
  ASSERT_TRUE(SettingsWriteDword("SOFTWARE\\quentwick\\\xE9T\xC9\\", "MUSICVOLUME", 60));
  EXPECT_EQ(Read("\\software\\QUENTWICK\\\xC9T\xC9", "musicvolume"), Dword(60));
  const std::string text = ReadText(user_);
  EXPECT_EQ(text.find("MUSICVOLUME"), std::string::npos);  // one value, first spelling kept
  EXPECT_EQ(text.find("SOFTWARE"), std::string::npos);
  // A parent exists as soon as something below it does, though nothing was written to it directly.
  // The match goes by whole path parts, so "Software\\Quent" is not found.
  EXPECT_TRUE(SettingsKeyExists(Hive::kCurrentUser, "software\\QUENTWICK"));
  EXPECT_TRUE(SettingsKeyExists(Hive::kCurrentUser, "software"));
  EXPECT_FALSE(SettingsKeyExists(Hive::kCurrentUser, "Software\\Quent"));
  EXPECT_FALSE(SettingsKeyExists(Hive::kCurrentUser, "Software\\Quentwick\\\xC9t\xE9\\Sub"));
}

TEST_F(SettingsTest, DeletesValuesAndWholeKeys) {
  ASSERT_TRUE(SettingsWriteDword(kMain, "Keep", 1));
  ASSERT_TRUE(SettingsWriteDword(kMain, "Drop", 2));
  ASSERT_TRUE(SettingsWriteDword(k3D, "Below", 3));
  // This sibling begins with the full text of kMain. It would be lost if deletion compared bare
  // prefixes without looking for the backslash that follows.
  ASSERT_TRUE(SettingsWriteDword("Software\\Quentwick\\Corvantis LindmereX", "Beside", 4));
  EXPECT_TRUE(SettingsDeleteValue(kMain, "DROP"));
  // The value went with the call above, which matched it in another case. Deleting what is not
  // there returns false.
  EXPECT_FALSE(SettingsDeleteValue(kMain, "Drop"));
  EXPECT_FALSE(SettingsDeleteValue("Software\\None", "Drop"));
  EXPECT_EQ(Read(kMain, "Keep"), Dword(1));
  EXPECT_FALSE(Read(kMain, "Drop"));

  EXPECT_TRUE(SettingsDeleteKey("software\\quentwick\\corvantis lindmere"));
  EXPECT_FALSE(SettingsKeyExists(Hive::kCurrentUser, kMain));
  // Deleting the parent removed the subkey and its value as well.
  EXPECT_FALSE(SettingsKeyExists(Hive::kCurrentUser, k3D));
  EXPECT_EQ(Read("Software\\Quentwick\\Corvantis LindmereX", "Beside"), Dword(4));
  EXPECT_FALSE(SettingsDeleteKey(kMain));
  // The empty path is refused rather than taken as the root of everything.
  EXPECT_FALSE(SettingsDeleteKey(""));
  OpenSettingsFiles(user_, machine_);
  EXPECT_FALSE(Read(k3D, "Below"));
}

TEST_F(SettingsTest, DamagedFileYieldsItsReadablePart) {
  // The zero byte in the middle is intended. Passing the array's size less one below keeps it and
  // the bytes after it, where a plain C string would stop at it.
  const char garbage[] = "\x01\x02gar\0bage\xff\n";
  // The bad lines fail for different reasons: zz is not hex, 123456789 has nine digits where a
  // dword holds eight, %4 lacks its second digit, and %G1 in a header is no escape. One header
  // lacks its closing bracket, and the file ends in a lone one.
  tmp_.Write("user/settings.txt", "\"Orphan\"=dword:1\n" +  // before any key
                                      std::string(garbage, sizeof garbage - 1) +
                                      "[Software\\Good]\r\n"  // written on another system
                                      "\"One\"=dword:00000001\r\n"
                                      "\"Hex\"=dword:zz\n"
                                      "\"Long\"=dword:123456789\n"
                                      "\"Open\"=\"no end\n"
                                      "\"Escape\"=\"%4\"\n"
                                      "\"Trail\"=\"x\" junk\n"
                                      "\"Kindless\"=\n"
                                      "\"Two\"=\"2%41\"\n"
                                      "[Software\\Broken\n"
                                      "\"Lost\"=dword:3\n"
                                      "[Software\\Bad%G1]\n"
                                      "\"Lost2\"=dword:4\n"
                                      "[Software\\Good]\n"
                                      "\"Three\"=dword:3\n"
                                      "[");
  EXPECT_FALSE(Read("Software", "Orphan"));
  EXPECT_EQ(Read("Software\\Good", "One"), Dword(1));
  // %41 is the escape for A, and the value is still found after the run of bad lines above it.
  EXPECT_EQ(Read("Software\\Good", "Two"), Sz("2A"));
  // The key's header appears twice, the second time after two broken headers. Both sections feed
  // the same key.
  EXPECT_EQ(Read("Software\\Good", "Three"), Dword(3));
  for (const char* lost : {"Hex", "Long", "Open", "Escape", "Trail", "Kindless"}) {
    EXPECT_FALSE(Read("Software\\Good", lost)) << lost;
  }
  EXPECT_FALSE(SettingsKeyExists(Hive::kCurrentUser, "Software\\Broken"));
  // A write keeps what was readable.
  ASSERT_TRUE(SettingsWriteDword("Software\\Good", "Four", 4));
  OpenSettingsFiles(user_, machine_);
  EXPECT_EQ(Read("Software\\Good", "One"), Dword(1));
  EXPECT_EQ(Read("Software\\Good", "Four"), Dword(4));
}

TEST_F(SettingsTest, AFileOfManyKeysReadsWhole) {
  // 2000 keys of three values, then every key again in other case with one value replaced
  // and one added: the index must find the first spelling of each key and name.
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    const std::string n = std::to_string(i);
    text += "[Software\\Many\\Key" + n + "]\n\"A\"=dword:" + std::to_string(i % 10) +
            "\n\"B\"=\"b" + n + "\"\n\"C\"=dword:1\n";
  }
  // Steps of 7 touch Key7, Key1001 and Key1995 but not Key1996, Key1998 or Key1999, and the checks
  // below rely on that.
  for (int i = 0; i < 2000; i += 7) {
    text += "[SOFTWARE\\MANY\\key" + std::to_string(i) + "]\n\"b\"=\"again\"\n\"D\"=dword:5\n";
  }
  tmp_.Write("user/settings.txt", text);
  // A is the key's number modulo 10, so 1999 gives 9.
  EXPECT_EQ(Read("Software\\Many\\Key1999", "A"), Dword(9));
  EXPECT_EQ(Read("Software\\Many\\Key1998", "B"), Sz("b1998"));
  EXPECT_EQ(Read("Software\\Many\\Key1995", "b"), Sz("again"));
  EXPECT_EQ(Read("software\\many\\KEY1995", "D"), Dword(5));
  EXPECT_FALSE(Read("Software\\Many\\Key1996", "D"));
  EXPECT_FALSE(Read("Software\\Many\\Key2000", "A"));

  // Deleting a value or a key in the middle leaves the rest found.
  ASSERT_TRUE(SettingsDeleteValue("Software\\Many\\Key7", "a"));
  EXPECT_FALSE(Read("Software\\Many\\Key7", "A"));
  // C and D were stored after the deleted A, so they show that later values are still found under
  // their own names.
  EXPECT_EQ(Read("Software\\Many\\Key7", "C"), Dword(1));
  EXPECT_EQ(Read("Software\\Many\\Key7", "D"), Dword(5));
  ASSERT_TRUE(SettingsDeleteKey("Software\\Many\\Key1000"));
  EXPECT_FALSE(Read("Software\\Many\\Key1000", "A"));
  EXPECT_EQ(Read("Software\\Many\\Key1001", "A"), Dword(1));
  // The deleted key is made anew here, which is why it ends up behind Key1001 in the file.
  ASSERT_TRUE(SettingsWriteDword("Software\\Many\\Key1000", "A", 8));
  EXPECT_EQ(Read("Software\\Many\\Key1000", "A"), Dword(8));
  EXPECT_EQ(Read("Software\\Many\\Key1999", "B"), Sz("b1999"));
  const std::string written = ReadText(user_);
  EXPECT_EQ(written.find("[SOFTWARE"), std::string::npos);        // the first spelling is kept
  EXPECT_LT(written.find("Key1001]"), written.find("Key1000]"));  // a new key goes last
}

TEST_F(SettingsTest, FailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(SettingsWriteString(kMain, "Text", "old"));
  const std::string before = ReadText(user_);

  // The disk fills up (a file size limit stands in for it).
  const bool written = WithFileSizeLimit(before.size() + 16, [] {
    return SettingsWriteString(kMain, "Text", std::string(4096, 'x'));
  });
  EXPECT_FALSE(written);
  // Had the old file been emptied before the new text was complete, its contents would be gone
  // here.
  EXPECT_EQ(ReadText(user_), before);
  // Memory must agree with the file: a value that was never saved must not be readable.
  EXPECT_EQ(Read(kMain, "Text"), Sz("old"));

  // The hive's folder cannot be made.
  tmp_.Write("blocked", "a file where a folder should be");
  // "blocked" is a plain file, so no folder of that name can be made to hold the settings.
  OpenSettingsFiles(tmp_ / "blocked/settings.txt", "");
  EXPECT_FALSE(SettingsWriteDword(kMain, "A", 1));
  // No hive at all.
  OpenSettingsFiles("", "");
  EXPECT_FALSE(SettingsWriteDword(kMain, "A", 1));
  EXPECT_FALSE(SettingsKeyExists(Hive::kCurrentUser, kMain));
  EXPECT_FALSE(Read(kMain, "A"));
}

TEST_F(SettingsTest, ABatchWritesTheFileOnceAtItsEnd) {
  ASSERT_TRUE(SettingsWriteDword(kMain, "A", 1));
  const std::string before = ReadText(user_);
  {
    // While this object lives, writes change what readers see but leave the file alone until
    // Finish.
    SettingsBatch batch;
    ASSERT_TRUE(SettingsWriteDword(kMain, "A", 2));
    ASSERT_TRUE(SettingsWriteString(kMain, "B", "two"));
    EXPECT_EQ(ReadText(user_), before);     // nothing on disk yet
    EXPECT_EQ(Read(kMain, "A"), Dword(2));  // but readers see the new values
    EXPECT_TRUE(batch.Finish());
  }
  OpenSettingsFiles(user_, machine_);  // read back from the file itself
  EXPECT_EQ(Read(kMain, "A"), Dword(2));
  EXPECT_EQ(Read(kMain, "B"), Sz("two"));

  // A batch whose one write fails keeps the last good file, in memory too.
  const std::string good = ReadText(user_);
  const bool finished = WithFileSizeLimit(good.size() + 16, [] {
    SettingsBatch batch;
    // The result is ignored because the file is not written until Finish, which is where the size
    // limit is met and the failure reported.
    SettingsWriteString(kMain, "B", std::string(4096, 'x'));
    return batch.Finish();
  });
  EXPECT_FALSE(finished);
  EXPECT_EQ(ReadText(user_), good);
  // The failed batch's value was already visible to readers inside the batch, so it has to be
  // taken back.
  EXPECT_EQ(Read(kMain, "B"), Sz("two"));
}

TEST_F(SettingsTest, LocalMachineHiveIsOnlyRead) {
  const std::string machine_text =
      "[Software\\Quentwick\\Corvantis Lindmere]\n"
      "\"PartnerURL\"=\"http://example.com/\"\n";
  tmp_.Write("machine/settings.txt", machine_text);
  EXPECT_EQ(Read(Hive::kLocalMachine, kMain, "partnerurl"), Sz("http://example.com/"));
  // A value missing from the user hive is not looked up in the machine hive.
  EXPECT_FALSE(Read(Hive::kCurrentUser, kMain, "PartnerURL"));

  // The write functions take no hive: they go to the user's file, even for a name that the machine
  // hive also holds.
  ASSERT_TRUE(SettingsWriteString(kMain, "PartnerURL", "http://elsewhere/"));
  ASSERT_TRUE(SettingsWriteDword(kMain, "Other", 1));
  EXPECT_EQ(Read(Hive::kLocalMachine, kMain, "PartnerURL"), Sz("http://example.com/"));
  EXPECT_FALSE(Read(Hive::kLocalMachine, kMain, "Other"));
  // The machine file must stay byte for byte as it was.
  EXPECT_EQ(ReadText(machine_), machine_text);
}

TEST_F(SettingsTest, FollowsChangesMadeByOthers) {
  ASSERT_TRUE(SettingsWriteDword(kMain, "A", 1));
  // Plays the part of another process by replacing the file behind the store's back. The hives are
  // not reopened, so the next read has to notice the change itself. The dword has four digits,
  // which is accepted as 2.
  tmp_.Write("user/settings.txt",
             "[Software\\Quentwick\\Corvantis Lindmere]\n\"A\"=dword:0002\n"
             "\"B\"=dword:3\n");
  EXPECT_EQ(Read(kMain, "A"), Dword(2));
  // A write of this process keeps what the other one added.
  ASSERT_TRUE(SettingsWriteDword(kMain, "C", 4));
  // B was never written through the store. It would be lost if the write of C had saved an older
  // copy.
  EXPECT_EQ(Read(kMain, "B"), Dword(3));
}

TEST(SettingsLocationTest, HivesLiveInTheUsersConfigFolder) {
  TempFolder tmp;
  // The variable has to be set before OpenSettings, which derives the file's place from it.
  ScopedEnv config("XDG_CONFIG_HOME", tmp.path().c_str());
  OpenSettings("Quentwick", "Corvantis Lindmere");
  const bool written = SettingsWriteDword(kMain, "FullScreen", 0);
  OpenSettings("", "Corvantis Lindmere");  // no maker: no hive
  const bool written_without_maker = SettingsWriteDword(kMain, "FullScreen", 0);
  // This test has no fixture to detach the hives. The results are kept in variables so that this
  // is done before the first check.
  OpenSettingsFiles("", "");
  EXPECT_TRUE(written);
  EXPECT_FALSE(written_without_maker);
  EXPECT_NE(ReadText(tmp / "Quentwick/Corvantis Lindmere/settings.txt").find("\"FullScreen\""),
            std::string::npos);
  EXPECT_EQ(ModeOf(tmp / "Quentwick"), 0700);
}

}  // namespace
}  // namespace platform
