// The scene descriptions and the picture catalogue: every statement reads into its field, and
// each malformed statement is refused with its line.
#include "content/scenes/generator/scene_description.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// Gives each test a folder of its own under the temporary directory. The random suffix keeps test
// processes that run at the same time out of each other's files.
class SceneDescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() / ("cl_scenes_" + std::to_string(random()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed clean-up here instead of throwing out of
    // TearDown.
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is returned. Writing the same name again replaces the file, which the loops
  // below rely on.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = (folder_ / name).string();
    std::ofstream(path) << text;
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(SceneDescriptionTest, EveryStatementReadsIntoItsField) {
  const std::string path = Write("ABC.txt",
                                 "# a comment\n"
                                 "name The Old Mill  # trailing comment\n"
                                 "kind outdoor\n"
                                 "pattern stripes\n"
                                 "floor tiles\n"
                                 "palette sky=80B8E4 light=FFF0CC\n"
                                 "window 10 20 30 40\n"
                                 "easy Brass key, Bell\n"
                                 "medium Teapot\n"
                                 "hard Ring\n"
                                 "multi Fork and knife 3 medium\n"
                                 "decor Rock x3, Parcel\n"
                                 "coin 560 230\n"
                                 "coins 5\n"
                                 "at Brass key 100 200\n"
                                 "at Bell 300 310 44\n"
                                 "area 20 100 780 470\n"
                                 "prop Potted plant 60 350 120\n");
  SceneDescription d;
  ASSERT_TRUE(ReadDescription(path, "ABC", &d));
  EXPECT_EQ(d.code, "ABC");
  EXPECT_EQ(d.name, "The Old Mill");
  EXPECT_EQ(d.kind, "outdoor");
  EXPECT_EQ(d.pattern, "stripes");
  EXPECT_EQ(d.floor, "tiles");
  // A colour named in the palette wins over the fallback; wall is not in the file, so the fallback
  // comes back.
  EXPECT_EQ(d.Colour("sky", 0), 0x80B8E4u);
  EXPECT_EQ(d.Colour("wall", 0x123456), 0x123456u);
  // Features keep the order of the file. For prop, the words before the first number become the
  // text and the numbers become the values.
  ASSERT_EQ(d.features.size(), 2u);
  EXPECT_EQ(d.features[0].name, "window");
  EXPECT_EQ(d.features[0].values, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(d.features[1].name, "prop");
  EXPECT_EQ(d.features[1].text, "Potted plant");
  EXPECT_EQ(d.features[1].values, (std::vector<double>{60, 350, 120}));
  // The easy, medium, hard and multi statements all add to this one list in file order, with
  // difficulties 0, 1 and 2. Ring is therefore at index 3 with difficulty 2, and the multi entry
  // comes last.
  ASSERT_EQ(d.findables.size(), 5u);
  EXPECT_EQ(d.findables[1].name, "Bell");
  EXPECT_EQ(d.findables[1].difficulty, 0);
  EXPECT_EQ(d.findables[3].difficulty, 2);
  EXPECT_EQ(d.findables[4].name, "Fork and knife");
  EXPECT_EQ(d.findables[4].pieces, 3);
  EXPECT_EQ(d.findables[4].difficulty, 1);
  ASSERT_EQ(d.decor.size(), 2u);
  // "x3" is split off the name as a count; an entry without one counts as 1.
  EXPECT_EQ(d.decor[0], (std::pair<std::string, int>{"Rock", 3}));
  EXPECT_EQ(d.decor[1], (std::pair<std::string, int>{"Parcel", 1}));
  ASSERT_EQ(d.fixedCoins.size(), 1u);
  EXPECT_EQ(d.fixedCoins[0], (std::pair<double, double>{560, 230}));
  EXPECT_EQ(d.extraCoins, 5);
  // An at statement may leave out its third number, and the size is then 0.
  EXPECT_EQ(d.pinned.at("Brass key").size, 0);
  EXPECT_EQ(d.pinned.at("Bell").size, 44);
  EXPECT_EQ(d.pinned.at("Bell").y, 310);
  ASSERT_EQ(d.areas.size(), 1u);
  EXPECT_EQ(d.areas[0], (std::vector<double>{20, 100, 780, 470}));
}

TEST_F(SceneDescriptionTest, MalformedStatementsAreRefused) {
  // A valid easy line goes before each of these, so the refusal comes from the added line. Five
  // pieces are refused where the test above reads three, "tough" is no difficulty, and "coin 5"
  // lacks its second number. "area 10 10 5 5" has all four numbers and is refused for their
  // values.
  for (const char* line :
       {"multi Socks 5 hard", "multi Socks 2 tough", "multi Socks", "coin 5", "area 10 10 5 5",
        "area 1 2 3", "palette wall", "prop Rock 1 2", "at Brass key 1"}) {
    SCOPED_TRACE(line);
    SceneDescription d;
    EXPECT_FALSE(
        ReadDescription(Write("BAD.txt", std::string("easy Bell\n") + line + "\n"), "BAD", &d));
  }
  SceneDescription d;
  EXPECT_FALSE(ReadDescription((folder_ / "missing.txt").string(), "NON", &d));
}

TEST_F(SceneDescriptionTest, TheCatalogueNamesEachPictureOnce) {
  Catalogue catalogue;
  ASSERT_TRUE(
      ReadCatalogue(Write("ok.txt", "# pictures\n1F511 Brass key\n2615 Coffee cup\n"), &catalogue));
  EXPECT_EQ(catalogue.at("Brass key"), 0x1F511u);
  EXPECT_EQ(catalogue.at("Coffee cup"), 0x2615u);
  // The refused texts give one name two codes, leave out the name, and use a code that is not
  // hexadecimal.
  for (const char* text : {"1F511 Key\n1F5DD Key\n", "1F511\n", "XYZ Key\n"}) {
    SCOPED_TRACE(text);
    Catalogue refused;
    EXPECT_FALSE(ReadCatalogue(Write("bad.txt", text), &refused));
  }
}

}  // namespace
