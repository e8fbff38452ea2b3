// The digits font drawn for real: the version text of the splash screen on the software path,
// and the same text into a target image. Both land exactly in the box that measuring gives.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/font.h"
#include "graphics/image.h"
#include "tests/ui/button_test_support.h"
#include "tests/ui/font_test_support.h"

namespace {

struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // right and bottom exclusive
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + 1);
    bottom = std::max(bottom, y + 1);
  }
};

class FontRenderingTest : public DisplayedFixture {
 protected:
  void SetUp() override {
    DisplayedFixture::SetUp();
    layer_ = Place(new RecordingLayer(nullptr, "text"), 0, 0, 800, 600);
    font_ = layer_->LoadFont(font_test::kDigitsImage, font_test::kDigitsText);
    ASSERT_NE(font_, nullptr);
    ASSERT_NE(engine_.FindImage(font_test::kDigitsImage), nullptr);
  }
  RecordingLayer* layer_ = nullptr;
  Font* font_ = nullptr;
};

TEST_F(FontRenderingTest, VersionTextIsRightAlignedOnTheScreen) {
  ASSERT_TRUE(renderer_->BeginFrame(true));
  font_->DrawAt(layer_, 780, 580, 2, "v.1.0.0.7", -1, 255);
  renderer_->EndFrame();
  std::vector<uint8_t> pixels(800 * 600 * 4);
  ASSERT_TRUE(renderer_->ReadBackBuffer(pixels.data(), 800 * 4));
  Box ink;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const uint8_t* p = &pixels[(static_cast<size_t>(y) * 800 + x) * 4];
      if (p[0] | p[1] | p[2]) ink.Add(x, y);
    }
  }
  // 44 pixels wide, so from x 736; vertically centred on 580: rows 575 to 585.
  EXPECT_GE(ink.left, 736);
  EXPECT_LE(ink.left, 738);
  EXPECT_LE(ink.right, 780 - 1);  // the seven's trimmed column stays empty
  EXPECT_GE(ink.right, 776);
  EXPECT_GE(ink.top, 575);
  EXPECT_LE(ink.bottom, 586);
}

TEST_F(FontRenderingTest, TargetSurfaceTakesTheGlyphsInsteadOfTheScreen) {
  Image* target = layer_->CreateImage(60, 20, -1);
  ASSERT_NE(target, nullptr);
  target->Fill(0);  // transparent, and top-down for composing
  font_->SetTargetSurface(target);
  font_->DrawAt(layer_, 2, 4, 5, "10", -1, 255);  // left, top
  font_->SetTargetSurface(nullptr);
  Box ink;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (target->PictureRow(y)[x * 4 + 3] != 0) ink.Add(x, y);
    }
  }
  // "1" then "0": 5 + 7 pixels from x 2, one line of 11 from y 4.
  EXPECT_GE(ink.left, 2);
  EXPECT_LE(ink.right, 2 + 5 + 7 - 1);
  EXPECT_GE(ink.top, 4);
  EXPECT_LE(ink.bottom, 4 + 11);
  EXPECT_GT(ink.right - ink.left, 8);
}

}  // namespace
