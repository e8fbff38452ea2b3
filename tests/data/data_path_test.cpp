#include "engine/data/data_path.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/archive_format.h"

namespace {

TEST(MakeRelativeDataPath, SplitsBelowTheRootAndRefusesWhatLeavesIt) {
  SetDataRoot("/game/");
  struct Case {
    const char* path;
    bool ok;
    const char* relative;
  } cases[] = {
      {"/game/Data\\Img\\a.png", true, "Data\\Img\\a.png"},
      {"/game/data/img/Mixed_Case-1.PNG", true, "data\\img\\Mixed_Case-1.PNG"},
      {"\\game\\Data/Img/a.png", true, "Data\\Img\\a.png"},  // either separator, root too
      {"/game/Data//Img\\.\\a.png", true, "Data\\Img\\a.png"},
      {"/game/Data\\Img\\..\\b.png", true, "Data\\b.png"},
      {"/game/a\\b\\..\\..\\c", true, "c"},
      {"/game/a\\..\\", true, ""},
      {"/game/", true, ""},
      {"/game/Data\\..\\..\\b.png", false, ""},  // above the program folder
      {"/game/..\\b", false, ""},
      {"/game/Data\\C:\\b.png", false, ""},  // a drive inside the path
      {"/game/Data\\x\\a.png:stream", false, ""},
      {"/other/Data\\a.png", false, ""},
      {"/gam", false, ""},
  };
  for (const Case& c : cases) {
    std::string relative = "left over";
    EXPECT_EQ(MakeRelativeDataPath(c.path, &relative), c.ok) << c.path;
    EXPECT_EQ(relative, c.relative) << c.path;
    // The one-pass key is the archive's key of the same relative path, and no key where the
    // path is refused or names the folder itself.
    std::string key = "left over";
    const bool keyed = c.ok && c.relative[0] != '\0';
    EXPECT_EQ(MakeDataKey(c.path, &key), keyed) << c.path;
    EXPECT_EQ(key, keyed ? ArchiveKey(c.relative) : "") << c.path;
  }
  std::string relative = "left over";
  EXPECT_FALSE(MakeRelativeDataPath(nullptr, &relative));
  EXPECT_EQ(relative, "");
  std::string key = "left over";
  EXPECT_FALSE(MakeDataKey(nullptr, &key));
  EXPECT_EQ(key, "");
  SetDataRoot("");
}

}  // namespace
