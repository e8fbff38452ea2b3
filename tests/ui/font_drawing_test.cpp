// Font drawing: where each glyph of a line goes and which part of the glyph image it takes, the
// nine alignments, width limits, line blocks and word wrapping. Draws are recorded by a sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/transform2d.h"
#include "engine/ui/font.h"
#include "tests/ui/font_test_support.h"

namespace {

using font_test::GlyphDraw;
using font_test::LoadDescription;
using font_test::RecordingSink;

class FontDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(digits_.LoadFromResource(font_test::kDigitsImage, font_test::kDigitsText, nullptr));
    digits_.SetGlyphSink(&sink_);
  }

  std::vector<float> Xs() const {
    std::vector<float> xs;
    for (const GlyphDraw& d : sink_.draws) xs.push_back(d.X());
    return xs;
  }
  std::vector<float> Ys() const {
    std::vector<float> ys;
    for (const GlyphDraw& d : sink_.draws) ys.push_back(d.Y());
    return ys;
  }

  Font digits_;
  RecordingSink sink_;
};

TEST_F(FontDrawingTest, GlyphSourceRectanglesAndPens) {
  EXPECT_EQ(digits_.Draw(nullptr, nullptr, 5, "7.v", -1, 200), 3);
  ASSERT_EQ(sink_.draws.size(), 3u);
  // '7' is the twelfth glyph of row 0; the trim of 1 is taken off the right.
  const Rect seven = sink_.draws[0].src;
  EXPECT_EQ(seven.left, 65);
  EXPECT_EQ(seven.top, 0);
  EXPECT_EQ(seven.right, 72);
  EXPECT_EQ(seven.bottom, 11);
  const Rect v = sink_.draws[2].src;  // row 1
  EXPECT_EQ(v.left, 0);
  EXPECT_EQ(v.top, 11);
  EXPECT_EQ(v.right, 6);
  EXPECT_EQ(v.bottom, 22);
  EXPECT_EQ(Xs(), (std::vector<float>{0, 7, 10}));  // kerned advance of 7 is 7
  for (const GlyphDraw& d : sink_.draws) {
    EXPECT_EQ(d.imageId, 55);
    EXPECT_EQ(d.alpha, 200);
  }
}

TEST_F(FontDrawingTest, BlanksTabsAndUnknownCharactersAreNotDrawn) {
  const int positions[] = {40};
  const int kinds[] = {Font::kTabLeft};
  digits_.SetTabStops(positions, kinds, 1);
  EXPECT_EQ(digits_.Draw(nullptr, nullptr, 5, "1 a\t1", -1, 255), 5);
  EXPECT_EQ(Xs(), (std::vector<float>{0, 40}));
}

// "17" is 13 wide; with the centring correction of 18 centred text starts at -((13 - 18) / 2).
TEST_F(FontDrawingTest, AlignmentsPlaceTheFirstGlyph) {
  struct Case {
    int align;
    float x, y;
  } cases[] = {
      {0, 2, -5},  {1, 0, -5},  {2, -13, -5},   // vertically centred: -(11 / 2)
      {3, 2, 0},   {5, 0, 0},   {6, -13, 0},    // top
      {4, 2, -11}, {7, 0, -11}, {8, -13, -11},  // bottom
      {9, 0, 0},   {-1, 0, 0},                  // no such alignment
  };
  for (const Case& c : cases) {
    sink_.draws.clear();
    digits_.Draw(nullptr, nullptr, c.align, "17", -1, 255);
    ASSERT_EQ(sink_.draws.size(), 2u) << c.align;
    EXPECT_EQ(sink_.draws[0].X(), c.x) << c.align;
    EXPECT_EQ(sink_.draws[0].Y(), c.y) << c.align;
  }
}

TEST_F(FontDrawingTest, PlacementAppliesBeforeTheCallersMatrix) {
  Transform2D matrix;
  matrix.Scale(2, 2);
  matrix.Translate(100, 50);
  digits_.Draw(nullptr, &matrix, 5, "11", -1, 255);
  ASSERT_EQ(sink_.draws.size(), 2u);
  EXPECT_EQ(sink_.draws[1].X(), 110);  // pen 5, scaled, then moved
  EXPECT_EQ(sink_.draws[1].matrix.m[0], 2);

  sink_.draws.clear();
  digits_.DrawAt(nullptr, 780, 580, 8, "v.1.0.0.7", -1, 255);
  ASSERT_EQ(sink_.draws.size(), 9u);
  EXPECT_EQ(sink_.draws[0].X(), 780 - 44);
  EXPECT_EQ(sink_.draws[8].X(), 780 - 8);
  EXPECT_EQ(sink_.draws[0].Y(), 580 - 11);
}

TEST_F(FontDrawingTest, WidthLimitStopsAtTheFirstGlyphThatDoesNotFit) {
  EXPECT_EQ(digits_.Draw(nullptr, nullptr, 5, "1111", 15, 255), 3);
  EXPECT_EQ(sink_.draws.size(), 3u);
  sink_.draws.clear();
  // Blanks are not held back by the limit; only the next glyph is.
  EXPECT_EQ(digits_.Draw(nullptr, nullptr, 5, "1   1", 12, 255), 4);
  EXPECT_EQ(sink_.draws.size(), 1u);
}

