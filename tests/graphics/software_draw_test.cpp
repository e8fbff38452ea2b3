/*
 * Checks the software drawing path on plain memory, with no renderer or display. Most draw tests
 * build an image and its cache with Cached, place it with a matrix over a Target of known bytes,
 * and compare single pixels inside and just outside the drawn area. Further tests look at the
 * cache contents, at the blend and fill of rectangles, and at the scratch buffer, which is shared
 * state and so is freed before and after its test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/software_draw.h"
#include "platform/imaging.h"

namespace {

// A 32-bit top-down destination of 64 by 48 pixels filled with one B, G, R, A value.
struct Target {
  static constexpr int kW = 64, kH = 48;
  std::vector<uint8_t> px = std::vector<uint8_t>(kW * kH * 4);
  explicit Target(uint32_t bgra = 0x11223344) {
    // The value is copied in little-endian order, so the default 0x11223344 becomes B 0x44, G
    // 0x33, R 0x22, A 0x11. Tests look for 0x44 and 0x11 to show that a pixel was not touched.
    for (int i = 0; i < kW * kH; ++i) std::memcpy(&px[i * 4], &bgra, 4);
  }
  uint8_t* At(int x, int y) { return &px[(y * kW + x) * 4]; }
};

// An image and its software cache.
struct Cached {
  std::vector<uint8_t> bytes;
  ImagePixels image;
  uint8_t* cache = nullptr;
  int step = 0;

  // Builds a picture of one colour with at most two special pixels: the top left one takes
  // alphaCorner at 32 bits, and (1, 1) takes the key colour when keyed. The cache is made last, as
  // it is computed from the finished bytes.
  Cached(int w, int h, int bits, bool keyed, uint8_t alphaCorner = 255) {
    const int bpp = bits / 8;
    image = ImagePixels{nullptr, (w * bpp + 3) & ~3, w, h, bits, keyed, 0x000000FF};
    bytes.assign(static_cast<size_t>(image.stride) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Rows are stored bottom-up, so picture row y sits in stored row h - 1 - y. With h = 4,
        // the top row is stored row 3.
        uint8_t* p = &bytes[(h - 1 - y) * image.stride + x * bpp];
        p[0] = 100;
        p[1] = 150;
        p[2] = 200;
        if (bits == 32) p[3] = (x == 0 && y == 0) ? alphaCorner : 255;
        if (keyed && x == 1 && y == 1) {  // the key 0x000000FF is the bytes B 0xFF, G 0, R 0
          p[0] = 0xFF;
          p[1] = 0;
          p[2] = 0;
        }
      }
    image.pixels = bytes.data();
    EXPECT_TRUE(CreateSoftwareCache(image, &cache, &step));
  }
  ~Cached() { FreeSoftwareCache(&cache); }
  // The returned source only points at the cache, so it must not be used after this object is
  // gone.
  SoftwareSource Source() const {
    return SoftwareSource{
        cache, step, image.width, image.height, image.bitsPerPixel, image.hasColorKey};
  }
};

Transform2D Moved(float x, float y) {
  Transform2D m;
  m.Translate(x, y);
  return m;
}

TEST(SoftwareDrawTest, OpaqueCopyKeepsTheDestinationAlpha) {
  Cached img(8, 4, 24, false);
  Target t;
  ASSERT_TRUE(DrawSoftware(img.Source(), Rect{0, 0, 8, 4}, Moved(10, 20), 255, nullptr, t.px.data(),
                           Target::kW * 4, Target::kW, Target::kH));
  EXPECT_EQ(t.At(10, 20)[0], 100);
  // The last pixel of an 8 by 4 image placed at (10, 20) is (10 + 7, 20 + 3).
  EXPECT_EQ(t.At(17, 23)[2], 200);
  EXPECT_EQ(t.At(10, 20)[3], 0x11);  // alpha byte untouched
  EXPECT_EQ(t.At(18, 20)[0], 0x44);  // right of the image untouched
}

TEST(SoftwareDrawTest, HalfPixelShiftWithoutScaleStillCopiesAtTheWholePixel) {
  Cached img(8, 4, 24, false);
  Target t;
  // The shift of 10.5 is drawn as 10: columns 10 to 17 hold the plain source value and column 18
  // keeps the background. A smoothed draw would mix the values at both ends.
  ASSERT_TRUE(DrawSoftware(img.Source(), Rect{0, 0, 8, 4}, Moved(10.5f, 20), 255, nullptr,
                           t.px.data(), Target::kW * 4, Target::kW, Target::kH));
  EXPECT_EQ(t.At(10, 20)[0], 100);
  EXPECT_EQ(t.At(17, 20)[0], 100);
  EXPECT_EQ(t.At(18, 20)[0], 0x44);
}

TEST(SoftwareDrawTest, TransparentPixelsAndColourKeysShowTheDestination) {
  Cached alpha(4, 4, 32, false, 0);
  Cached keyed(4, 4, 24, true);
  Target t;
  ASSERT_TRUE(DrawSoftware(alpha.Source(), Rect{0, 0, 4, 4}, Moved(0, 0), 255, nullptr, t.px.data(),
                           Target::kW * 4, Target::kW, Target::kH));
  ASSERT_TRUE(DrawSoftware(keyed.Source(), Rect{0, 0, 4, 4}, Moved(10, 0), 255, nullptr,
                           t.px.data(), Target::kW * 4, Target::kW, Target::kH));
  EXPECT_EQ(t.At(0, 0)[0], 0x44);  // alpha 0 corner
  EXPECT_EQ(t.At(1, 0)[0], 100);
  EXPECT_EQ(t.At(11, 1)[0], 0x44);  // key pixel
  EXPECT_EQ(t.At(11, 1)[3], 0x11);
  // The background alpha was 0x11, so 255 shows that a keyed draw writes the alpha byte too,
  // unlike the opaque copy.
  EXPECT_EQ(t.At(10, 1)[3], 255);  // a drawn keyed pixel is opaque
}

TEST(SoftwareDrawTest, ConstantAlphaMixesAllFourBytes) {
  Cached img(4, 4, 24, false);
  // Over a zero destination nothing of the background is added, so each byte is just the source
  // times the alpha: 100 becomes about 50 and the opaque alpha 255 becomes 128.
  Target t(0x00000000);
  ASSERT_TRUE(DrawSoftware(img.Source(), Rect{0, 0, 4, 4}, Moved(0, 0), 128, nullptr, t.px.data(),
                           Target::kW * 4, Target::kW, Target::kH));
  EXPECT_EQ(t.At(0, 0)[0], platform::Mul255(100, 128));
  EXPECT_EQ(t.At(0, 0)[2], platform::Mul255(200, 128));
  EXPECT_EQ(t.At(0, 0)[3], platform::Mul255(255, 128));
}

TEST(SoftwareDrawTest, NothingOutsideTheClipOrTheDestination) {
  Cached img(8, 8, 32, false);
  Target t;
  const Rect clip{20, 0, 40, 40};
  // The image covers columns 0 to 8 and the clip starts at column 20, so they share no pixel and
  // the call returns false.
  EXPECT_FALSE(DrawSoftware(img.Source(), Rect{0, 0, 8, 8}, Moved(0, 0), 255, &clip, t.px.data(),
                            Target::kW * 4, Target::kW, Target::kH));
  EXPECT_EQ(t.At(0, 0)[0], 0x44);
  // A clip far larger than the destination, rotated past its edges: nothing is written outside
  // the buffer (the sanitizer build checks), the inside is drawn.
  const Rect wide{-65535, -65535, 65535, 65535};
  Transform2D m;
  // Scaling turns the 8 pixel side into 160, more than the target's 64 by 48, so the rotated
  // square runs over its edges.
  m.Scale(20, 20);
  m.Rotate(30);
  m.Translate(-30, -40);
  EXPECT_TRUE(DrawSoftware(img.Source(), Rect{0, 0, 8, 8}, m, 200, &wide, t.px.data(),
                           Target::kW * 4, Target::kW, Target::kH));
}

TEST(SoftwareDrawTest, SourceOutsideTheImageIsRefused) {
  Cached img(8, 8, 24, false);
  Target t;
  // An overhanging source is refused whole, not trimmed, so callers must cut it to the image
  // first. Here 12 is past the width of 8, and below the left edge is -1.
  EXPECT_FALSE(DrawSoftware(img.Source(), Rect{4, 4, 12, 12}, Moved(0, 0), 255, nullptr,
                            t.px.data(), Target::kW * 4, Target::kW, Target::kH));
  EXPECT_FALSE(DrawSoftware(img.Source(), Rect{-1, 0, 4, 4}, Moved(0, 0), 255, nullptr, t.px.data(),
                            Target::kW * 4, Target::kW, Target::kH));
}

TEST(SoftwareDrawTest, EightBitImagesHaveNoCache) {
  std::vector<uint8_t> bytes(8 * 8, 0x80);
  ImagePixels mask{bytes.data(), 8, 8, 8, 8, false, 0};
  uint8_t* cache = nullptr;
  int step = 0;
  EXPECT_FALSE(CreateSoftwareCache(mask, &cache, &step));
  EXPECT_EQ(cache, nullptr);
}

TEST(SoftwareDrawTest, CacheOfA32BitImageIsPremultipliedAndTopDown) {
  std::vector<uint8_t> bytes(2 * 2 * 4);
  // Stored bottom-up: the first stored row is the picture's bottom row.
  const uint8_t bottom[8] = {10, 10, 10, 255, 10, 10, 10, 255};
  const uint8_t top[8] = {200, 100, 50, 128, 0, 0, 0, 0};
  std::memcpy(bytes.data(), bottom, 8);
  std::memcpy(bytes.data() + 8, top, 8);
  ImagePixels image{bytes.data(), 8, 2, 2, 32, false, 0};
  uint8_t* cache = nullptr;
  int step = 0;
  ASSERT_TRUE(CreateSoftwareCache(image, &cache, &step));
  // Colour is stored already multiplied by alpha: 200 at alpha 128 becomes about 100, and 50
  // becomes about 25.
  EXPECT_EQ(cache[0], platform::Mul255(200, 128));
  EXPECT_EQ(cache[2], platform::Mul255(50, 128));
  EXPECT_EQ(cache[3], 128);
  // One step further is the second cache row, which is the picture's bottom row. Its alpha is 255,
  // so 10 stays 10.
  EXPECT_EQ(cache[step], 10);
  FreeSoftwareCache(&cache);
}

TEST(ScreenBlendTest, BlendDarkensAndTints) {
  struct Case {
    int alpha;
    uint32_t colour;
    uint8_t before, after;
  };
  // The third case keeps 127/255 of the old value: 200 * 127 / 255 is 99.6, cut to 99. The last
  // one puts 0x80 in the low byte of the colour and finds it in px[2], so red is the low byte.
  const Case cases[] = {
      {0, 0, 200, 200}, {255, 0x00FFFFFF, 10, 255}, {128, 0, 200, 99}, {255, 0x00000080, 0, 128}};
  for (const Case& c : cases) {
    // The value 77 in the alpha byte must survive, since blending changes only the three colour
    // bytes.
    uint8_t px[4] = {c.before, c.before, c.before, 77};
    Rect r{0, 0, 1, 1};
    BlendRect32(px, 4, 1, 1, &r, c.alpha, c.colour);
    EXPECT_EQ(px[2], c.after) << c.alpha;
    EXPECT_EQ(px[3], 77);
  }
  uint8_t px[4] = {1, 2, 3, 4};
  // Left equals right, so the rectangle has no pixels and both calls must leave the buffer alone.
  Rect empty{0, 0, 0, 1};
  BlendRect32(px, 4, 1, 1, &empty, 255, 0x00FFFFFF);
  FillRect32(px, 4, 1, 1, &empty, 0x00FFFFFF);
  EXPECT_EQ(px[0], 1);
}

TEST(ScratchTest, GrowsToTheLargestSizeAskedAndNeverBelow512) {
  // The buffer outlives single calls, so an earlier user could have left it larger than this test
  // expects.
  FreeScratch();
  ASSERT_TRUE(EnsureScratch(10, 10, true));
  EXPECT_EQ(Scratch().width, 512);
  EXPECT_EQ(Scratch().height, 512);
  ASSERT_TRUE(EnsureScratch(600, 20, false));
  EXPECT_EQ(Scratch().width, 604);
  EXPECT_EQ(Scratch().height, 512);
  Scratch().pixels[0] = 9;
  // A smaller request does not shrink the buffer, and passing true clears it: the 9 written above
  // reads as 0.
  ASSERT_TRUE(EnsureScratch(4, 4, true));
  EXPECT_EQ(Scratch().width, 604);
  EXPECT_EQ(Scratch().pixels[0], 0);
  FreeScratch();
  EXPECT_EQ(Scratch().pixels, nullptr);
}

}  // namespace
