/*
 * Packs resource archives, opens them with a ResourceManager and compares the directory and the
 * bytes read back. ArchiveTest works in a temporary program folder where loose files can lie
 * beside Resources.qwr, and Read turns one lookup into a ReadResult that owns its bytes.
 * RawArchive writes the format by hand, so that offsets and lengths can be wrong, and the
 * MalformedArchive cases list the records that must survive opening. Other tests call the
 * scrambling, the writer and the path check directly. Paths are built from the folder's root,
 * which must also be the current data root.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/archive_format.h"
#include "engine/data/archive_writer.h"
#include "engine/data/resource_manager.h"
#include "tests/data/temp_folder.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Holds copies, so a result stays valid after the manager's buffer is freed.
struct ReadResult {
  bool found = false;
  std::string bytes;
  bool terminated = false;  // two zero bytes follow the data
};

ReadResult Read(const ResourceManager& manager, const std::string& path) {
  ReadResult result;
  // Starts at a nonzero value so that a failed read which left the size untouched would be noticed
  // by the check for 0.
  unsigned size = 12345;
  // The caller owns the returned array, and the unique_ptr releases it with delete[].
  std::unique_ptr<uint8_t[]> buffer(manager.ReadFile(path.c_str(), &size));
  result.found = buffer != nullptr;
  if (buffer == nullptr) {
    EXPECT_EQ(size, 0u);
    return result;
  }
  // The length is given explicitly, so zero bytes inside binary content are kept.
  result.bytes.assign(reinterpret_cast<const char*>(buffer.get()), size);
  // The size leaves out the two terminating bytes, so the buffer must hold at least size + 2
  // bytes.
  result.terminated = buffer[size] == 0 && buffer[size + 1] == 0;
  return result;
}

class ArchiveTest : public ::testing::Test {
 protected:
  // Packs the files into Resources.qwr in the program folder and opens it.
  bool Pack(const std::vector<ArchiveInput>& files) {
    std::vector<uint8_t> archive;
    std::string error;
    // A failed build is recorded but does not stop the helper; callers wrap Pack in ASSERT_TRUE to
    // stop when opening fails.
    EXPECT_TRUE(BuildArchive(files, &archive, &error)) << error;
    folder_.WriteBytes("Resources.qwr", archive);
    return OpenArchive();
  }
  bool OpenArchive() { return manager_.OpenArchive((folder_.Root() + "Resources.qwr").c_str()); }
  std::string Path(const std::string& relative) const { return folder_.Root() + relative; }

  TempFolder folder_{".txt"};  // a marker in the folder above must not matter
  ResourceManager manager_{nullptr, nullptr};
};

TEST_F(ArchiveTest, NoArchiveReadsLooseFilesWithoutRegardToCase) {
  folder_.Write("Data/Menus/Main.XML", "<Layer/>");
  // Without an archive opening reports false, yet the manager must still serve loose files.
  EXPECT_FALSE(OpenArchive());
  ReadResult r = Read(manager_, Path("DATA\\menus\\main.xml"));
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.bytes, "<Layer/>");
  EXPECT_TRUE(r.terminated);
  EXPECT_FALSE(Read(manager_, Path("Data\\Missing.xml")).found);
}

TEST_F(ArchiveTest, ArchiveEntryBeatsLooseFileAndLooseFillsTheRest) {
  folder_.Write("Data/Menu.xml", "loose menu");
  folder_.Write("Data/Only.xml", "only loose");
  ASSERT_TRUE(Pack({{"Data\\Menu.xml", Bytes("packed menu")}}));
  // The path differs in case from the packed name, and the packed copy still has to win.
  EXPECT_EQ(Read(manager_, Path("Data\\menu.xml")).bytes, "packed menu");
  EXPECT_EQ(Read(manager_, Path("Data\\Only.xml")).bytes, "only loose");
}

TEST_F(ArchiveTest, TextEntriesUnscrambleByTheCaseSensitiveExtension) {
  const std::string text = "<Layer><Image Src=\"a.png\"/></Layer>";
  // The content contains ".xml" but the name does not, so this entry shows that the path decides
  // about scrambling, not the bytes.
  const std::string png = "\x89PNG\r\n\x1a\n.xml inside";
  ASSERT_TRUE(Pack(
      {{"Data\\a.xml", Bytes(text)}, {"Data\\b.txt", Bytes("plain")}, {"Img\\a.png", Bytes(png)}}));
  EXPECT_EQ(Read(manager_, Path("Data\\a.xml")).bytes, text);
  EXPECT_EQ(Read(manager_, Path("Data\\b.txt")).bytes, "plain");
  EXPECT_EQ(Read(manager_, Path("Img\\a.png")).bytes, png);
  // The lookup ignores case and finds a.xml, but the test for a text extension does not, so the
  // bytes come back as they are stored, still scrambled.
  std::string still = Read(manager_, Path("Data\\a.XML")).bytes;
  ASSERT_EQ(still.size(), text.size());
  EXPECT_NE(still, text);
  // Scrambling is an XOR, so applying it a second time restores the text.
  ScrambleArchiveBytes(reinterpret_cast<uint8_t*>(still.data()), still.size());
  EXPECT_EQ(still, text);
}

TEST(ArchiveScramble, EvenAndOddPositionsOfEveryLength) {
  // Length 0 must be accepted, and both odd and even lengths are covered, so an implementation
  // that handles several bytes at a time has its leftovers checked too.
  for (size_t length = 0; length <= 19; ++length) {
    std::vector<uint8_t> bytes(length);
    // Gives neighbouring positions different values; the cast wraps, so i = 7 gives 264 - 256 = 8.
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 5);
    std::vector<uint8_t> scrambled = bytes;
    ScrambleArchiveBytes(scrambled.data(), scrambled.size());
    for (size_t i = 0; i < length; ++i) {
      uint8_t key = (i & 1) == 0 ? kArchiveScrambleEven : kArchiveScrambleOdd;
      ASSERT_EQ(scrambled[i], bytes[i] ^ key) << "length " << length << ", byte " << i;
    }
  }
}

TEST_F(ArchiveTest, EmptyEntryGivesTwoZeroBytes) {
  // The second entry gives the archive some data, so a read that took more than the empty entry
  // would return "x".
  ASSERT_TRUE(Pack({{"Data\\empty.xml", {}}, {"Data\\next.xml", Bytes("x")}}));
  // An empty entry is found and gets a real buffer, unlike a missing one, which gives null.
  ReadResult r = Read(manager_, Path("Data\\empty.xml"));
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.bytes, "");
  EXPECT_TRUE(r.terminated);
}

TEST_F(ArchiveTest, LaterRecordOfTheSameNameWins) {
  // The two names differ only in case and so share one key; the directory keeps one record, the
  // later one.
  ASSERT_TRUE(Pack({{"Data\\Same.png", Bytes("first")}, {"data\\same.png", Bytes("second")}}));
  EXPECT_EQ(manager_.GetArchiveDirectory().size(), 1u);
  EXPECT_EQ(Read(manager_, Path("Data\\Same.png")).bytes, "second");
}

TEST_F(ArchiveTest, UnreadableEntryGivesNullDespiteALooseFile) {
  folder_.Write("Data/Big.png", "loose");
  ASSERT_TRUE(Pack({{"Data\\Big.png", std::vector<uint8_t>(5000, 7)}}));
  // The directory was read when the archive was opened, so the entry is still known, but its 5000
  // bytes are now cut off. The read must fail rather than fall back to the loose file.
  std::filesystem::resize_file(folder_.Path() / "Resources.qwr", 100);
  EXPECT_FALSE(Read(manager_, Path("Data\\Big.png")).found);
}

TEST_F(ArchiveTest, PathsOutsideTheProgramFolderAreRefused) {
  folder_.Write("Data/a.png", "inside");
  // This file really exists, so a null result below comes from the refusal and not from a missing
  // file.
  std::filesystem::path outside = folder_.Path().parent_path() / "cl_outside_test.png";
  { std::ofstream(outside) << "outside"; }
  // The dots are resolved in the text of the path: Img is left again before Data is entered, so no
  // Img folder has to exist.
  EXPECT_EQ(Read(manager_, Path("Img\\..\\Data\\.\\a.png")).bytes, "inside");
  EXPECT_FALSE(Read(manager_, Path("..\\cl_outside_test.png")).found);
  EXPECT_FALSE(Read(manager_, Path("Data\\..\\..\\cl_outside_test.png")).found);
  EXPECT_FALSE(Read(manager_, outside.string()).found);
  EXPECT_FALSE(Read(manager_, Path("C:\\a.png")).found);
  // It lies above the temporary folder, so it is removed by hand.
  std::filesystem::remove(outside);
}

TEST_F(ArchiveTest, PackedFolderReadsBackByteForByte) {
  TempFolder source;  // also resets the data root; the program folder is set again below
  source.Write("Data/Global.xml", "<Layer><String ID=\"A\" Display=\"x\"/></Layer>");
  source.Write("Data/Scenes/Hall_Layer.xml", "<Layer/>");
  // The explicit length 6 keeps the zero byte, which would otherwise end the string after two
  // bytes.
  source.Write("Img/Door.jpg", std::string("\xff\xd8\x00\x01\xa7\xb6", 6));
  source.Write("Fonts/big.txt", "H:10\nS:4\n");
  std::string error;
  ASSERT_TRUE(
      PackFolder(source.Path().string(), (folder_.Path() / "Resources.qwr").string(), &error))
      << error;
  // Reads are resolved against the data root, so without this the paths below folder_ would count
  // as outside it.
  SetDataRoot(folder_.Root().c_str());
  ASSERT_TRUE(OpenArchive());
  EXPECT_EQ(manager_.GetArchiveDirectory().size(), 4u);
  // Directory keys are upper case, use backslashes and start with one.
  EXPECT_EQ(manager_.GetArchiveDirectory().count("\\DATA\\SCENES\\HALL_LAYER.XML"), 1u);
  EXPECT_EQ(Read(manager_, Path("Data\\Global.xml")).bytes,
            "<Layer><String ID=\"A\" Display=\"x\"/></Layer>");
  EXPECT_EQ(Read(manager_, Path("Img/Door.jpg")).bytes, std::string("\xff\xd8\x00\x01\xa7\xb6", 6));
  EXPECT_EQ(Read(manager_, Path("Fonts\\big.txt")).bytes, "H:10\nS:4\n");
}

TEST(ArchiveWriter, RefusesNamesThatWouldScrambleToTheTerminator) {
  std::vector<uint8_t> out;
  std::string error;
  // Position 0 of the stored name is its backslash, so the byte at position 2 is the name's
  // second character and takes the even constant.
  std::string bad = std::string("a") + static_cast<char>(kArchiveScrambleEven);
  // A byte XORed with its own constant gives 0, which would end the stored name too early.
  EXPECT_FALSE(BuildArchive({{bad, Bytes("x")}}, &out, &error));
  // A name of 300 characters is refused for its length.
  EXPECT_FALSE(BuildArchive({{std::string(300, 'n'), Bytes("x")}}, &out, &error));
  EXPECT_TRUE(BuildArchive({{"fine.png", Bytes("x")}}, &out, &error));
}

// Hand-made archives: the directory offset, then records of a name, a 0 byte and an offset.
struct RawRecord {
  // Includes the leading backslash, because RawArchive stores the name as given.
  std::string name;
  uint32_t offset;
};

// The directory offset is written as passed, not computed, so a case can make it disagree with the
// real layout. The cut removes that many bytes from the end and must not exceed the archive's
// size.
std::vector<uint8_t> RawArchive(uint32_t directoryOffset, size_t dataBytes,
                                const std::vector<RawRecord>& records, size_t cut = 0) {
  std::vector<uint8_t> out;
  // Offsets are stored with the low byte first.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(directoryOffset >> (8 * i)));
  // Data starts at file offset 4, after the offset word, so offset 4 holds 'a' and offset 6 holds
  // 'c'.
  for (size_t i = 0; i < dataBytes; ++i) out.push_back(static_cast<uint8_t>('a' + i % 26));
  for (const RawRecord& r : records) {
    std::vector<uint8_t> name(r.name.begin(), r.name.end());
    // Each name is scrambled from its own position 0; the 0 byte after it stays plain, since it
    // marks the end.
    ScrambleArchiveBytes(name.data(), name.size());
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(r.offset >> (8 * i)));
  }
  out.resize(out.size() - cut);
  return out;
}

struct MalformedCase {
  const char* label;
  std::vector<uint8_t> archive;
  bool opens;
  std::vector<std::pair<std::string, std::string>> entries;  // key and content expected
};

class MalformedArchive : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedArchive, OpensWithOnlyTheSoundRecords) {
  const MalformedCase& c = GetParam();
  TempFolder folder;
  folder.WriteBytes("Resources.qwr", c.archive);
  ResourceManager manager(nullptr, nullptr);
  EXPECT_EQ(manager.OpenArchive((folder.Root() + "Resources.qwr").c_str()), c.opens);
  // Checked after a failed opening too, which must leave the directory empty.
  ASSERT_EQ(manager.GetArchiveDirectory().size(), c.entries.size());
  for (const auto& [key, content] : c.entries) {
    ASSERT_EQ(manager.GetArchiveDirectory().count(key), 1u) << key;
    // The root already ends in a separator, so the key's leading backslash is dropped.
    ReadResult r = Read(manager, folder.Root() + key.substr(1));
    EXPECT_EQ(r.bytes, content) << key;
  }
}

// With its backslash the name has 262 characters; its record is dropped while the one after it is
// kept.
const std::string kLongName = "\\" + std::string(261, 'L');

// With 6 data bytes, offsets 4 to 9 hold "abcdef" and the directory starts at 10. An entry ends
// where the next record's data begins, and the last one ends at the directory, so A at 4 and B at
// 6 give "ab" and "cdef". When B's offset is cut short, B is dropped and A runs to the directory:
// "abcdef". When B lies at 12, past the directory, B is dropped and so is A, whose end it would
// have set.
INSTANTIATE_TEST_SUITE_P(
    Edges, MalformedArchive,
    ::testing::Values(
        MalformedCase{"empty_directory", RawArchive(4, 0, {}), true, {}},
        MalformedCase{"shorter_than_offset", {4, 0, 0}, false, {}},
        MalformedCase{"offset_below_four", RawArchive(2, 0, {{"\\A", 4}}), false, {}},
        MalformedCase{"offset_past_end", RawArchive(4000, 4, {{"\\A", 4}}), false, {}},
        MalformedCase{"two_good_records",
                      RawArchive(10, 6, {{"\\A", 4}, {"\\B", 6}}),
                      true,
                      {{"\\A", "ab"}, {"\\B", "cdef"}}},
        // B's offset lies before A's: A would get a wrapped size and is dropped.
        MalformedCase{"descending_offsets",
                      RawArchive(10, 6, {{"\\A", 8}, {"\\B", 6}}),
                      true,
                      {{"\\B", "cdef"}}},
        MalformedCase{
            "data_past_directory", RawArchive(10, 6, {{"\\A", 4}, {"\\B", 12}}), true, {}},
        MalformedCase{"data_in_offset_word",
                      RawArchive(10, 6, {{"\\A", 1}, {"\\B", 6}}),
                      true,
                      {{"\\B", "cdef"}}},
        MalformedCase{"last_record_cut",
                      RawArchive(10, 6, {{"\\A", 4}, {"\\B", 6}}, 2),
                      true,
                      {{"\\A", "abcdef"}}},
        MalformedCase{"name_too_long",
                      RawArchive(10, 6, {{kLongName, 4}, {"\\B", 6}}),
                      true,
                      {{"\\B", "cdef"}}},
        MalformedCase{"empty_name_skipped",
                      RawArchive(10, 6, {{"", 4}, {"\\b", 6}}),
                      true,
                      {{"\\B", "cdef"}}}),
    [](const auto& info) { return std::string(info.param.label); });

// The extension is searched for anywhere in the path, which is why "x.inc.png" counts as text;
// null and an empty path do not.
TEST(ArchiveFormat, ScrambledTextPathIsAnExactSearch) {
  struct Case {
    const char* path;
    bool scrambled;
  } cases[] = {{"Data\\a.xml", true}, {"Data\\a.XML", false}, {"a.txt", true},
               {"x.inc.png", true},   {"Img\\a.png", false},  {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsScrambledTextPath(c.path), c.scrambled) << c.path;
  EXPECT_FALSE(IsScrambledTextPath(nullptr));
}

}  // namespace
