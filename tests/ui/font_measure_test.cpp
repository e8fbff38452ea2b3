// Font descriptions and measuring: widths, kerning, tab stops, fitting and the description's
// limits, with the digits font compiled into the executable and small made-up fonts.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/font.h"
#include "tests/ui/font_test_support.h"

namespace {

using font_test::LoadDescription;

class DigitsFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(font_.LoadFromResource(font_test::kDigitsImage, font_test::kDigitsText, nullptr));
  }
  Font font_;
};

TEST_F(DigitsFontTest, HeaderValues) {
  EXPECT_EQ(font_.GetImageId(), 55);
  EXPECT_EQ(font_.GetHeight(), 11);
  EXPECT_EQ(font_.GetCentringCorrection(), 18);
  EXPECT_EQ(font_.GetLetterSpacing(), 0);
  EXPECT_EQ(font_.GetSpaceWidth(), 10);
  EXPECT_EQ(font_.GetGlyphTrim(), 1);
  ASSERT_NE(font_.GetGlyphTable(), nullptr);
  EXPECT_EQ(font_.GetGlyphTable()->GetRangeCount(), 2);
}

TEST_F(DigitsFontTest, TextWidths) {
  struct Case {
    const char* text;
    char stop;
    int width;
  } cases[] = {
      {"1.5", 0, 5 + 3 + 8},  // no pair applies
      {"7.", 0, 8 - 1 + 3},   // the pair (7, .) is -1
      {"v.1.0.0.7", 0, 7 + 2 + 5 + 3 + 7 + 3 + 7 + 2 + 8},
      {"7 4", 0, 8 + (10 - 2) + 8},  // the pair (7, 4) acts across the blank
      {"7  4", 0, 8 + 10 + 10 + 8},  // but not across two
      {" 7", 0, 10 + 8},             // a leading blank has no character before it
      {"1a5", 0, 5 + 8},             // no glyph: no room
      {"1.5", '.', 5},
      {"1.5", '5', 5 + 3},
      {"", 0, 0},
      {"7\xe9", 0, 8},  // codes above 127 are looked up unsigned, found in no range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(font_.TextWidth(c.text, c.stop), c.width) << '"' << c.text << '"';
  }
  EXPECT_EQ(font_.TextWidth(nullptr), 0);
}

TEST_F(DigitsFontTest, LongTextsMeasureZero) {
  EXPECT_EQ(font_.TextWidth(std::string(2000, '1').c_str()), 2000 * 5);
  EXPECT_EQ(font_.TextWidth(std::string(2001, '1').c_str()), 0);
  EXPECT_EQ(font_.TextWidth(std::string(2500, '1').c_str()), 0);
  // Only what lies before the stop counts.
  EXPECT_EQ(font_.TextWidth((std::string(10, '1') + "." + std::string(2500, '1')).c_str(), '.'),
            50);
}

TEST_F(DigitsFontTest, MultiLineSizes) {
  EXPECT_EQ(font_.MultiLineHeight("1\n2\n3", 20), 51);
  EXPECT_EQ(font_.MultiLineHeight("", 20), 11);
  EXPECT_EQ(font_.MultiLineHeight("\n", 20), 31);
  // Lines are trimmed before they are measured; the widest counts.
  EXPECT_EQ(font_.MultiLineWidth("1\n   44   \n7."), 16);
  EXPECT_EQ(font_.MultiLineWidth("1.5"), 16);
}

TEST_F(DigitsFontTest, FitCountAndAdvances) {
  EXPECT_EQ(font_.FitCount("1111", 15), 3);
  EXPECT_EQ(font_.FitCount("1111", 14), 2);
  EXPECT_EQ(font_.FitCount("", 100), 0);
  EXPECT_EQ(font_.FitCount("7.", 7), 1);  // the kerned advance of 7 is 7
  EXPECT_EQ(font_.FitCount(std::string(3000, 'a').c_str(), 10), 2001);  // no glyphs, no room

  int length = -1;
  const int* advances = font_.GetAdvances("7. 4v", &length);
  ASSERT_NE(advances, nullptr);
  ASSERT_EQ(length, 5);
  EXPECT_EQ(advances[0], 7);
  EXPECT_EQ(advances[1], 3);
  EXPECT_EQ(advances[2], 9);  // the pair (., 4) across the blank
  EXPECT_EQ(advances[3], 8);
  EXPECT_EQ(advances[4], 7);
  EXPECT_EQ(font_.GetAdvances(std::string(2001, '1').c_str(), &length), nullptr);
  EXPECT_EQ(length, 2001);
}

