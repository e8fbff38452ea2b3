#include "engine/data/data_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MakeRelativeDataPath, SplitsBelowTheRootAndRefusesWhatLeavesIt) {
  SetDataRoot("/game/");
  struct Case {
    const char* path;
    bool ok;
    const char* relative;
  } cases[] = {
      {"/game/Data\\Img\\a.png", true, "Data\\Img\\a.png"},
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
  }
  std::string relative = "left over";
  EXPECT_FALSE(MakeRelativeDataPath(nullptr, &relative));
  EXPECT_EQ(relative, "");
  SetDataRoot("");
}

}  // namespace
