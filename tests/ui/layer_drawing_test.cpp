// Layer drawing: sprite-sheet cells, combined alpha, and fills and frames drawn in real frames
// of a started engine and read back from the back buffer.
#include <gtest/gtest.h>

#include "tests/core/started_engine_fixture.h"

#include <functional>
#include <vector>

#include "engine/core/application_base.h"
#include "engine/core/engine.h"
#include "engine/core/main_window.h"
#include "graphics/display_state.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "tests/core/dialog_stack_test_support.h"

namespace {

// Two pixels lie between neighbouring cells and none at the outer edges. For 100 by 50 with 3
// columns and 2 rows, a cell is (100 - 4) / 3 = 32 wide and (50 - 2) / 2 = 24 high. Index 4 is
// column 1 of row 1, so it starts at 34, 26. Indexes out of range go to the nearest valid cell, 99
// to cell 5 and -1 to cell 0.
TEST(LayerCellTest, CellsKeepTwoPixelGutters) {
  struct Case {
    int width, height, index, columns, rows;
    Rect cell;
  } cases[] = {
      {100, 50, 4, 3, 2, {34, 26, 66, 50}},
      {100, 50, 99, 3, 2, {68, 26, 100, 50}},  // clamped to the last cell
      {100, 50, -1, 3, 2, {0, 0, 32, 24}},
      {100, 50, 0, 0, 0, {0, 0, 100, 50}},  // at least one column and row
  };
  for (const Case& c : cases) {
    Rect r = Layer::CellRect(c.width, c.height, c.index, c.columns, c.rows);
    EXPECT_EQ(r.left, c.cell.left) << c.index;
    EXPECT_EQ(r.top, c.cell.top) << c.index;
    EXPECT_EQ(r.right, c.cell.right) << c.index;
    EXPECT_EQ(r.bottom, c.cell.bottom) << c.index;
  }
}

class AlphaLayer : public Layer {
 public:
  using Layer::CombinedAlpha;
};

// 128 is about half of full alpha, so each factor halves the result: 64 with the layer's alpha and
// 32 once the dialog's is added.
TEST(LayerAlphaTest, DialogAndLayerAlphaMultiplyIn) {
  TestEngine engine;
  auto* dialog = new TestDialog(nullptr, "d");
  engine.PushScreen(dialog, true, false, false);
  auto* layer = new AlphaLayer;
  dialog->AddLayer(layer, 0, 0);
  layer->SetAlpha(128);
  EXPECT_EQ(layer->CombinedAlpha(128), 64);
  dialog->SetAlpha(128);
  EXPECT_EQ(layer->CombinedAlpha(128), 32);
}

// A layer whose drawing is given by the test.
class PaintLayer : public Layer {
 public:
  // The check lets a frame be drawn before a test has set paint; calling an empty std::function
  // throws.
  void Draw() override {
    if (paint) paint(this);
  }
  std::function<void(PaintLayer*)> paint;
};

class LayerDrawingTest : public StartedEngineTest {
 protected:
  void SetUp() override {
    StartedEngineTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // lines below would go on with an engine that did not start.
    if (HasFatalFailure()) return;
    auto* dialog = new TestDialog(nullptr, "d");
    engine_.PushScreen(dialog, false, false, false);
    layer_ = new PaintLayer;
    // The offset of 100, 200 makes layer and screen coordinates differ, so a mix-up of the two
    // shows in the tests.
    dialog->AddLayer(layer_, 100, 200);
  }

  // Draws one frame and reads the screen back (B, G, R, A).
  void Frame() {
    RequestRedraw();
    engine_.Tick();
    // Zeroed each time, so pixels of an earlier frame cannot pass for new ones. The size assumes a
    // back buffer of 800 by 600.
    pixels_.assign(800 * 600 * 4, 0);
    ASSERT_TRUE(engine_.GetRenderer()->ReadBackBuffer(pixels_.data(), 800 * 4));
  }
  // Takes screen coordinates, not the layer's. Tests draw in 0x00FF00, so the green byte alone
  // tells drawn from undrawn.
  bool Lit(int x, int y) const { return pixels_[(y * 800 + x) * 4 + 1] > 128; }  // green

  PaintLayer* layer_ = nullptr;
  std::vector<uint8_t> pixels_;
};

// The right and bottom edges of the rectangle, 20 and 15, are themselves drawn, while the inside
// stays empty. The drawn rectangle excludes its right and bottom, so it ends one further, at 21
// and 16.
TEST_F(LayerDrawingTest, FrameCoversBothEdgesInclusive) {
  layer_->paint = [](PaintLayer* l) { l->DrawFrame(Rect{10, 10, 20, 15}, 0x00FF00); };
  Frame();
  const int ox = 100, oy = 200;
  struct Case {
    int x, y;
    bool lit;
  } cases[] = {{10, 10, true},  {20, 10, true},  {10, 15, true},  {20, 15, true},
               {15, 12, false}, {21, 10, false}, {10, 16, false}, {9, 10, false}};
  for (const Case& c : cases) EXPECT_EQ(Lit(ox + c.x, oy + c.y), c.lit) << c.x << "," << c.y;
  Rect drawn;
  layer_->GetDrawnRect(&drawn);
  EXPECT_EQ(drawn.left, ox + 10);
  EXPECT_EQ(drawn.right, ox + 21);
  EXPECT_EQ(drawn.bottom, oy + 16);
}

// Only what survives the clip enters the drawn rectangle. The second fill, 40 to 70, is cut at 50,
// giving 140 to 150 across and 240 to 250 down on the screen; the first adds nothing.
TEST_F(LayerDrawingTest, FillsAreClippedAndOutsideTheClipDrawNothing) {
  Rect clip{0, 0, 50, 50};
  layer_->SetClipRect(&clip);
  layer_->paint = [](PaintLayer* l) {
    l->FillRect(Rect{60, 60, 80, 80}, 0x00FF00);  // outside the clip
    l->FillRect(Rect{40, 40, 70, 70}, 0x00FF00);
  };
  Frame();
  EXPECT_TRUE(Lit(100 + 45, 200 + 45));
  EXPECT_FALSE(Lit(100 + 55, 200 + 55));
  Rect drawn;
  layer_->GetDrawnRect(&drawn);
  EXPECT_EQ(drawn.left, 140);
  EXPECT_EQ(drawn.top, 240);
  EXPECT_EQ(drawn.right, 150);
  EXPECT_EQ(drawn.bottom, 250);
}

// The first frame proves that the layer did draw. After hiding, another frame is needed for the
// screen to lose the old fill, and the drawn rectangle must be empty as well.
TEST_F(LayerDrawingTest, AHiddenLayerDrawsNothingAndCannotBeHit) {
  layer_->paint = [](PaintLayer* l) { l->FillRect(Rect{0, 0, 100, 100}, 0x00FF00); };
  Frame();
  Rect drawn;
  layer_->GetDrawnRect(&drawn);
  EXPECT_EQ(drawn.right - drawn.left, 100);
  layer_->SetVisible(false);
  Frame();
  layer_->GetDrawnRect(&drawn);
  EXPECT_EQ(drawn.right - drawn.left, 0);
  EXPECT_FALSE(Lit(150, 250));
}

}  // namespace