TEST_F(DigitsFontTest, KnownGlyphs) {
  EXPECT_TRUE(font_.HasGlyph('7'));
  EXPECT_TRUE(font_.HasGlyph(' '));
  EXPECT_TRUE(font_.HasGlyph('v'));
  EXPECT_FALSE(font_.HasGlyph('w'));
  EXPECT_FALSE(font_.HasGlyph('\t'));
  EXPECT_FALSE(font_.HasGlyph('\xb7'));
  String text("v.1 beta-2\t!");
  font_.FilterKnownGlyphs(&text);
  EXPECT_STREQ(text.CStr(), "v.1 -2");
}

// Tab stops with the digits font: "1" is 5 wide, "44" 16.
TEST_F(DigitsFontTest, TabStops) {
  const int positions[] = {100, 200, 300};
  const int kinds[] = {Font::kTabLeft, Font::kTabRight, Font::kTabCentre};
  font_.SetTabStops(positions, kinds, 3);

  EXPECT_EQ(font_.TabAdvance(40, "44"), 60);      // left stop
  EXPECT_EQ(font_.TabAdvance(100, "44"), 84);     // right stop at 200: 200 - 100 - 16
  EXPECT_EQ(font_.TabAdvance(250, "44"), 51);     // centre stop: 300 - (16 - 18) / 2 - 250
  EXPECT_EQ(font_.TabAdvance(300, "44"), 0);      // nothing beyond the pen
  EXPECT_EQ(font_.TabAdvance(150, "44\t1"), 34);  // the segment ends at the next tab
  EXPECT_EQ(font_.SegmentWidth("44\r\n1"), 16);

  // In a text the tab advances from the pen: 5 + (100 - 5) + 5 + (200 - 105 - 16) + 16.
  EXPECT_EQ(font_.TextWidth("1\t1\t44"), 200);
}

TEST_F(DigitsFontTest, TabStopKindsAndCount) {
  // An unknown kind is passed over; the right stop after it decides, for a segment 38 wide.
  const int positions[] = {50, 100};
  const int kinds[] = {7, Font::kTabRight};
  font_.SetTabStops(positions, kinds, 2);
  EXPECT_EQ(font_.TabAdvance(40, "1111117"), 100 - 40 - 38);

  int many[12], left[12] = {};
  for (int i = 0; i < 12; ++i) many[i] = 10 * (i + 1);
  font_.SetTabStops(many, left, 12);
  EXPECT_EQ(font_.GetTabStopCount(), 10);
  EXPECT_EQ(font_.TabAdvance(100, ""), 0);  // the 11th stop at 110 was not kept
  font_.SetTabStops(nullptr, nullptr, 3);
  EXPECT_EQ(font_.GetTabStopCount(), 0);
  EXPECT_EQ(font_.TextWidth("1\t1"), 10);  // without stops a tab takes no room
}

// A made-up font: line height 20, letter spacing 1, space 4, glyphs 'a' to 'c' of widths 5 to 7.
constexpr const char* kSmallFont = "H:20,0,1,4,1,0\nS:0x61,5,6,7\n";

TEST(FontDescriptionTest, LetterSpacingIsAddedBetweenGlyphs) {
  Font font;
  LoadDescription(&font, kSmallFont);
  EXPECT_EQ(font.TextWidth("a"), 5);
  EXPECT_EQ(font.TextWidth("abc"), 6 + 7 + 8 - 1);
  EXPECT_EQ(font.TextWidth("a c"), 6 + 4 + 8 - 1);
  EXPECT_EQ(font.FitCount("abc", 13), 2);  // the spacing after the last one counts
}

