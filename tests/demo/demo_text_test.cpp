// The text screen on a started engine: the fonts draw, the buttons answer clicks through the
// window, the check box enables the disabled button and the link hands on its address.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/link_button.h"
#include "tests/demo/demo_screen_fixture.h"

namespace {

std::string g_opened;

bool RecordUrl(const std::string& url) {
  g_opened = url;
  return true;
}

class DemoTextTest : public DemoScreenTest {
 protected:
  void SetUp() override {
    DemoScreenTest::SetUp();
    if (HasFatalFailure()) return;
    LinkButton::SetUrlOpener(&RecordUrl);
    g_opened.clear();
    ASSERT_TRUE(Open("text"));
  }
  void TearDown() override {
    LinkButton::SetUrlOpener(nullptr);
    DemoScreenTest::TearDown();
  }
};

TEST_F(DemoTextTest, TheFontsDrawEveryBlockOfText) {
  // The white alignment box holds a label at each of its nine points.
  const Rect labels[] = {{434, 90, 480, 102},  {585, 90, 608, 102},  {700, 90, 758, 102},
                         {434, 149, 460, 161}, {575, 149, 617, 161}, {728, 149, 758, 161},
                         {434, 208, 500, 220}, {570, 208, 622, 220}, {680, 208, 758, 220}};
  for (const Rect& r : labels) {
    EXPECT_GT(CountOtherThan(r, Rgb(r.left, r.bottom + 2)), 10)
        << "label at " << r.left << "," << r.top;
  }
  // The kerned word is narrower than its letters drawn one by one. The panel's shade changes
  // from row to row: each row is compared with its own colour at the panel's right end.
  auto rightmostInk = [&](int top, int bottom) {
    for (int x = 384; x > 34; --x) {
      for (int y = top; y < bottom; ++y) {
        if (Rgb(x, y) != Rgb(385, y)) return x;
      }
    }
    return 0;
  };
  EXPECT_LT(rightmostInk(336, 362), rightmostInk(392, 418) - 8);
}

TEST_F(DemoTextTest, ButtonsCheckBoxAndLinkAnswerClicks) {
  auto* right = Find<Button>("BTN_DEMO_DISABLED");
  ASSERT_NE(right, nullptr);
  EXPECT_FALSE(right->IsActive());
  Click(670, 350);
  EXPECT_EQ(Status(), "");  // a disabled button sends nothing

  struct Case {
    int x, y;
    const char* status;
  };
  const Case cases[] = {
      {500, 350, "button Press me: clicked 1 time"},
      {500, 350, "button Press me: clicked 2 times"},
      {437, 395, "check box: the right-hand button is enabled"},
      {670, 350, "button Enabled: clicked"},
      {550, 460, "link button: asked the browser to open http://www.example.com/"},
  };
  for (const Case& c : cases) {
    Click(c.x, c.y);
    EXPECT_EQ(Status(), c.status) << "click at " << c.x << "," << c.y;
  }
  EXPECT_TRUE(right->IsActive());
  EXPECT_EQ(g_opened, "http://www.example.com/");
}

TEST_F(DemoTextTest, TheTooltipFadesInWhileThePointerRests) {
  auto* press = Find<Button>("BTN_DEMO_PRESS");
  ASSERT_NE(press, nullptr);
  MoveTo(500, 350);
  Frame();
  EXPECT_EQ(press->GetTooltipAlpha(), 0);
  Run(1200);
  EXPECT_EQ(press->GetTooltipAlpha(), 255);
  // Above the button, over the page's labels: the tooltip's cream.
  const uint32_t cream = Rgb(392, 312);
  EXPECT_GE(cream >> 16, 0xF0u);
  EXPECT_GE(cream >> 8 & 0xFF, 0xE0u);
  EXPECT_LE(cream & 0xFF, 0xD8u);
}

}  // namespace
