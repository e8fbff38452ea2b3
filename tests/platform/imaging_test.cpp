/*
 * Checks the pixel operations on images small enough to work out by hand. A test fills a Buffer
 * with a known background value, runs one operation over part or all of it, and compares the
 * pixels with figures written into the test. Bytes that should stay are compared as well, so that
 * a write outside the region or into another channel shows up. The arithmetic and over tests build
 * on the rounding that the Mul255 test pins down, and the warp tests add a matrix and source and
 * destination regions.
 */
#include "platform/imaging.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace platform;

// A 4-byte-pixel test buffer with a padded step, so that writes outside the region show up.
struct Buffer {
  // Must stay declared before bytes: members are initialised in declaration order, and the size of
  // bytes is computed from step.
  int width, height, step;
  std::vector<uint8_t> bytes;
  Buffer(int w, int h, uint8_t fill, int channels = 4)
      : width(w), height(h), step(w * channels + 8), bytes(static_cast<size_t>(step) * h, fill) {}
  // The buffer does not remember its channel count, so callers pass the one given to the
  // constructor; another count would point at the wrong byte.
  uint8_t* At(int x, int y, int channels = 4) { return bytes.data() + y * step + x * channels; }
  // Reads four bytes whatever the buffer holds, so it fits 4-channel buffers.
  std::vector<uint8_t> Pixel(int x, int y) { return {At(x, y), At(x, y) + 4}; }
};

using Px = std::vector<uint8_t>;

TEST(Imaging, Mul255KeepsTheEndsAndStaysWithinOne) {
  for (uint32_t x = 0; x < 256; ++x) {
    EXPECT_EQ(Mul255(x, 255), x);
    EXPECT_EQ(Mul255(x, 0), 0u);
    for (uint32_t y = 0; y < 256; ++y) {
      const uint32_t m = Mul255(x, y);
      // The bounds are x * y / 255 rounded down and up. For 127 and 200 the quotient is 25400 /
      // 255 = 99.6, so this check would take 99 or 100; the fixed values below settle on 99.
      ASSERT_TRUE(m >= x * y / 255 && m <= (x * y + 254) / 255) << x << " " << y;
    }
  }
  EXPECT_EQ(Mul255(1, 128), 0u);  // the kit's formula, not round-to-nearest
  EXPECT_EQ(Mul255(127, 200), 99u);
}

TEST(Imaging, AllocAlignsRowsAndRefusesBadSizes) {
  for (int channels : {1, 3, 4}) {
    int step = 0;
    // At 33 pixels the rows take 33, 99 or 132 bytes, none a multiple of 32, so an unpadded step
    // would fail here.
    uint8_t* p = ImagingAlloc(33, 5, channels, &step);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
    EXPECT_EQ(step % 32, 0);
    EXPECT_GE(step, 33 * channels);
    // Writes the padding too, since all step * 5 bytes belong to the allocation.
    std::memset(p, 1, static_cast<size_t>(step) * 5);
    ImagingFree(p);
  }
  // Starts away from 0 to show that a refused request resets the step.
  int step = 7;
  EXPECT_EQ(ImagingAlloc(0, 5, 4, &step), nullptr);
  EXPECT_EQ(step, 0);
  EXPECT_EQ(ImagingAlloc(5, -1, 4, &step), nullptr);
  EXPECT_EQ(ImagingAlloc(5, 5, 2, &step), nullptr);
  // A single row of 4 * 0x7FFFFFFF bytes is already beyond a 32-bit int, so the size must be
  // refused and not wrap to a small one.
  EXPECT_EQ(ImagingAlloc(0x7FFFFFFF, 0x7FFFFFFF, 4, &step), nullptr);
}