TEST(FontDescriptionTest, DescriptionsThatDoNotFit) {
  struct Case {
    const char* name;
    std::string description;
    const char* text;
    int width;
  } cases[] = {
      {"no header", "S:0x61,5\nK:0x61,0x61,-2\n", "aa", 0},
      {"ranges before the header", "S:0x61,5\nH:10,0,0,3,1,0\nS:0x62,6\n", "ab", 6},
      {"more ranges than announced", "H:10,0,0,3,1,0\nS:0x61,5\nS:0x62,6\n", "ab", 5},
      {"a second header", "H:10,0,0,3,2,0\nS:0x61,5\nH:10,0,9,3,2,0\nS:0x62,6\n", "ab", 11},
      {"kerning before its range", "H:10,0,0,3,1,0\nK:0x61,0x61,-2\nS:0x61,5\n", "aa", 10},
      {"kerning for no glyph", "H:10,0,0,3,1,0\nS:0x61,5\nK:0x7a,0x61,-2\n", "aa", 10},
      {"a pair without its adjustment", "H:10,0,0,3,1,0\nS:0x61,5\nK:0x61,0x61\n", "aa", 10},
      {"codes above 127", "H:10,0,0,3,1,0\nS:0xe0,4,5,6\nK:0xe0,0xe2,-2\n", "\xe9\xe0\xe2",
       0 + 2 + 6},
      {"unknown lines", "H:10,0,0,3,1,0\n# S:0x61,9\nS:0x61,5\nX:1\nS\n", "a", 5},
      {"values out of range", "H:99999999999,0,0,3,99999999999,0\nS:0x61,99999999\n", "a", 32767},
      {"a negative range count", "H:10,0,0,3,-4,0\nS:0x61,5\n", "a", 0},
  };
  for (const Case& c : cases) {
    Font font;
    LoadDescription(&font, c.description);
    EXPECT_EQ(font.TextWidth(c.text), c.width) << c.name;
  }
}

TEST(FontDescriptionTest, WidestRangeKeeps255Glyphs) {
  std::string description = "H:10,0,0,3,1,0\nS:0x01";
  for (int i = 0; i < 300; ++i) description += ",2";
  Font font;
  LoadDescription(&font, description);
  ASSERT_NE(font.GetGlyphTable(), nullptr);
  EXPECT_EQ(font.GetGlyphTable()->GetRange(0).count, 255);
  EXPECT_TRUE(font.HasGlyph('\xff'));  // 1 + 254
  EXPECT_EQ(font.TextWidth("\xff"), 2);
}

TEST(FontDescriptionTest, KerningPairsOfSeveralLines) {
  Font font;
  // Earlier lines first: the first pair for a following character counts.
  LoadDescription(&font, "H:10,0,0,3,1,0\nS:0x61,5,5,5\nK:0x61,0x62,-1\nK:0x61,0x62,-3,0x63,X2\n");
  EXPECT_EQ(font.TextWidth("ab"), 4 + 5);
  EXPECT_EQ(font.TextWidth("ac"), 5 + 2 + 5);  // "X2" is read as hexadecimal
  EXPECT_EQ(font.TextWidth("a b"), 5 + 3 - 1 + 5);
}

TEST(FontDescriptionTest, FontWithoutDescriptionMeasuresNothing) {
  Font font;
  EXPECT_FALSE(font.LoadFromResource(3, 31999, nullptr));  // no such resource
  EXPECT_FALSE(font.HasGlyphTable());
  const int positions[] = {100};
  const int kinds[] = {Font::kTabLeft};
  font.SetTabStops(positions, kinds, 1);
  EXPECT_EQ(font.TextWidth("a\tb c"), 0);
  EXPECT_EQ(font.FitCount("abc", 0), 0);
  EXPECT_EQ(font.MultiLineHeight("a\nb", 10), 10);
  EXPECT_FALSE(font.HasGlyph('a'));
  EXPECT_TRUE(font.HasGlyph(' '));

  Font missingFile;
  EXPECT_TRUE(missingFile.LoadFromArchive(4, "Data\\Fonts\\NoSuchFont.txt"));
  EXPECT_EQ(missingFile.GetImageId(), 4);
  EXPECT_EQ(missingFile.TextWidth("abc"), 0);
}

}  // namespace
