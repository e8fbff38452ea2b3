// The draw entry and the image registry, on both paths, through real images.
#include <gtest/gtest.h>

#include "engine/base/transform2d.h"
#include "graphics/image.h"
#include "image_fixture.h"
#include "renderer_test_support.h"

namespace {

using image_fixture::Bytes;

// A BMP file of width by height pixels of one colour (B, G, R), 24 or 8 bits.
Bytes SolidBmp(int width, int height, int bits, uint8_t b, uint8_t g, uint8_t r) {
  // BMP rows are padded to a multiple of 4 bytes: 10 pixels at 24 bits take 30 bytes, so the row
  // is 32 bytes long.
  const int row = ((width * bits / 8) + 3) & ~3;
  Bytes rows(static_cast<size_t>(row) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Every row holds the same colour, so it makes no difference here that BMP files store the
      // bottom row first.
      uint8_t* p = &rows[static_cast<size_t>(y) * row + x * bits / 8];
      p[0] = b;
      if (bits == 24) {
        p[1] = g;
        p[2] = r;
      }
    }
  const int table = bits == 8 ? 256 : 0;
  // The second argument is where the pixels start: a 14-byte file header, a 40-byte information
  // header and 4 bytes for each palette entry. That gives 54 at 24 bits and 1078 at 8 bits.
  return image_fixture::Bmp(image_fixture::Dib(width, height, bits, rows, table),
                            14 + 40 + table * 4);
}

// Runs each test twice, with false for the software path and true for the hardware path, and
// expects the same results from both.
class DrawEntryTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { ASSERT_EQ(f.Open(), kHrOk); }
  Image* Load(int id, int width, int height, int bits = 24) {
    // These bytes come back from Frame::Bgr as 0xF08010, because B is the lowest byte there and R
    // the third.
    Bytes bmp = SolidBmp(width, height, bits, 0x10, 0x80, 0xF0);
    return f.renderer->LoadImageFromMemory(id, bmp.data(), static_cast<unsigned>(bmp.size()), 1,
                                           -1);
  }
  // Runs one complete frame per call, from BeginFrame to the read-back, so two calls in one test
  // never share a frame. The result pointer may be left null by tests that look only at pixels.
  Frame Draw(int x, int y, int id, const Rect* src, const Transform2D* m, int alpha,
             const Rect* clip, Rect* drawn, bool* result = nullptr) {
    EXPECT_TRUE(f.renderer->BeginFrame(true));
    const bool ok = f.renderer->DrawImageById(x, y, id, src, m, alpha, clip, drawn);
    if (result) *result = ok;
    f.renderer->EndFrame();
    f.renderer->Present();
    return f.Read();
  }
  RendererFixture f{GetParam()};
};

void ExpectRect(const Rect& r, int l, int t, int rr, int b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rr);
  EXPECT_EQ(r.bottom, b);
}

TEST_P(DrawEntryTest, AlphaZeroOrBelowDrawsNothingAndAbove255CountsAs255) {
  ASSERT_NE(Load(1, 10, 10), nullptr);
  for (int alpha : {0, -5}) {
    // Values that differ from the expected result show that a refused draw still writes the
    // rectangle, leaving it empty at the draw position.
    Rect drawn{1, 2, 3, 4};
    Frame frame = Draw(50, 60, 1, nullptr, nullptr, alpha, nullptr, &drawn);
    ExpectRect(drawn, 50, 60, 50, 60);
    EXPECT_EQ(frame.Bgr(55, 65), 0u);
  }
  Rect drawn;
  Frame frame = Draw(50, 60, 1, nullptr, nullptr, 300, nullptr, &drawn);
  ExpectRect(drawn, 50, 60, 60, 70);
  EXPECT_EQ(frame.Bgr(55, 65), 0xF08010u);
}

TEST_P(DrawEntryTest, ConstantAlphaBelow255Blends) {
  ASSERT_NE(Load(1, 10, 10), nullptr);
  Rect drawn;
  Frame frame = Draw(0, 0, 1, nullptr, nullptr, 128, nullptr, &drawn);
  // The background is black, so half of 0xF0 is 120. The margin of 2 leaves room for the two paths
  // to round differently.
  EXPECT_NEAR(frame.At(5, 5)[2], 0xF0 / 2, 2);
}

TEST_P(DrawEntryTest, ADrawOutsideTheClipReportsTheEmptyRectangle) {
  ASSERT_NE(Load(1, 10, 10), nullptr);
  const Rect clip{100, 100, 200, 200};
  Rect drawn;
  bool ok = true;
  Draw(10, 10, 1, nullptr, nullptr, 255, &clip, &drawn, &ok);
  EXPECT_FALSE(ok);
  ExpectRect(drawn, 10, 10, 10, 10);
  // Partly inside: the drawn rectangle is cut to the clip.
  Frame frame = Draw(95, 95, 1, nullptr, nullptr, 255, &clip, &drawn, &ok);
  // The image covers 95 to 105 on both axes and the clip starts at 100, so 100 to 105 is left.
  ExpectRect(drawn, 100, 100, 105, 105);
  EXPECT_EQ(frame.Bgr(99, 99), 0u);
  EXPECT_EQ(frame.Bgr(100, 100), 0xF08010u);
}

