#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/file_helpers.h"

namespace platform {
namespace {

size_t EntriesIn(const std::string& folder) {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++n;
  }
  return n;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    tmp_.Write("Data/Scenes/ABC_Layer.xml", "layer");
    tmp_.Write("Data/Fonts/font.txt", "font");
    tmp_.Write("Data/\xC9t\xE9.txt", "summer");  // accented letters in Windows-1252
    tmp_.Write("Twins/Same.txt", "mixed");
    tmp_.Write("Twins/SAME.txt", "upper");
  }
  TempFolder tmp_;
};

TEST_F(FilesTest, FindsPathsWithoutRegardToCase) {
  struct Case {
    const char* asked;
    const char* found;  // null: no such path
  };
  const Case cases[] = {
      {"Data/Scenes/ABC_Layer.xml", "Data/Scenes/ABC_Layer.xml"},
      {"data\\scenes\\abc_layer.XML", "Data/Scenes/ABC_Layer.xml"},
      {"DATA/FONTS", "Data/Fonts"},
      {"data//fonts/", "Data/Fonts"},
      {"data/scenes/../FONTS/FONT.TXT", "Data/Scenes/../Fonts/font.txt"},
      {"data/\xE9T\xC9.TXT", "Data/\xC9t\xE9.txt"},
      {"twins/Same.txt", "Twins/Same.txt"},  // the exact spelling first
      {"twins/same.txt", "Twins/SAME.txt"},  // else the first in byte order
      {"Data/missing.xml", nullptr},
      {"Data/Scenes/ABC_Layer.xml/inside", nullptr},
      {"Dat/Fonts/font.txt", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    std::string actual;
    const bool found = FindPathNoCase(tmp_.path() + "\\" + c.asked, &actual);
    ASSERT_EQ(found, c.found != nullptr);
    if (found) {
      EXPECT_EQ(actual, tmp_ / c.found);
    }
    EXPECT_EQ(FileExists(tmp_.path() + "/" + c.asked), found);
  }
  EXPECT_FALSE(FindPathNoCase("", nullptr));
}

TEST_F(FilesTest, ReadsOpensAndDeletesWithoutRegardToCase) {
  std::vector<uint8_t> data;
  ASSERT_TRUE(ReadWholeFile(tmp_ / "DATA\\FONTS\\FONT.TXT", &data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "font");
  EXPECT_FALSE(ReadWholeFile(tmp_ / "Data/Fonts", &data));  // a folder is not a file
  EXPECT_TRUE(data.empty());
  EXPECT_FALSE(ReadWholeFile(tmp_ / "Data/none.txt", &data));
  ASSERT_EQ(mkfifo((tmp_ / "Data/pipe").c_str(), 0600), 0);
  EXPECT_FALSE(ReadWholeFile(tmp_ / "data/PIPE", &data));  // refused, not waited on

  // Writing goes to the existing file, or into the existing folder, whatever the case asked.
  FILE* f = OpenFile(tmp_ / "data\\fonts\\Font.Txt", "wb");
  ASSERT_NE(f, nullptr);
  fputs("new font", f);
  fclose(f);
  EXPECT_EQ(ReadText(tmp_ / "Data/Fonts/font.txt"), "new font");
  f = OpenFile(tmp_ / "DATA\\Created.txt", "wb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_TRUE(std::filesystem::exists(tmp_ / "Data/Created.txt"));
  EXPECT_EQ(OpenFile(tmp_ / "Data/absent.txt", "rb"), nullptr);

  EXPECT_FALSE(DeleteFile(tmp_ / "Data/Fonts"));
  EXPECT_FALSE(DeleteFile(tmp_ / "Data/absent.txt"));
  EXPECT_TRUE(DeleteFile(tmp_ / "data/scenes/abc_layer.xml"));
  EXPECT_FALSE(std::filesystem::exists(tmp_ / "Data/Scenes/ABC_Layer.xml"));
}

TEST_F(FilesTest, CreatesFoldersForTheUserOnly) {
  const mode_t old_mask = umask(0);  // even a permissive umask must not open the folders up
  EXPECT_TRUE(CreateFoldersPrivate(tmp_.path() + "\\Maker\\Product"));
  umask(old_mask);
  EXPECT_EQ(ModeOf(tmp_ / "Maker"), 0700);
  EXPECT_EQ(ModeOf(tmp_ / "Maker/Product"), 0700);
  EXPECT_TRUE(CreateFolderPrivate(tmp_ / "Maker"));  // existing
  EXPECT_TRUE(CreateFoldersPrivate(tmp_ / "Maker/Product/"));
  EXPECT_FALSE(CreateFolderPrivate(tmp_ / "Data/Fonts/font.txt"));  // a file is in the way
  EXPECT_FALSE(CreateFoldersPrivate(tmp_ / "Data/Fonts/font.txt/below"));
  EXPECT_FALSE(CreateFolderPrivate(tmp_ / "no/parent"));
  EXPECT_FALSE(CreateFolderPrivate(""));
}

TEST(PathsTest, NativePathsAndUserFolders) {
  EXPECT_EQ(ToNativePath("Data\\Scenes\\a.xml"), "Data/Scenes/a.xml");
  EXPECT_EQ(ToNativePath("/already/native"), "/already/native");

  const std::string exe = GetExecutablePath();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe[0], '/');
  EXPECT_NE(exe.find("test_platform"), std::string::npos);

  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv data("XDG_DATA_HOME", "/xdg/data/");
    ScopedEnv config("XDG_CONFIG_HOME", "/xdg/config");
    EXPECT_EQ(GetUserDataHome(), "/xdg/data");
    EXPECT_EQ(GetUserConfigHome(), "/xdg/config");
  }
  {
    ScopedEnv data("XDG_DATA_HOME", "relative/data");  // ignored, as relative ones must be
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(GetUserDataHome(), "/home/player/.local/share");
    EXPECT_EQ(GetUserConfigHome(), "/home/player/.config");
  }
}

class FileReplacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    tmp_.Write("save.dat", "old");
    chmod((tmp_ / "save.dat").c_str(), 0640);
  }
  TempFolder tmp_;
};

