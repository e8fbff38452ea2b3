/*
 * Checks the save format from single bytes up to files on disk. Record sends its fields through
 * one Serialize method for both directions, and the archive's mode decides whether they are
 * written or read; the checksum trailer comes last and covers what went before. Write and Read
 * wrap this round trip in memory, so tests can damage, shorten or compare the bytes in between.
 * The file tests add the commit step: data reaches the target only when the archive closes or is
 * destroyed, and a failed commit must leave the old target in place.
 */
#include "engine/base/save_archive.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/rect.h"
#include "engine/base/string.h"
#include "platform/files.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One field of every kind, ending with the trailer (or a folded block and the trailer).
struct Record : Serializable {
  // Plain ints, although the stored fields are 1, 2, 2 and 4 bytes wide, so narrowing and sign
  // extension show up in the values read back.
  int i8 = 0, i16 = 0, u16 = 0, i32 = 0;
  IntPoint point;
  bool flag = false;
  String text;
  // Not owned; it must stay valid until Serialize has run. Null selects the plain trailer.
  const char* block = nullptr;

  // The order of calls is the byte layout. Moving a call changes the format, and the checksum call
  // must stay last to cover all fields.
  void Serialize(SaveArchive* a) override {
    a->SerializeInt8(&i8);
    a->SerializeInt16(&i16);
    a->SerializeUInt16(&u16);
    a->SerializeInt32(&i32);
    a->SerializePoint16(&point);
    a->SerializeBool(&flag);
    a->SerializeString(&text);
    if (block) {
      a->ChecksumWithBlock(block, static_cast<int>(std::strlen(block)));
    } else {
      a->Checksum();
    }
  }
};

Record Sample() {
  Record r;
  r.i8 = -1;
  r.i16 = 0x1234;
  r.u16 = 65535;
  r.i32 = 0x01020304;
  r.point = {-2, 300};
  r.flag = true;
  r.text = "ab";
  return r;
}

// Takes a copy because Serialize needs a mutable record, which also lets callers pass a temporary.
Bytes Write(Record record) {
  SaveArchive archive;
  archive.OpenWriteMemory();
  archive.Serialize(&record);
  // The bytes are copied out here because the archive is destroyed on return.
  return Bytes(archive.GetWriteData(), archive.GetWriteData() + archive.GetWriteLength());
}

// Reads bytes into a record; returns whether the checksum held.
bool Read(const Bytes& bytes, Record* out, const char* block = nullptr) {
  SaveArchive archive;
  archive.OpenReadMemory(bytes.data(), static_cast<int>(bytes.size()));
  // Must be set before Serialize, which picks the trailer by it.
  out->block = block;
  archive.Serialize(out);
  return archive.IsChecksumOk();
}

TEST(Crc32, StandardCheckValueAndChaining) {
  const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // A start value of 0 gives the standard result, so any inversion of the register happens inside
  // Crc32. That is also what lets the second call below continue from the first one's result.
  uint32_t reg = 0;
  Crc32(&reg, digits, 9);
  EXPECT_EQ(reg, 0xCBF43926u);
  uint32_t chained = 0;
  Crc32(&chained, digits, 4);
  Crc32(&chained, digits + 4, 5);
  EXPECT_EQ(chained, 0xCBF43926u);
  Crc32(&chained, digits, 0);
  EXPECT_EQ(chained, 0xCBF43926u);
}

TEST(SaveArchive, ByteFormatIsBigEndianWithCrcTrailer) {
  // One signed byte, two 16-bit values, one 32-bit value, the point as FF FE and 01 2C (-2 and
  // 300), the flag, the text with its terminator, then four checksum bytes: 21 in all.
  const Bytes expected = {0xFF, 0x12, 0x34, 0xFF, 0xFF, 0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE,
                          0x01, 0x2C, 0x01, 'a',  'b',  0x00, 0xFA, 0x78, 0xFA, 0x7F};
  EXPECT_EQ(Write(Sample()), expected);
}

TEST(SaveArchive, EveryFieldKindRoundTrips) {
  Record in = Sample();
  in.i16 = -32768;
  in.point = {32767, -32768};
  in.text = String("caf\xe9 with spaces");
  Record out;
  ASSERT_TRUE(Read(Write(in), &out));
  EXPECT_EQ(out.i8, -1);
  EXPECT_EQ(out.i16, -32768);
  EXPECT_EQ(out.u16, 65535);
  EXPECT_EQ(out.i32, 0x01020304);
  EXPECT_EQ(out.point.x, 32767);
  EXPECT_EQ(out.point.y, -32768);
  EXPECT_TRUE(out.flag);
  EXPECT_EQ(out.text, "caf\xe9 with spaces");
}