TEST_P(DrawEntryTest, UnregisteredIdsAndMaskImagesDrawNothing) {
  Rect drawn{1, 1, 1, 1};
  bool ok = true;
  Draw(10, 20, 12345, nullptr, nullptr, 255, nullptr, &drawn, &ok);
  EXPECT_FALSE(ok);
  ExpectRect(drawn, 10, 20, 10, 20);
  // An 8-bit image holds a mask, not colours.
  ASSERT_NE(Load(2, 16, 16, 8), nullptr);
  Frame frame = Draw(10, 20, 2, nullptr, nullptr, 255, nullptr, &drawn, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(frame.Bgr(15, 25), 0u);
}

TEST_P(DrawEntryTest, SourceBeyondTheImageDrawsOnlyItsPixelsWhereTheyBelong) {
  ASSERT_NE(Load(1, 10, 10), nullptr);
  // The source is 30 pixels wide and high, but only 0 to 10 on each axis lies in the image. Image
  // pixel (0, 0) is 10 pixels in from the source corner, so it lands at 100 + 10 = 110 and the
  // picture ends at 120.
  const Rect src{-10, -10, 20, 20};
  Rect drawn;
  Frame frame = Draw(100, 100, 1, &src, nullptr, 255, nullptr, &drawn);
  ExpectRect(drawn, 110, 110, 120, 120);
  EXPECT_EQ(frame.Bgr(109, 109), 0u);
  EXPECT_EQ(frame.Bgr(110, 110), 0xF08010u);
  EXPECT_EQ(frame.Bgr(119, 119), 0xF08010u);
  EXPECT_EQ(frame.Bgr(120, 120), 0u);
}

TEST_P(DrawEntryTest, TheMatrixAppliesBeforeThePosition) {
  ASSERT_NE(Load(1, 10, 20), nullptr);
  Transform2D m;
  m.Scale(2, 1);
  Rect drawn;
  Frame frame = Draw(300, 200, 1, nullptr, &m, 255, nullptr, &drawn);
  // Scaling by 2 widens 10 pixels to 20 while the left edge stays at 300. Were the position added
  // before the matrix, the left edge would be at 600.
  ExpectRect(drawn, 300, 200, 320, 220);
  EXPECT_EQ(frame.Bgr(318, 210), 0xF08010u);
}

TEST_P(DrawEntryTest, LoadingARegisteredIdKeepsTheFirstImage) {
  Image* first = Load(1, 10, 10);
  ASSERT_NE(first, nullptr);
  Bytes other = SolidBmp(4, 4, 24, 1, 2, 3);
  // The second load returns the first pointer and ignores its own 4 by 4 data, so pointers already
  // handed out for an id stay valid.
  EXPECT_EQ(
      f.renderer->LoadImageFromMemory(1, other.data(), static_cast<unsigned>(other.size()), 1, -1),
      first);
  EXPECT_EQ(first->GetWidth(), 10);
  EXPECT_EQ(f.renderer->LoadImageFromMemory(3, nullptr, 10, 1, -1), nullptr);
  Bytes junk(40, 0x55);
  EXPECT_EQ(f.renderer->LoadImageFromMemory(3, junk.data(), 40, 0, -1), nullptr);
  // Neither failed load leaves an entry behind, so id 3 is still unregistered.
  EXPECT_EQ(f.renderer->FindImage(3), nullptr);
  f.renderer->UnloadImage(1);
  EXPECT_EQ(f.renderer->FindImage(1), nullptr);
}

TEST_P(DrawEntryTest, LooseImagesAreDeletedOnceWithTheRenderer) {
  Image* a = f.renderer->CreateImage(8, 8, -1);
  Image* b = f.renderer->CreateImage(8, 8, 0x00FF00FF);
  // The result is dropped on purpose: only the renderer still knows this image and can free it.
  f.renderer->CreateImage(4, 4, -1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetOwner(), f.renderer.get());
  delete b;  // its creator may delete it first; it leaves the renderer's list
  // Fill takes red in the low byte, so 0xFF0000FF reads back as 0xFF0000 from Bgr, where red is
  // the third byte.
  a->Fill(0xFF0000FF);
  Rect drawn;
  EXPECT_TRUE(f.renderer->BeginFrame(true));
  EXPECT_TRUE(f.renderer->DrawImageObject(0, 0, a, nullptr, nullptr, 255, nullptr, &drawn));
  f.renderer->EndFrame();
  EXPECT_EQ(f.Read().Bgr(3, 3), 0xFF0000u);
  // At this point the renderer still holds the first image and the 4 by 4 one, but no longer the
  // one deleted above.
  f.renderer.reset();  // the sanitizer build catches a second delete
}

TEST_P(DrawEntryTest, ImagesSurviveADisplayRebuild) {
  ASSERT_NE(Load(1, 10, 10), nullptr);
  Rect drawn;
  Draw(0, 0, 1, nullptr, nullptr, 255, nullptr, &drawn);
  // The same renderer is opened a second time without loading the image again, so the next draw
  // has to work from what the image itself kept.
  ASSERT_EQ(f.Open(), kHrOk);  // textures and caches are made anew
  Frame frame = Draw(0, 0, 1, nullptr, nullptr, 255, nullptr, &drawn);
  EXPECT_EQ(frame.Bgr(5, 5), 0xF08010u);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, DrawEntryTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Hardware" : "Software"; });

}  // namespace