TEST(Imaging, SetAndCopyTouchOnlyTheirRegionAndChannels) {
  // Every case writes the 2 by 2 region at (1, 1) of a 4 by 4 buffer of 9s.
  Buffer source(2, 2, 50);
  Buffer rgb(2, 2, 60, 3);
  Buffer plane(2, 2, 77, 1);
  const uint8_t bgra[4] = {1, 2, 3, 4};
  const ImagingSize size{2, 2};
  struct Case {
    const char* name;
    std::function<int(Buffer*)> run;
    Px inside;
  };
  const Case cases[] = {
      {"set all",
       [&](Buffer* d) { return ImagingSet_C4(bgra, d->At(1, 1), d->step, size); },
       {1, 2, 3, 4}},
      {"set colour",
       [&](Buffer* d) { return ImagingSet_AC4(bgra, d->At(1, 1), d->step, size); },
       {1, 2, 3, 9}},
      {"set alpha",
       [&](Buffer* d) { return ImagingSetChannel_C4(4, 3, d->At(1, 1), d->step, size); },
       {9, 9, 9, 4}},
      {"copy all",
       [&](Buffer* d) {
         return ImagingCopy_C4(source.At(0, 0), source.step, d->At(1, 1), d->step, size);
       },
       {50, 50, 50, 50}},
      {"copy colour",
       [&](Buffer* d) {
         return ImagingCopy_AC4(source.At(0, 0), source.step, d->At(1, 1), d->step, size);
       },
       {50, 50, 50, 9}},
      {"copy 3 into 4",
       [&](Buffer* d) {
         return ImagingCopy_C3AC4(rgb.At(0, 0, 3), rgb.step, d->At(1, 1), d->step, size);
       },
       {60, 60, 60, 9}},
      {"copy plane into alpha",
       [&](Buffer* d) {
         // The 3 before the size picks the destination channel: the plane's 77 lands in byte 3 and
         // the colours keep their 9s.
         return ImagingCopy_C1C4(plane.At(0, 0, 1), plane.step, d->At(1, 1), d->step, 3, size);
       },
       {9, 9, 9, 77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh buffer for each case, or the previous case's pixels would pass for background.
    Buffer dst(4, 4, 9);
    ASSERT_EQ(c.run(&dst), kImagingOk);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
        // Px(4, 9) with round brackets is four bytes of 9; braces would make the two bytes 4 and
        // 9.
        EXPECT_EQ(dst.Pixel(x, y), inside ? c.inside : Px(4, 9)) << x << "," << y;
      }
      EXPECT_EQ(dst.bytes[y * dst.step + 16], 9);  // the step's padding
    }
  }
}

TEST(Imaging, ArithmeticFollowsMul255) {
  Buffer src(1, 1, 0);
  Buffer dst(1, 1, 0);
  const uint8_t s[4] = {200, 100, 255, 128};
  std::memcpy(src.At(0, 0), s, 4);

  // By channel: 200 * 128 / 255 = 100.4 gives 100, 255 keeps 100, 0 clears 255, and 128 * 64 / 255
  // = 32.1 gives 32. The in-place form below leaves alpha at 128.
  const uint8_t half[4] = {128, 255, 0, 64};
  ImagingMulC_C4(src.At(0, 0), src.step, half, dst.At(0, 0), dst.step, {1, 1});
  EXPECT_EQ(dst.Pixel(0, 0), (Px{100, 100, 0, 32}));

  std::memcpy(dst.At(0, 0), s, 4);
  ImagingMulC_AC4_InPlace(half, dst.At(0, 0), dst.step, {1, 1});
  EXPECT_EQ(dst.Pixel(0, 0), (Px{100, 100, 0, 128}));

  // 200 + 100 stops at 255 instead of wrapping to 44, and 255 + 1 stays 255.
  const uint8_t add[3] = {100, 10, 1};
  std::memcpy(dst.At(0, 0), s, 4);
  ImagingAddC_AC4_InPlace(add, dst.At(0, 0), dst.step, {1, 1});
  EXPECT_EQ(dst.Pixel(0, 0), (Px{255, 110, 255, 128}));

  // The pixel is loaded again because the addition overwrote it. Its alpha of 128 then scales 200,
  // 100 and 255 to 100, 50 and 128.
  std::memcpy(dst.At(0, 0), s, 4);
  ImagingPremultiply_AC4_InPlace(dst.At(0, 0), dst.step, {1, 1});
  EXPECT_EQ(dst.Pixel(0, 0), (Px{100, 50, 128, 128}));
}