TEST_F(FileReplacerTest, CommitReplacesAndKeepsPermissions) {
  FileReplacer replacer;
  FILE* stream = replacer.Begin(tmp_ / "SAVE.DAT");  // the existing file, whatever the case
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(replacer.Stream(), stream);
  fputs("new", stream);
  EXPECT_EQ(ReadText(tmp_ / "save.dat"), "old");  // nothing changes before the commit
  EXPECT_TRUE(replacer.Commit());
  EXPECT_EQ(replacer.Stream(), nullptr);
  EXPECT_EQ(ReadText(tmp_ / "save.dat"), "new");
  EXPECT_EQ(ModeOf(tmp_ / "save.dat"), 0640);
  EXPECT_EQ(EntriesIn(tmp_.path()), 1u);
  EXPECT_FALSE(replacer.Commit());  // nothing left to commit

  const char bytes[] = {'a', '\0', 'b'};
  EXPECT_TRUE(WriteFileAtomic(tmp_ / "fresh.bin", bytes, sizeof bytes));
  EXPECT_EQ(ReadText(tmp_ / "fresh.bin"), std::string(bytes, sizeof bytes));
  EXPECT_EQ(ModeOf(tmp_ / "fresh.bin"), 0600);
}

TEST_F(FileReplacerTest, AbandonLeavesTheOldFile) {
  {
    FileReplacer replacer;
    ASSERT_NE(replacer.Begin(tmp_ / "save.dat"), nullptr);
    fputs("explicit", replacer.Stream());
    replacer.Abandon();
    EXPECT_FALSE(replacer.Commit());
  }
  {
    FileReplacer replacer;
    ASSERT_NE(replacer.Begin(tmp_ / "save.dat"), nullptr);
    fputs("destroyed", replacer.Stream());
  }
  EXPECT_EQ(ReadText(tmp_ / "save.dat"), "old");
  EXPECT_EQ(EntriesIn(tmp_.path()), 1u);  // no temporary file left behind
}

TEST_F(FileReplacerTest, FailuresAreReportedAndKeepTheOldFile) {
  // No folder to write into.
  FileReplacer missing;
  EXPECT_EQ(missing.Begin(tmp_ / "absent/save.dat"), nullptr);
  EXPECT_FALSE(missing.Commit());
  EXPECT_FALSE(WriteFileAtomic(tmp_ / "absent/save.dat", "x", 1));

  // The target cannot be replaced by a file.
  std::filesystem::create_directory(tmp_ / "folder");
  EXPECT_FALSE(WriteFileAtomic(tmp_ / "folder", "x", 1));
  EXPECT_TRUE(std::filesystem::is_directory(tmp_ / "folder"));

  // The disk fills up while writing (a file size limit stands in for a full disk).
  const std::string big(8192, 'x');
  const bool written = WithFileSizeLimit(
      1024, [&] { return WriteFileAtomic(tmp_ / "save.dat", big.data(), big.size()); });
  EXPECT_FALSE(written);

  EXPECT_EQ(ReadText(tmp_ / "save.dat"), "old");
  EXPECT_EQ(EntriesIn(tmp_.path()), 2u);  // save.dat and the folder; no temporary files
}

}  // namespace
TEST_F(FileReplacerTest, AStartRemovesOnlyTheTemporaryFilesOfInterruptedReplacements) {
  // What a kill during a save leaves: the replacement's temporary file beside the good one.
  tmp_.Write(".save.dat.Ab3xY9", "half");
  tmp_.Write(".list.usr.000000", "");
  // Not such files: other letters, another length, hidden files, a folder, a link.
  tmp_.Write(".save.dat.Ab3x-9", "x");
  tmp_.Write(".save.dat.Ab3xY", "x");
  tmp_.Write(".profile", "x");
  tmp_.Write("save.dat.Ab3xY9", "x");
  std::filesystem::create_directory(tmp_ / ".folder.ABCDEF");
  std::filesystem::create_symlink(tmp_ / "save.dat", tmp_ / ".link.ABCDEF");
  EXPECT_EQ(RemoveStaleReplacements(tmp_.path()), 2);
  EXPECT_FALSE(std::filesystem::exists(tmp_ / ".save.dat.Ab3xY9"));
  EXPECT_FALSE(std::filesystem::exists(tmp_ / ".list.usr.000000"));
  EXPECT_EQ(ReadText(tmp_ / "save.dat"), "old");
  EXPECT_EQ(EntriesIn(tmp_.path()), 7u);
  EXPECT_EQ(RemoveStaleReplacements(tmp_ / "absent"), 0);
}

}  // namespace platform
