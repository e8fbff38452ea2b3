// The two drawing paths compose the same frames: images drawn with the texture tiles of the
// hardware path and with the software path's cache agree within a small tolerance, except on
// the one-pixel band along a transformed edge, which the software warp smooths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/software_draw.h"
#include "graphics/texture_tile.h"
#include "renderer_test_support.h"

namespace {

// A bottom-up image in Windows byte order whose colours change smoothly, so that nearest and
// bilinear sampling stay close.
struct TestImage {
  std::vector<uint8_t> bytes;
  ImagePixels pixels;

  TestImage(int width, int height, int bits, bool keyed) {
    const int bpp = bits / 8;
    pixels.width = width;
    pixels.height = height;
    pixels.bitsPerPixel = bits;
    pixels.stride = (width * bpp + 3) & ~3;
    bytes.assign(static_cast<size_t>(pixels.stride) * height, 0);
    pixels.hasColorKey = keyed;
    pixels.colorKey = 0x00FF00FF;  // magenta
    for (int y = 0; y < height; ++y) {
      // Stored row height - 1 - y holds picture row y.
      uint8_t* row = bytes.data() + static_cast<size_t>(height - 1 - y) * pixels.stride;
      for (int x = 0; x < width; ++x) {
        uint8_t* p = row + x * bpp;
        p[0] = static_cast<uint8_t>(40 + x * 2);   // blue
        p[1] = static_cast<uint8_t>(60 + y * 2);   // green
        p[2] = static_cast<uint8_t>(200 - x - y);  // red
        if (bits == 32) p[3] = static_cast<uint8_t>(x < 8 ? 0 : 40 + x * 2);
        // A keyed block in the middle.
        if (keyed && x >= width / 3 && x < width / 2 && y >= height / 3 && y < height / 2) {
          p[0] = 0xFF;
          p[1] = 0x00;
          p[2] = 0xFF;
        }
      }
    }
    pixels.pixels = bytes.data();
  }
};

struct DrawCase {
  const char* name;
  int bits;
  bool keyed;
  int alpha;
  float rotate, scale, tx, ty;
  bool clipped;
};

const DrawCase kCases[] = {
    {"opaque", 24, false, 255, 0, 1, 100, 50, false},
    {"opaque_32_bit_alpha", 32, false, 255, 0, 1, 100, 50, false},
    {"colour_keyed", 24, true, 255, 0, 1, 100, 50, false},
    {"constant_alpha", 24, false, 128, 0, 1, 100, 50, false},
    {"constant_alpha_32_bit", 32, false, 160, 0, 1, 100, 50, false},
    {"colour_keyed_constant_alpha", 24, true, 100, 0, 1, 100, 50, false},
    {"rotated", 24, false, 255, 30, 1, 300, 100, false},
    {"rotated_keyed", 24, true, 255, -20, 1, 300, 100, false},
    {"scaled", 24, false, 255, 0, 1.5f, 200, 150, false},
    {"scaled_alpha", 32, false, 200, 0, 2, 200, 150, false},
    {"clipped", 24, false, 255, 0, 1, 100, 50, true},
    {"rotated_clipped", 32, false, 255, 15, 1, 120, 60, true},
};

const Rect kClip{130, 70, 190, 110};
const Rect kSource{0, 0, 96, 64};

Transform2D MatrixOf(const DrawCase& c) {
  Transform2D m;
  m.Scale(c.scale, c.scale);
  m.Rotate(c.rotate);
  m.Translate(c.tx, c.ty);
  return m;
}

// A background that shows blending: a smooth field of colour.
void PaintBackground() {
  const DisplayState& ds = GetDisplayState();
  for (int y = 0; y < 600; ++y) {
    Rect row{0, y, 800, y + 1};
    FillScreenRect(&row, static_cast<uint32_t>((y / 3) | ((255 - y / 3) << 8) | (90 << 16)));
  }
  (void)ds;
}

Frame DrawOnPath(bool hardware, const DrawCase& c, const TestImage& image) {
  RendererFixture f(hardware);
  EXPECT_EQ(f.Open(), kHrOk);
  EXPECT_EQ(GetDisplayState().use3D, hardware);
  EXPECT_TRUE(f.renderer->BeginFrame(true));
  PaintBackground();
  const Transform2D m = MatrixOf(c);
  const Rect* clip = c.clipped ? &kClip : nullptr;
  DisplayState& ds = GetDisplayState();
  if (hardware) {
    TextureTile* tiles = nullptr;
    EXPECT_TRUE(CreateTextureTiles(image.pixels, &tiles));
    ds.blendEnabled = true;
    EXPECT_TRUE(DrawTextureTiles(tiles, kSource, m, c.alpha, clip));
    ds.blendEnabled = false;
    ReleaseTextureTiles(&tiles);
  } else {
    uint8_t* cache = nullptr;
    int step = 0;
    EXPECT_TRUE(CreateSoftwareCache(image.pixels, &cache, &step));
    SoftwareSource source{cache,
                          step,
                          image.pixels.width,
                          image.pixels.height,
                          image.pixels.bitsPerPixel,
                          image.pixels.hasColorKey};
    EXPECT_TRUE(DrawSoftware(source, kSource, m, c.alpha, clip, ds.softwarePixels, ds.softwarePitch,
                             800, 600));
    FreeSoftwareCache(&cache);
  }
  f.renderer->EndFrame();
  f.renderer->Present();
  return f.Read();
}

// How far a screen pixel's centre lies inside the drawn source rectangle, in source pixels
// (negative outside), and whether the same holds for the clip.
double InsideDistance(const Transform2D& m, int x, int y, const DrawCase& c) {
  double a[6];
  m.GetAffineDoubles(a);
  const double det = a[0] * a[4] - a[1] * a[3];
  const double X = x + 0.5 - a[2], Y = y + 0.5 - a[5];
  const double sx = (a[4] * X - a[1] * Y) / det, sy = (-a[3] * X + a[0] * Y) / det;
  double d =
      std::min({sx, sy, (kSource.right - kSource.left) - sx, (kSource.bottom - kSource.top) - sy});
  // The keyed block's edges are sharp edges inside the picture.
  if (c.keyed) {
    const double kx0 = kSource.right / 3, kx1 = kSource.right / 2;
    const double ky0 = kSource.bottom / 3, ky1 = kSource.bottom / 2;
    const double ex = std::min(std::fabs(sx - kx0), std::fabs(sx - kx1));
    const double ey = std::min(std::fabs(sy - ky0), std::fabs(sy - ky1));
    const bool nearX = ex < 1.5 && sy > ky0 - 1.5 && sy < ky1 + 1.5;
    const bool nearY = ey < 1.5 && sx > kx0 - 1.5 && sx < kx1 + 1.5;
    if (nearX || nearY) d = std::min(d, 0.0);
  }
  if (c.clipped) {
    d = std::min({d, x + 0.5 - kClip.left, y + 0.5 - kClip.top, kClip.right - (x + 0.5),
                  kClip.bottom - (y + 0.5)});
  }
  return d;
}

class PathAgreementTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(PathAgreementTest, BothPathsComposeTheSameFrame) {
  const DrawCase& c = GetParam();
  TestImage image(kSource.right, kSource.bottom, c.bits, c.keyed);
  const Frame hw = DrawOnPath(true, c, image);
  const Frame sw = DrawOnPath(false, c, image);
  const Transform2D m = MatrixOf(c);
  const bool exact = c.rotate == 0 && c.scale == 1;
  // SDL's software rasteriser, the device under the dummy driver, places texels of transformed
  // triangles up to about a texel off; the test images change by 2 per pixel.
  const int tolerance = exact ? 2 : 6;
  int compared = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const double inside = InsideDistance(m, x, y, c);
      // The band along a transformed edge is smoothed by one path only.
      if (!exact && std::fabs(inside) < 1.5 * c.scale) continue;
      for (int ch = 0; ch < 3; ++ch) {
        const int diff = std::abs(hw.At(x, y)[ch] - sw.At(x, y)[ch]);
        ASSERT_LE(diff, tolerance) << "at " << x << "," << y << " channel " << ch;
      }
      if (inside > 0) ++compared;
    }
  }
  EXPECT_GT(compared, c.clipped ? 300 : 2000);
}

INSTANTIATE_TEST_SUITE_P(Draws, PathAgreementTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