TEST(Imaging, OverOperators) {
  struct Case {
    const char* name;
    Px s, d;
    int alpha;  // -1: premultiplied over
    Px expected;
  };
  // In "half over" the destination weighs 255 - 128 = 127, and 127 * 200 / 255 gives 99, so the
  // colours are 64 + 99, 0 + 99 and 100 + 99. In "constant 128" both products are cut before they
  // are added: 100 gives 50 + 49 = 99, one less than the two equal inputs.
  const Case cases[] = {
      {"opaque source replaces", {1, 2, 3, 255}, {90, 90, 90, 90}, -1, {1, 2, 3, 255}},
      {"clear source keeps", {0, 0, 0, 0}, {90, 91, 92, 93}, -1, {90, 91, 92, 93}},
      {"half over", {64, 0, 100, 128}, {200, 200, 200, 255}, -1, {163, 99, 199, 255}},
      {"colour saturates", {250, 0, 0, 10}, {255, 0, 0, 0}, -1, {255, 0, 0, 10}},
      {"constant 0 keeps", {1, 2, 3, 4}, {90, 91, 92, 255}, 0, {90, 91, 92, 255}},
      {"constant 255 copies", {1, 2, 3, 4}, {90, 91, 92, 255}, 255, {1, 2, 3, 4}},
      {"constant 128", {200, 0, 100, 255}, {0, 200, 100, 255}, 128, {100, 99, 99, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer src(1, 1, 0), dst(1, 1, 0);
    std::memcpy(src.At(0, 0), c.s.data(), 4);
    std::memcpy(dst.At(0, 0), c.d.data(), 4);
    if (c.alpha < 0) {
      ImagingOverPremul_C4(src.At(0, 0), src.step, dst.At(0, 0), dst.step, {1, 1});
    } else {
      ImagingOverConstAlpha_C4(src.At(0, 0), src.step, static_cast<uint8_t>(c.alpha), dst.At(0, 0),
                               dst.step, {1, 1});
    }
    EXPECT_EQ(dst.Pixel(0, 0), c.expected);
  }
}

TEST(Imaging, BadArgumentsChangeNothing) {
  Buffer dst(2, 2, 9);
  const uint8_t v[4] = {1, 2, 3, 4};
  EXPECT_LT(ImagingSet_C4(v, nullptr, dst.step, {2, 2}), 0);
  EXPECT_LT(ImagingSet_C4(v, dst.At(0, 0), dst.step, {0, 2}), 0);
  // Two pixels need 8 bytes a row, so a step of 4 would make the rows overlap.
  EXPECT_LT(ImagingSet_C4(v, dst.At(0, 0), 4, {2, 2}), 0);  // step shorter than a row
  EXPECT_LT(ImagingCopy_C4(nullptr, 8, dst.At(0, 0), dst.step, {1, 1}), 0);
  // Compares the whole byte vector, padding included.
  EXPECT_EQ(dst.bytes, Buffer(2, 2, 9).bytes);
}

// The 2 by 3 part of a matrix: x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5.
TEST(ImagingWarp, QuarterTurnMovesPixelsExactly) {
  // A 3 by 2 source turned a quarter clockwise on screen: (x, y) -> (1 - y, x) in pixels.
  Buffer src(3, 2, 0);
  // Gives the six pixels the values 5, 15 and so on to 55, so that a swapped or mirrored pixel
  // cannot go unnoticed.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) std::memset(src.At(x, y), 10 * (y * 3 + x) + 5, 4);
  }
  Buffer dst(2, 3, 1);
  // The matrix maps pixel edges, not pixel indices, hence 2 and not 1 as the offset. The centre of
  // source pixel (2, 0) is (2.5, 0.5), which goes to (2 - 0.5, 2.5) = (1.5, 2.5), the centre of
  // destination pixel (1, 2).
  const double m[6] = {0, -1, 2, 1, 0, 0};
  ASSERT_EQ(ImagingWarpAffine_C4(src.At(0, 0), {3, 2}, src.step, {0, 0, 3, 2}, dst.At(0, 0),
                                 dst.step, {0, 0, 2, 3}, m),
            kImagingOk);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.Pixel(1 - y, x), src.Pixel(x, y)) << x << "," << y;
  }
}