TEST(SaveArchive, WideValuesKeepTheirLowBytes) {
  Record in = Sample();
  // Only the low byte FF is stored, and it reads back as -1.
  in.i8 = 0x1FF;
  in.i16 = 40000;  // above 32767: reads back 65536 less
  in.u16 = 40000;
  in.i32 = -123456789;
  Record out;
  ASSERT_TRUE(Read(Write(in), &out));
  EXPECT_EQ(out.i8, -1);
  EXPECT_EQ(out.i16, 40000 - 65536);
  EXPECT_EQ(out.u16, 40000);
  EXPECT_EQ(out.i32, -123456789);
}

TEST(SaveArchive, OnlyTheByteOneReadsAsTrue) {
  for (uint8_t stored : {0, 1, 2, 255}) {
    Bytes bytes = {stored};
    SaveArchive archive;
    archive.OpenReadMemory(bytes.data(), 1);
    // Starts as the opposite of the expected result, so a call that leaves it untouched fails.
    bool value = stored != 1;
    archive.SerializeBool(&value);
    EXPECT_EQ(value, stored == 1) << int(stored);
  }
}

TEST(SaveArchive, EveryChangedByteFailsTheChecksum) {
  const Bytes good = Write(Sample());
  // The loop also covers the string terminator, where the text then runs on into the trailer, and
  // the four trailer bytes themselves.
  for (size_t i = 0; i < good.size(); ++i) {
    Bytes bad = good;
    bad[i] ^= 0x01;
    Record out;
    EXPECT_FALSE(Read(bad, &out)) << "byte " << i;
  }
}

TEST(SaveArchive, EmptyAndTruncatedDataFailTheChecksum) {
  const Bytes good = Write(Sample());
  for (size_t length = 0; length < good.size(); ++length) {
    Record out;
    EXPECT_FALSE(Read(Bytes(good.begin(), good.begin() + length), &out)) << length;
  }
  // An empty stream whose record is nothing but the trailer: the missing trailer would read as
  // 0, which equals the expected value; reading past the end still fails it.
  SaveArchive archive;
  archive.OpenReadMemory(nullptr, 0);
  archive.Checksum();
  EXPECT_TRUE(archive.ReadPastEnd());
  EXPECT_FALSE(archive.IsChecksumOk());
}

TEST(SaveArchive, UnterminatedStringEndsAtTheEndOfData) {
  const Bytes bytes = {'x', 'y'};
  SaveArchive archive;
  archive.OpenReadMemory(bytes.data(), 2);
  String text("old");
  // Nonzero at first, to show that a read past the end stores 0 and does not skip the variable.
  int after = 7;
  archive.SerializeString(&text);
  archive.SerializeInt32(&after);
  EXPECT_EQ(text, "xy");
  EXPECT_EQ(after, 0);
}

TEST(SaveArchive, FoldedBlockMustMatch) {
  Record in = Sample();
  in.block = "C:\\Games\\Lindmere\\";
  const Bytes bytes = Write(in);
  Record out;
  EXPECT_TRUE(Read(bytes, &out, "C:\\Games\\Lindmere\\"));
  EXPECT_FALSE(Read(bytes, &out, "D:\\Elsewhere\\"));
  // A null block takes the plain Checksum branch, so both sides must agree on whether a block is
  // folded in, not just on its content.
  EXPECT_FALSE(Read(bytes, &out, nullptr));
  EXPECT_FALSE(Read(Write(Sample()), &out, "C:\\Games\\Lindmere\\"));
}

TEST(SaveArchive, ModeNoneMovesNothingAndReopeningRestarts) {
  SaveArchive archive;
  int value = 5;
  archive.SerializeInt32(&value);
  archive.Checksum();
  EXPECT_EQ(archive.GetMode(), SaveArchive::kModeNone);
  EXPECT_EQ(archive.GetWriteLength(), 0);
  EXPECT_EQ(value, 5);

  Record r = Sample();
  archive.OpenWriteMemory();
  archive.Serialize(&r);
  const Bytes first(archive.GetWriteData(), archive.GetWriteData() + archive.GetWriteLength());
  // Opening again must drop the old bytes and restart the checksum; otherwise the second output
  // would be longer or end in another trailer.
  archive.OpenWriteMemory();
  archive.Serialize(&r);
  EXPECT_EQ(Bytes(archive.GetWriteData(), archive.GetWriteData() + archive.GetWriteLength()),
            first);
  EXPECT_TRUE(archive.Close());
  EXPECT_EQ(archive.GetWriteLength(), 0);
  // Close discards the bytes but does not reset the mode.
  EXPECT_EQ(archive.GetMode(), SaveArchive::kModeWrite);
}

class SaveArchiveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("save_archive_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything an earlier run left under the same name, since FileCount expects to see only
    // this test's files.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Path(const char* name) const { return (folder_ / name).string(); }
  size_t FileCount() const {
    return std::distance(std::filesystem::directory_iterator(folder_),
                         std::filesystem::directory_iterator());
  }
  Bytes FileBytes(const std::string& path) const {
    Bytes data;
    platform::ReadWholeFile(path, &data);
    return data;
  }

  std::filesystem::path folder_;
};

TEST_F(SaveArchiveFile, WrittenFileReadsBack) {
  const std::string path = Path("profile1.usr");
  {
    SaveArchive archive;
    ASSERT_TRUE(archive.OpenWrite(path.c_str()));
    Record r = Sample();
    archive.Serialize(&r);
    EXPECT_TRUE(archive.Close());
  }
  EXPECT_EQ(FileBytes(path), Write(Sample()));
  SaveArchive archive;
  ASSERT_TRUE(archive.OpenRead(path.c_str()));
  Record out;
  archive.Serialize(&out);
  EXPECT_TRUE(archive.IsChecksumOk());
  EXPECT_EQ(out.text, "ab");
}

TEST_F(SaveArchiveFile, DestructorCommitsAndEmptyFileFails) {
  const std::string path = Path("list.usr");
  {
    // There is no Close call here: leaving the scope runs the destructor, which has to commit the
    // file.
    SaveArchive archive;
    ASSERT_TRUE(archive.OpenWrite(path.c_str()));
    Record r = Sample();
    archive.Serialize(&r);
  }
  EXPECT_EQ(FileBytes(path), Write(Sample()));
  EXPECT_EQ(FileCount(), 1u);  // no temporary file left

  // An empty file still opens; only the checksum shows that it holds no record.
  ASSERT_TRUE(platform::WriteFileAtomic(path, "", 0));
  SaveArchive archive;
  ASSERT_TRUE(archive.OpenRead(path.c_str()));
  Record out;
  archive.Serialize(&out);
  EXPECT_FALSE(archive.IsChecksumOk());
}

TEST_F(SaveArchiveFile, FailuresAreReportedAndKeepTheOldFile) {
  SaveArchive archive;
  EXPECT_FALSE(archive.OpenRead(Path("missing.dat").c_str()));
  // A missing parent folder is reported by the open itself, and Close then returns false as well.
  EXPECT_FALSE(archive.OpenWrite(Path("no/such/folder/x.dat").c_str()));
  EXPECT_FALSE(archive.Close());

  // A target that cannot be replaced (a folder with content) fails at commit.
  const std::string blocked = Path("blocked");
  // The inner folder matters, since an empty folder could be replaced by a rename on some systems.
  std::filesystem::create_directories(blocked + "/inner");
  ASSERT_TRUE(archive.OpenWrite(blocked.c_str()));
  Record r = Sample();
  archive.Serialize(&r);
  EXPECT_FALSE(archive.Close());
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  // The one entry is the blocked folder, so the failed commit left no temporary file beside it.
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(SaveArchiveFile, FullDiskKeepsTheLastGoodFile) {
  const std::string path = Path("highscores.dat");
  const Bytes good = Write(Sample());
  ASSERT_TRUE(platform::WriteFileAtomic(path, good.data(), good.size()));

  // A file-size limit stands in for a full disk: writes past it fail.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // The default action of SIGXFSZ ends the process; when it is ignored, the write returns an error
  // instead.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = old_limit;
  // Only the soft limit is lowered, so the process may raise it again afterwards. The
  // 100000-character text below is far beyond 1000 bytes.
  limit.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  bool closed;
  {
    SaveArchive archive;
    ASSERT_TRUE(archive.OpenWrite(path.c_str()));
    Record r = Sample();
    r.text = String('z', 100000);
    archive.Serialize(&r);
    closed = archive.Close();
  }
  // Restored before the checks, so their own output is not subject to the limit.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(closed);
  EXPECT_EQ(FileBytes(path), good);
  EXPECT_EQ(FileCount(), 1u);
}

}  // namespace