TEST_F(FontDrawingTest, LongAndEmptyTexts) {
  // Too long to measure, so it starts at 0 whatever the alignment; 2001 glyphs are drawn.
  EXPECT_EQ(digits_.Draw(nullptr, nullptr, 2, std::string(2500, '1').c_str(), -1, 255), 2001);
  ASSERT_EQ(sink_.draws.size(), 2001u);
  EXPECT_EQ(sink_.draws[0].X(), 0);
  sink_.draws.clear();
  EXPECT_EQ(digits_.Draw(nullptr, nullptr, 5, "", -1, 255), 0);
  EXPECT_EQ(digits_.Draw(nullptr, nullptr, 5, nullptr, -1, 255), 0);
  EXPECT_TRUE(sink_.draws.empty());
}

TEST_F(FontDrawingTest, LinesAreTrimmedAndPlacedAsOneBlock) {
  // Two lines 20 apart, vertically centred: the block counts (11 + 20) / 2 + 19 * 2 = 53.
  digits_.DrawLines(nullptr, nullptr, 1, "  1 \n\t44", 20, 255);
  ASSERT_EQ(sink_.draws.size(), 3u);
  EXPECT_EQ(Xs(), (std::vector<float>{0, 0, 8}));
  EXPECT_EQ(Ys(), (std::vector<float>{-26, -6, -6}));

  sink_.draws.clear();
  digits_.DrawLinesAt(nullptr, 100, 10, 6, "1\n\n44", 15, 255);  // top, right-aligned
  ASSERT_EQ(sink_.draws.size(), 3u);
  EXPECT_EQ(Xs(), (std::vector<float>{95, 84, 92}));
  EXPECT_EQ(Ys(), (std::vector<float>{10, 40, 40}));

  sink_.draws.clear();
  digits_.DrawLines(nullptr, nullptr, 7, "1", 15, 255);  // one line: bottom at -a
  ASSERT_EQ(sink_.draws.size(), 1u);
  EXPECT_EQ(sink_.draws[0].Y(), -11);
}

// A font whose every letter is 10 wide and whose blank is 5: words measure by their letters.
class WrappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string description = "H:12,0,0,5,1,0\nS:0x21";
    for (int code = 0x21; code < 0x7f; ++code) description += ",10";
    LoadDescription(&font_, description);
    font_.SetGlyphSink(&sink_);
  }

  // The first glyph's y of each drawn line, and the number of glyphs on it.
  std::vector<std::pair<float, int>> Lines() const {
    std::vector<std::pair<float, int>> lines;
    for (const GlyphDraw& d : sink_.draws) {
      if (lines.empty() || lines.back().first != d.Y()) lines.push_back({d.Y(), 0});
      ++lines.back().second;
    }
    return lines;
  }

  int Wrap(const char* text, int maxWidth, int maxHeight, bool measureOnly = false) {
    sink_.draws.clear();
    return font_.DrawWrapped(nullptr, nullptr, 5, text, 20, maxWidth, maxHeight, measureOnly, 255,
                             0);
  }

  Font font_;
  RecordingSink sink_;
};

TEST_F(WrappingTest, BreaksBeforeTheWordThatDoesNotFit) {
  // "aaa bbb" is 65 wide, "bbb cc" 55: two lines, the first word alone.
  EXPECT_EQ(Wrap("aaa bbb cc", 60, 100), 2);
  EXPECT_EQ(Lines(), (std::vector<std::pair<float, int>>{{0, 3}, {20, 5}}));
  EXPECT_EQ(Wrap("aaa bbb cc", 60, 100, true), 2);
  EXPECT_TRUE(sink_.draws.empty());
}

TEST_F(WrappingTest, TrailingBlanksAndPunctuation) {
  struct Case {
    const char* text;
    int maxWidth;
    std::vector<std::pair<float, int>> lines;
  } cases[] = {
      // The blank after a word does not count against the width.
      {"aaa bb", 60, {{0, 5}}},
      {"aaaaaa bb", 60, {{0, 6}, {20, 2}}},
      // Punctuation ends a word, so a line may break after it without a blank.
      {"aaa,bbb,cc", 80, {{0, 8}, {20, 2}}},
      // A word wider than the width stays on its line, drawn only as far as the width allows.
      {"aaaaaaaaaa b", 30, {{0, 3}, {20, 1}}},
      // Blanks at the line ends are trimmed away.
      {"  aa   bbbbbb  ", 60, {{0, 2}, {20, 6}}},
      {"", 60, {}},
      {"     ", 60, {}},
  };
  for (const Case& c : cases) {
    Wrap(c.text, c.maxWidth, 1000);
    EXPECT_EQ(Lines(), c.lines) << '"' << c.text << '"';
  }
}

TEST_F(WrappingTest, MaxHeightIsTheLastLineOffset) {
  EXPECT_EQ(Wrap("aa bb cc dd", 20, 40), 3);  // offsets 0, 20, 40
  EXPECT_EQ(Lines(), (std::vector<std::pair<float, int>>{{0, 2}, {20, 2}, {40, 2}}));
  EXPECT_EQ(Wrap("aa bb cc dd", 20, 39), 2);
  EXPECT_EQ(Wrap("aa bb cc dd", 20, 39, true), 2);
  EXPECT_EQ(Wrap("aa bb", 20, -1), 0);
}

}  // namespace