TEST(ImagingWarp, WritesInsideAndSmoothsEdges) {
  // A single 200 pixel moved half a pixel right covers half of each of two pixels.
  Buffer src(1, 1, 200);
  Buffer dst(4, 1, 0);
  // Puts the source over x 1.5 to 2.5, so pixels 1 and 2 each get half of 200 over a background of
  // 0.
  const double shift[6] = {1, 0, 1.5, 0, 1, 0};
  ImagingWarpAffine_C4(src.At(0, 0), {1, 1}, src.step, {0, 0, 1, 1}, dst.At(0, 0), dst.step,
                       {0, 0, 4, 1}, shift);
  EXPECT_EQ(dst.Pixel(0, 0), Px(4, 0));
  EXPECT_EQ(dst.Pixel(1, 0), Px(4, 100));
  EXPECT_EQ(dst.Pixel(2, 0), Px(4, 100));
  EXPECT_EQ(dst.Pixel(3, 0), Px(4, 0));

  // Doubling a flat 2 by 2 image placed at (1.5, 1): the source covers x 1.5 to 5.5. Inside it
  // keeps its value exactly, the half-covered rim pixels blend half and half with what was
  // there, and nothing beyond is touched.
  Buffer flat(2, 2, 100, 1);
  // Six rows, of which the destination region below takes in five, so row 5 must keep its 20.
  Buffer big(7, 6, 20, 1);
  const double twice[6] = {2, 0, 1.5, 0, 2, 1};
  ImagingWarpAffine_C1(flat.At(0, 0, 1), {2, 2}, flat.step, {0, 0, 2, 2}, big.At(0, 0, 1), big.step,
                       {0, 0, 7, 5}, twice);
  // Pixels 1 and 5 are half covered, (20 + 100) / 2 = 60, and pixels 2 to 4 lie wholly inside. Row
  // 2 is used because the image spans y 1 to 5, which leaves no blending from above or below.
  const uint8_t expected[7] = {20, 60, 100, 100, 100, 60, 20};
  for (int x = 0; x < 7; ++x) {
    EXPECT_EQ(*big.At(x, 2, 1), expected[x]) << x;
    EXPECT_EQ(*big.At(x, 0, 1), 20) << x;
    EXPECT_EQ(*big.At(x, 5, 1), 20) << x;
  }

  // Only the source region is sampled: a region of the right column alone.
  Buffer two(2, 1, 0, 1);
  *two.At(0, 0, 1) = 50;
  *two.At(1, 0, 1) = 250;
  Buffer out(2, 1, 7, 1);
  // Source coordinates count from the whole image, not from the region, so the right column stays
  // at x 1. Pixel 0 keeps its 7 rather than taking the 50 outside the region.
  const double identity[6] = {1, 0, 0, 0, 1, 0};
  ImagingWarpAffine_C1(two.At(0, 0, 1), {2, 1}, two.step, {1, 0, 1, 1}, out.At(0, 0, 1), out.step,
                       {0, 0, 2, 1}, identity);
  EXPECT_EQ(*out.At(0, 0, 1), 7);
  EXPECT_EQ(*out.At(1, 0, 1), 250);
}

TEST(ImagingWarp, RefusesASingularMatrix) {
  Buffer src(2, 2, 100);
  Buffer dst(2, 2, 9);
  // The determinant is 1 * 4 - 2 * 2 = 0: the matrix flattens the plane to a line and has no
  // inverse.
  const double flat[6] = {1, 2, 0, 2, 4, 0};
  EXPECT_EQ(ImagingWarpAffine_C4(src.At(0, 0), {2, 2}, src.step, {0, 0, 2, 2}, dst.At(0, 0),
                                 dst.step, {0, 0, 2, 2}, flat),
            kImagingCoefficientError);
  EXPECT_EQ(dst.bytes, Buffer(2, 2, 9).bytes);
}

}  // namespace
