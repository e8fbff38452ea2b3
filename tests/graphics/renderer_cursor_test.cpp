// The software cursor of the hardware path is drawn over every presented frame and never into
// the back buffer, so a moved cursor leaves no trail.
#include <gtest/gtest.h>

#include "graphics/image.h"
#include "renderer_test_support.h"

namespace {

constexpr int kCursorId = 71;

std::vector<uint8_t> Shown(Renderer& r) {
  std::vector<uint8_t> px(800 * 600 * 4);
  EXPECT_TRUE(r.Device().ReadWindow(px.data(), 800 * 4, 800, 600));
  return px;
}

uint8_t RedAt(const std::vector<uint8_t>& px, int x, int y) {
  return px[(y * 800 + x) * 4 + 2];
}

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(f.Open(), kHrOk);
    ASSERT_TRUE(GetDisplayState().use3D);
  }
  // A registered 32 by 32 red cursor image, as the engine's cursor images are registered.
  void RegisterCursor() {
    f.renderer->LoadImageFromResource(kCursorId, -1);
    Image* registered = f.renderer->FindImage(kCursorId);
    ASSERT_NE(registered, nullptr);
    registered->Create32(32, 32, nullptr);
    registered->Fill(0xFF0000FF);
  }
  void Frame(const Rect& at, int id) {
    f.renderer->SetSoftwareCursor(&at, id);
    ASSERT_TRUE(f.renderer->BeginFrame(true));
    f.renderer->EndFrame();
    f.renderer->Present();
  }
  RendererFixture f{true};
};

TEST_F(CursorTest, DrawnOverThePresentedPictureOnlyAndWithoutTrail) {
  RegisterCursor();
  Frame(Rect{100, 100, 132, 132}, kCursorId);
  auto shown = Shown(*f.renderer);
  EXPECT_EQ(RedAt(shown, 110, 110), 255);
  EXPECT_EQ(RedAt(shown, 200, 200), 0);
  EXPECT_EQ(f.Read().Bgr(110, 110), 0u);  // not in the back buffer

  Frame(Rect{300, 300, 332, 332}, kCursorId);
  shown = Shown(*f.renderer);
  EXPECT_EQ(RedAt(shown, 110, 110), 0);  // no trail
  EXPECT_EQ(RedAt(shown, 310, 310), 255);

  // Hidden: the background stays as it is.
  Frame(Rect{300, 300, 332, 332}, -1);
  EXPECT_EQ(RedAt(Shown(*f.renderer), 310, 310), 0);
}

TEST_F(CursorTest, ErasingShowsTheLastFrameWithoutTheCursor) {
  RegisterCursor();
  Frame(Rect{100, 100, 132, 132}, kCursorId);
  ASSERT_EQ(RedAt(Shown(*f.renderer), 110, 110), 255);
  f.renderer->EraseSoftwareCursor();
  EXPECT_EQ(RedAt(Shown(*f.renderer), 110, 110), 0);
}

TEST(CursorSoftwarePathTest, TheCursorOperationsDoNothing) {
  RendererFixture f(false);
  ASSERT_EQ(f.Open(), kHrOk);
  Rect at{10, 10, 42, 42};
  f.renderer->SetSoftwareCursor(&at, 5);
  ASSERT_TRUE(f.renderer->BeginFrame(true));
  f.renderer->EndFrame();
  f.renderer->Present();
  f.renderer->EraseSoftwareCursor();
  EXPECT_TRUE(f.renderer->Device().IsOpen());
}

}  // namespace
