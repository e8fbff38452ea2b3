/*
 * Drives the renderer through opening, presenting, losing and resizing its display, then checks
 * the pixels and flags that result. Tests that draw go through the same cycle: open the display,
 * BeginFrame, fill a rectangle, EndFrame, Present, then read pixels back. The parameterised tests
 * run this once per rendering path, while the later ones open real windows, in a window and full
 * screen, or capture the error message box. The display settings come from GetDisplayState, which
 * the tests both write before opening and read afterwards.
 */
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/window.h"
#include "renderer_test_support.h"

namespace {

class RendererPathTest : public ::testing::TestWithParam<bool> {};

TEST_P(RendererPathTest, OpensAndPresentsABlackPictureOnTheChosenPath) {
  RendererFixture f(GetParam());
  ASSERT_EQ(f.Open(), kHrOk);
  EXPECT_EQ(GetDisplayState().use3D, GetParam());
  EXPECT_EQ(f.renderer->Is3DCapable(), GetParam());
  ASSERT_TRUE(f.renderer->BeginFrame(true));
  Rect r{10, 20, 30, 40};
  FillScreenRect(&r, 0x00336699);  // uint32_t: red 0x99, green 0x66, blue 0x33
  f.renderer->EndFrame();
  f.renderer->Present();
  Frame frame = f.Read();
  EXPECT_EQ(frame.Bgr(0, 0), 0u);
  EXPECT_EQ(frame.Bgr(799, 599), 0u);
  // Bgr packs blue in the lowest byte, the reverse of the fill colour, so 0x00336699 reads back as
  // 0x996633.
  EXPECT_EQ(frame.Bgr(10, 20), 0x996633u);
  // The right and bottom edges are exclusive: x 29 is the last filled column of a rectangle ending
  // at 30, and x 30 stays black.
  EXPECT_EQ(frame.Bgr(29, 39), 0x996633u);
  EXPECT_EQ(frame.Bgr(30, 39), 0u);
}

TEST_P(RendererPathTest, ALostDisplayIsRebuiltAtTheNextFrame) {
  RendererFixture f(GetParam());
  ASSERT_EQ(f.Open(), kHrOk);
  ASSERT_TRUE(f.renderer->BeginFrame(true));
  f.renderer->EndFrame();
  platform::SimulateDisplayLost();
  f.renderer->Present();  // fails and tears the display down
  EXPECT_FALSE(f.renderer->Device().IsOpen());
  ASSERT_TRUE(f.renderer->BeginFrame(true));  // rebuilt
  EXPECT_TRUE(f.renderer->Device().IsOpen());
  EXPECT_EQ(GetDisplayState().use3D, GetParam());
  FillScreenRect(nullptr, 0x00FFFFFF);
  f.renderer->EndFrame();
  f.renderer->Present();
  EXPECT_EQ(f.Read().Bgr(400, 300), 0xFFFFFFu);
}

TEST_P(RendererPathTest, AnInactiveWindowWaitsWithTheRebuild) {
  RendererFixture f(GetParam());
  ASSERT_EQ(f.Open(), kHrOk);
  // Closes the device first, so that the next BeginFrame has to rebuild it. While the window is
  // inactive that call returns false and leaves the device closed; once active, the same call
  // succeeds.
  f.renderer->Release(true);
  f.renderer->SetWindowActive(false);
  EXPECT_FALSE(f.renderer->BeginFrame(true));
  EXPECT_FALSE(f.renderer->Device().IsOpen());
  f.renderer->SetWindowActive(true);
  EXPECT_TRUE(f.renderer->BeginFrame(true));
  f.renderer->EndFrame();
}

INSTANTIATE_TEST_SUITE_P(BothPaths, RendererPathTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Hardware" : "Software"; });

// Leaves every message to the default handling, since the tests only need a window to draw in.
platform::LRESULT TestProc(platform::WindowHandle w, uint32_t m, platform::WPARAM wp,
                           platform::LPARAM lp) {
  return platform::DefWindowProc(w, m, wp, lp);
}

TEST(RendererDisplayTest, OpensInARealWindowUnderTheDummyDriver) {
  RendererFixture f(true);
  ASSERT_TRUE(platform::InitWindowSystem());
  ASSERT_TRUE(platform::RegisterWindowClass("RendererTest", &TestProc, 0));
  platform::WindowHandle window = platform::CreateMainWindow(
      "RendererTest", "Renderer", platform::kMainWindowStyle, 0, 0, 800, 600);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(f.renderer->InitDisplay(window, false, false), kHrOk);
  EXPECT_TRUE(GetDisplayState().use3D);
  ASSERT_TRUE(f.renderer->BeginFrame(true));
  Rect r{0, 0, 100, 100};
  FillScreenRect(&r, 0x000000FF);
  f.renderer->EndFrame();
  f.renderer->Present();
  int w = 0, h = 0;
  f.renderer->Device().GetOutputSize(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  std::vector<uint8_t> shown(static_cast<size_t>(w) * h * 4);
  ASSERT_TRUE(f.renderer->Device().ReadWindow(shown.data(), w * 4, w, h));
  // Pixels are four bytes with blue first, so offset 2 is the red byte.
  EXPECT_EQ(shown[2], 255);                        // red at the top left
  EXPECT_EQ(shown[(300 * 800 + 400) * 4 + 2], 0);  // black elsewhere
  // The renderer goes first, while the window it presents to still exists; the window system is
  // shut down last.
  f.renderer.reset();
  platform::DestroyWindow(window);
  platform::ShutdownWindowSystem();
}

// Full screen on the dummy driver's 1024 by 768 desktop: the picture is scaled into its place
// and window points map back into the 800 by 600 picture.
TEST(RendererDisplayTest, FullScreenScalesThePictureAndMapsPointsBack) {
  struct Case {
    bool hardware;
    Rect picture;  // in the window
    int rightEdge;
  };
  // The software path takes 800 by 600, letterboxed into the 4:3 desktop; the hardware path keeps
  // the 1280 by 720 of the switches with the wide-screen pillarbox, fitted into the desktop.
  const Case cases[] = {{true, {128, 96, 896, 672}, 933}, {false, {0, 0, 1024, 768}, 800}};
  ASSERT_TRUE(platform::InitWindowSystem());
  ASSERT_TRUE(platform::RegisterWindowClass("RendererTest", &TestProc, 0));
  for (const Case& c : cases) {
    RendererFixture f(c.hardware);
    // A reference, so the checks after InitDisplay see the values it leaves behind.
    DisplayState& ds = GetDisplayState();
    ds.displayWidth = 1280;
    ds.displayHeight = 720;
    ds.sizeFromSwitches = true;
    ds.wideScreenSwitch = true;
    platform::WindowHandle window = platform::CreateMainWindow(
        "RendererTest", "Renderer", platform::kMainWindowStyle, 0, 0, 800, 600);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(f.renderer->InitDisplay(window, true, false), kHrOk);
    EXPECT_TRUE(ds.fullScreen);
    EXPECT_EQ(ds.use3D, c.hardware);
    EXPECT_EQ(ds.scaled, c.hardware);
    EXPECT_EQ(f.renderer->GetDisplayRightEdge(), c.rightEdge);
    ASSERT_TRUE(f.renderer->BeginFrame(true));
    FillScreenRect(nullptr, 0x00FFFFFF);
    f.renderer->EndFrame();
    f.renderer->Present();
    platform::DisplayRect out = f.renderer->Device().OutputPicture();
    EXPECT_EQ(out.left, c.picture.left);
    EXPECT_EQ(out.top, c.picture.top);
    EXPECT_EQ(out.right, c.picture.right);
    EXPECT_EQ(out.bottom, c.picture.bottom);
    int w = 0, h = 0;
    f.renderer->Device().GetOutputSize(&w, &h);
    ASSERT_EQ(w, 1024);
    std::vector<uint8_t> shown(static_cast<size_t>(w) * h * 4);
    ASSERT_TRUE(f.renderer->Device().ReadWindow(shown.data(), w * 4, w, h));
    EXPECT_EQ(shown[(384 * 1024 + 512) * 4], 255);  // the picture
    if (c.hardware) {
      // Column 64 lies left of the hardware picture, which starts at 128. The software picture
      // starts at 0 and has no bar to test.
      EXPECT_EQ(shown[(384 * 1024 + 64) * 4], 0);  // a bar
    }
    int x = c.picture.left, y = c.picture.top;
    platform::WindowToPicture(window, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The desktop centre must map to the picture centre on both paths. For hardware, (512 - 128) *
    // 800 / 768 is 400 and (384 - 96) * 600 / 576 is 300.
    x = 512;
    y = 384;
    platform::WindowToPicture(window, &x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    f.renderer->InitDisplay(window, false, false);
    EXPECT_FALSE(ds.fullScreen);
    f.renderer.reset();
    platform::DestroyWindow(window);
  }
  platform::ShutdownWindowSystem();
}

// File-level variables, because the hook is a plain function and has no other way to hand its
// arguments to the test.
int g_boxes = 0;
std::string g_text;
uint32_t g_flags = 0;
int RecordBox(platform::WindowHandle, const char* text, const char*, uint32_t flags) {
  ++g_boxes;
  g_text = text;
  g_flags = flags;
  // Answers as if OK had been pressed, so the test runs on without a user.
  return platform::IDOK;
}

TEST(RendererDisplayTest, ReportErrorShowsTheMissingDisplayTextOrTheCodeInHex) {
  RendererFixture f(false);
  platform::SetMessageBoxHook(&RecordBox);
  f.renderer->ReportError(kHrNoDisplay);
  EXPECT_EQ(g_text.find("You must install"), 0u);
  EXPECT_EQ(g_flags, platform::MB_ICONHAND);
  f.renderer->ReportError(kHrNoTextureFormat);
  EXPECT_NE(g_text.find("error occurred: F000FFFB\n"), std::string::npos) << g_text;
  // The placeholder must be gone, which shows that the code was formatted into the text.
  EXPECT_EQ(g_text.find("%X"), std::string::npos);
  EXPECT_EQ(g_boxes, 2);
  // Unhooks RecordBox so that it does not outlast this test.
  platform::SetMessageBoxHook(nullptr);
}

}  // namespace
