// The level save's record: its exact bytes, both directions, and the whole-file check that
// refuses a short file, a wrong trailer, tag or version before anything reads the board.
#include "game/level_save_header.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A board state of three bytes: an Int16 and a Bool.
class ThreeBytes : public Serializable {
 public:
  void Serialize(SaveArchive* archive) override {
    archive->SerializeInt16(&value);
    archive->SerializeBool(&flag);
  }
  int value = 0x1234;
  bool flag = true;
};

std::vector<uint8_t> Write(LevelSaveHeader& header) {
  SaveArchive archive;
  archive.OpenWriteMemory();
  archive.Serialize(&header);
  return std::vector<uint8_t>(archive.GetWriteData(),
                              archive.GetWriteData() + archive.GetWriteLength());
}

LevelSaveHeader Filled(Serializable* board) {
  LevelSaveHeader header(board);
  header.kind = 3;
  header.level = 17;
  header.playerId = 3;
  header.points = 0x01020304;
  header.bonus = -2;
  header.findValue = 650;
  header.secondsLeft = 40000;  // above the Int16 range: written and read as UInt16
  return header;
}

// The trailer a record of these bytes ends with.
std::vector<uint8_t> Reseal(std::vector<uint8_t> bytes) {
  bytes.resize(bytes.size() - LevelSaveHeader::kTrailerSize);
  SaveArchive archive;
  archive.OpenWriteMemory();
  for (uint8_t b : bytes) archive.WriteByte(b);
  archive.Checksum();
  return std::vector<uint8_t>(archive.GetWriteData(),
                              archive.GetWriteData() + archive.GetWriteLength());
}

TEST(LevelSaveHeaderTest, WritesTheFieldsAtTheirOffsets) {
  ThreeBytes board;
  LevelSaveHeader header = Filled(&board);
  const std::vector<uint8_t> bytes = Write(header);
  const std::vector<uint8_t> expected = {
      'P',  'V',               // tag
      1,                       // version
      3,                       // kind
      0x00, 17,                // level
      0x00, 3,                 // player id
      0x01, 0x02, 0x03, 0x04,  // points
      0xFF, 0xFF, 0xFF, 0xFE,  // bonus
      0x00, 0x00, 0x02, 0x8A,  // find value 650
      0x9C, 0x40,              // seconds left 40000
      0x12, 0x34, 0x01,        // the board's state
  };
  ASSERT_EQ(bytes.size(), expected.size() + 4);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
  // The trailer is the archive's: resealing the same bytes gives the same four.
  EXPECT_EQ(Reseal(bytes), bytes);
}

TEST(LevelSaveHeaderTest, ReadsBackWhatItWrote) {
  ThreeBytes written;
  LevelSaveHeader out = Filled(&written);
  const std::vector<uint8_t> bytes = Write(out);

  ThreeBytes read;
  read.value = 0;
  read.flag = false;
  LevelSaveHeader in(&read);
  SaveArchive archive;
  archive.OpenReadMemory(bytes.data(), static_cast<int>(bytes.size()));
  archive.Serialize(&in);
  EXPECT_TRUE(archive.IsChecksumOk());
  EXPECT_TRUE(in.IsValid());
  EXPECT_EQ(in.kind, 3);
  EXPECT_EQ(in.level, 17);
  EXPECT_EQ(in.playerId, 3);
  EXPECT_EQ(in.points, 0x01020304);
  EXPECT_EQ(in.bonus, -2);
  EXPECT_EQ(in.findValue, 650);
  EXPECT_EQ(in.secondsLeft, 40000);
  EXPECT_EQ(read.value, 0x1234);
  EXPECT_TRUE(read.flag);
}

TEST(LevelSaveHeaderTest, CheckBytesReadsTheHeaderWithoutTheBoard) {
  ThreeBytes board;
  LevelSaveHeader out = Filled(&board);
  const std::vector<uint8_t> bytes = Write(out);
  LevelSaveHeader check(nullptr);
  ASSERT_TRUE(check.CheckBytes(bytes));
  EXPECT_EQ(check.kind, 3);
  EXPECT_EQ(check.level, 17);
  EXPECT_EQ(check.playerId, 3);
  EXPECT_EQ(check.secondsLeft, 40000);
}

// Each damaged file is sound but for its own fault: a changed field is resealed with a correct
// trailer, so only the check meant for it can refuse it.
TEST(LevelSaveHeaderTest, CheckBytesRefusesDamagedFiles) {
  ThreeBytes board;
  LevelSaveHeader out = Filled(&board);
  const std::vector<uint8_t> good = Write(out);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"shorter than a header and a trailer",
                   Reseal(std::vector<uint8_t>(good.begin(), good.begin() + 25))});
  std::vector<uint8_t> flipped = good;
  flipped[23] ^= 0x01;
  cases.push_back({"a board byte changed under the old trailer", flipped});
  std::vector<uint8_t> trailer = good;
  trailer.back() ^= 0x80;
  cases.push_back({"a changed trailer", trailer});
  std::vector<uint8_t> tag = good;
  tag[1] = 'W';
  cases.push_back({"another tag", Reseal(tag)});
  std::vector<uint8_t> version = good;
  version[2] = 2;
  cases.push_back({"another version", Reseal(version)});

  for (const Case& c : cases) {
    LevelSaveHeader check(nullptr);
    EXPECT_FALSE(check.CheckBytes(c.bytes)) << c.what;
  }
  // The smallest record, a header with no board state, passes.
  LevelSaveHeader bare = Filled(nullptr);
  LevelSaveHeader check(nullptr);
  EXPECT_TRUE(check.CheckBytes(Write(bare)));
}

}  // namespace
