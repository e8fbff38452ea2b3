// Buttons drawn for real on the software path: the frame of each state out of a measured strip,
// the caption over it, and a tooltip that does not widen the click area.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "tests/graphics/image_fixture.h"
#include "tests/ui/button_test_support.h"
#include "tests/ui/font_test_support.h"

namespace {

constexpr int kStrip = 910;
constexpr int kTooltip = 911;
// Frame colours of the strip, 0x00RRGGBB: normal, hover, pressed, disabled.
constexpr uint32_t kFrameColours[4] = {0xC02020, 0x20C020, 0x2020C0, 0x808080};
constexpr uint32_t kGutter = 0xFFFFFF;

class ButtonDrawingTest : public DisplayedFixture {
 protected:
  void SetUp() override {
    DisplayedFixture::SetUp();
    // Four 20 by 12 frames side by side with 2-pixel gutters: 86 wide.
    const std::vector<uint8_t> strip = image_fixture::Bmp24(
        86, 12, [](int x, int) { return x % 22 < 20 ? kFrameColours[x / 22] : kGutter; });
    ASSERT_NE(renderer_->LoadImageFromMemory(kStrip, strip.data(), strip.size(), 1, -1), nullptr);
    const std::vector<uint8_t> tip =
        image_fixture::Bmp24(60, 10, [](int, int) { return 0x101010u; });
    ASSERT_NE(renderer_->LoadImageFromMemory(kTooltip, tip.data(), tip.size(), 1, -1), nullptr);
  }

  // Draws the button alone and reads the picture back: 800 by 600 B, G, R, A.
  std::vector<uint8_t> DrawFrame(Layer* layer) {
    EXPECT_TRUE(renderer_->BeginFrame(true));
    layer->DrawTree();
    renderer_->EndFrame();
    std::vector<uint8_t> pixels(800 * 600 * 4);
    EXPECT_TRUE(renderer_->ReadBackBuffer(pixels.data(), 800 * 4));
    return pixels;
  }
  static uint32_t Rgb(const std::vector<uint8_t>& pixels, int x, int y) {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * 800 + x) * 4];
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
  }
};

TEST_F(ButtonDrawingTest, EachStateShowsItsFrameOfTheStrip) {
  auto* button = new Probe<Button>(&draws_, kStrip, 4, Button::kHorizontal);
  dialog_->AddLayer(button, 100, 50);
  EXPECT_EQ(button->GetFrameWidth(), 20);
  EXPECT_EQ(button->GetFrameHeight(), 12);

  std::vector<uint8_t> picture = DrawFrame(button);
  EXPECT_EQ(Rgb(picture, 100, 50), kFrameColours[0]);
  EXPECT_EQ(Rgb(picture, 119, 61), kFrameColours[0]);
  EXPECT_EQ(Rgb(picture, 120, 61), 0u);  // one frame only, no gutter
  Rect drawn;
  button->GetDrawnRect(&drawn);
  EXPECT_EQ(drawn.left, 100);
  EXPECT_EQ(drawn.right, 120);
  EXPECT_EQ(drawn.bottom, 62);

  MoveTo(110, 55);
  EXPECT_EQ(Rgb(DrawFrame(button), 110, 55), kFrameColours[1]);
  Press(110, 55);
  EXPECT_EQ(Rgb(DrawFrame(button), 110, 55), kFrameColours[2]);
  Release(110, 55);
  EXPECT_EQ(Commands(), EventLog{"dialog command 910"});
  button->SetActive(false);
  EXPECT_EQ(Rgb(DrawFrame(button), 110, 55), kFrameColours[3]);
}

TEST_F(ButtonDrawingTest, CaptionDrawsOverTheFrameAndTooltipKeepsTheClickArea) {
  auto* button = new Probe<Button>(&draws_, kStrip, 4, Button::kHorizontal);
  dialog_->AddLayer(button, 100, 50);
  Font* digits = button->LoadFont(font_test::kDigitsImage, font_test::kDigitsText);
  ASSERT_NE(digits, nullptr);
  button->SetCaption("8", digits, 4, 6, 0, 0, 255, 0);  // its glyph at x 9 to 16
  button->SetTooltip(0, -20, kTooltip, "", nullptr, 0, 0);

  // The digit's dark ink lies within the frame, around its centre.
  std::vector<uint8_t> picture = DrawFrame(button);
  int ink = 0;
  for (int y = 50; y < 62; ++y) {
    for (int x = 100; x < 120; ++x) ink += Rgb(picture, x, y) != kFrameColours[0];
  }
  EXPECT_GT(ink, 5);
  EXPECT_EQ(Rgb(picture, 101, 51), kFrameColours[0]);

  MoveTo(110, 55);
  const int local = 1500;  // fully shown
  DialogStackTestAccess::SetTime(engine_, 1000 + local);
  button->Tick(1000 + local);
  ASSERT_EQ(button->GetTooltipAlpha(), 255);
  picture = DrawFrame(button);
  // The 60 by 10 tooltip is centred over the frame, 20 pixels up: at (80, 31).
  EXPECT_EQ(Rgb(picture, 80, 31), 0x101010u);
  EXPECT_EQ(Rgb(picture, 139, 40), 0x101010u);
  Rect drawn;
  button->GetDrawnRect(&drawn);
  EXPECT_EQ(drawn.left, 100);
  EXPECT_EQ(drawn.top, 50);
  EXPECT_EQ(drawn.right, 120);
  EXPECT_EQ(drawn.bottom, 62);
}

}  // namespace
