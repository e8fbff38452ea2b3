/*
 * Loads small XML layouts, measures and paints them on a layer, and checks the glyph draws that
 * come out. Each test hands a layout body to Paint, which wraps it, runs load, measure and paint
 * in that order, and leaves the result in the shared recorder and layout_. Tests then read
 * positions and alpha from the recorded draws, or transforms and sizes from the layout's paint
 * list. Since every Paint call replaces both, values from one call must be copied before the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/layer.h"
#include "engine/ui/layout_builder.h"
#include "tests/ui/layout_ui_fixture.h"

namespace {

class LayoutPaint : public LayoutUiFixture {
 protected:
  // Loads the layout, measures and paints it once, and returns the glyphs drawn.
  const std::vector<GlyphDraw>& Paint(const std::string& body) {
    // A new name for each call keeps a second layout in the same test apart from the first.
    layout_ = Load("Paint" + std::to_string(++count_) + ".xml",
                   "<?xml version=\"1.0\"?><Layer>" + body + "</Layer>");
    EXPECT_NE(layout_, nullptr);
    recorder_.draws.clear();
    // The expectation above does not end the function, so a layout that failed to load has to be
    // skipped here; the result is then an empty list.
    if (layout_ != nullptr) {
      MeasureLayout(layout_, &layer_);
      PaintLayout(*layout_, &layer_);
    }
    return recorder_.draws;
  }
  // Glyphs of one line share their vertical offset, m[5], so the number of distinct values is the
  // number of lines. This holds for unrotated text as used here.
  std::set<float> LineYs() const {
    std::set<float> ys;
    for (const GlyphDraw& d : recorder_.draws) ys.insert(d.matrix.m[5]);
    return ys;
  }

  Layer layer_;
  LayerLayout* layout_ = nullptr;
  int count_ = 0;
};

// Group and item alpha multiply, so 128 inside 128 gives 64, half of a half.
TEST_F(LayoutPaint, GroupAlphaAndVisibilityApplyToTheirItems) {
  const auto& draws = Paint(
      R"(<Group Alpha="128"><Text FontID="FONT_A" Display="ab" x="0" y="0" Alpha="128"/></Group>
         <Group Visible="false"><Text FontID="FONT_A" Display="hidden" x="0" y="0"/></Group>
         <Text FontID="FONT_A" Display="" x="0" y="0"/>
         <Text FontID="FONT_A" Display="lost" y="0"/>)");
  ASSERT_EQ(draws.size(), 2u);  // only "ab": hidden group, empty text, no position
  EXPECT_EQ(draws[0].alpha, 64);
  EXPECT_EQ(draws[1].alpha, 64);
}

TEST_F(LayoutPaint, GroupTransformAppliesAfterTheItems) {
  // The item places the glyph first; the group then scales and moves the result.
  const auto& ungrouped = Paint(R"(<Text FontID="FONT_A" Display="a" x="7" y="3"/>)");
  ASSERT_EQ(ungrouped.size(), 1u);
  // Copied out because ungrouped refers to the recorder's list, which the second Paint clears.
  float x = ungrouped[0].matrix.m[2];
  float y = ungrouped[0].matrix.m[5];
  const auto& grouped =
      Paint(R"(<Group x="100" y="50" xScale="2"><Text FontID="FONT_A" Display="a" x="7" y="3"/>
               </Group>)");
  ASSERT_EQ(grouped.size(), 1u);
  // The reverse order would scale the group's offset too and give 2 * (x + 100). There is no
  // yScale, so y is only moved.
  EXPECT_FLOAT_EQ(grouped[0].matrix.m[2], 2 * x + 100);
  EXPECT_FLOAT_EQ(grouped[0].matrix.m[5], y + 50);
}

// In these cases wrapping happens only with a line height and both limits set. A MaxHeight of 0
// turns it off, and without LineHeight the limits do not break the text.
TEST_F(LayoutPaint, LineHeightAndLimitsPickTheDrawing) {
  struct Case {
    const char* attributes;
    size_t lines;
  } cases[] = {
      {R"(LineHeight="20" MaxWidth="50" MaxHeight="100")", 2},  // wrapped
      {R"(LineHeight="20" MaxWidth="50" MaxHeight="0")", 1},    // lines, no wrapping
      {R"(MaxWidth="50" MaxHeight="100")", 1},                  // one plain line
  };
  for (const Case& c : cases) {
    Paint(std::string(R"(<Text FontID="FONT_A" Display="aaaa bbbb" x="0" y="0" )") + c.attributes +
          "/>");
    EXPECT_EQ(LineYs().size(), c.lines) << c.attributes;
  }
}

TEST_F(LayoutPaint, TextsPivotByTheirAlignment) {
  Paint(R"(<Text FontID="FONT_A" ID="TEXT_CENTRE" Display="ab" Align="ALIGN_CENTER" x="100"
               y="50" Rotate="30"/>
           <Text FontID="FONT_A" ID="TEXT_LEFT" Display="ab" Align="ALIGN_LEFT" x="100" y="50"
               Rotate="30"/>
           <Image Src="a.png" x="10" y="10" xScale="2"/>)");
  ASSERT_NE(layout_, nullptr);
  ASSERT_TRUE(layout_->IsMeasured());
  const auto& paint = layout_->GetPaintList();
  ASSERT_EQ(paint.size(), 3u);
  const VisualLayoutItem& centre = *paint[0];
  const VisualLayoutItem& left = *paint[1];
  EXPECT_EQ(left.width, 20);
  EXPECT_EQ(left.height, 12);
  PointF out;
  centre.transform.TransformPoint(&out, PointF{0, 0});  // turns about its origin
  EXPECT_NEAR(out.x, 100, 1e-3);
  EXPECT_NEAR(out.y, 50, 1e-3);
  // The box is 20 by 12, so its middle, 10, 6, is the point that the turn leaves in place: 100 +
  // 10 and 50 + 6. The centred text above keeps 0, 0 in place instead.
  left.transform.TransformPoint(&out, PointF{10, 6});  // about the middle of its box
  EXPECT_NEAR(out.x, 110, 1e-3);
  EXPECT_NEAR(out.y, 56, 1e-3);
  // An image whose size is not known measures 0 by 0 and so scales about its corner.
  EXPECT_EQ(paint[2]->width, 0);
  // With a width of 0 the middle and the corner coincide, so doubling leaves the corner at 10. A
  // width of 20 would have moved it to 0.
  paint[2]->transform.TransformPoint(&out, PointF{0, 0});
  EXPECT_NEAR(out.x, 10, 1e-3);
}

}  // namespace
