// The pixel operations over whole rows: the kit works on runs of pixels at a time and on the
// rest one by one, so every width must give what the per-pixel formulas give, and nothing past
// the region may change.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/imaging.h"

namespace {

using namespace platform;

// Widths that end a row after whole runs, inside a run and before the first.
constexpr int kWidths[] = {1, 3, 4, 7, 16, 21, 37};
constexpr int kRows = 3;
constexpr int kPad = 12;  // bytes past each row that must stay

struct Rows {
  int width, step;
  std::vector<uint8_t> bytes;
  // Pseudo-random bytes with many 0s and 255s, the values the operations treat specially.
  Rows(int w, uint32_t seed)
      : width(w), step(w * 4 + kPad), bytes(static_cast<size_t>(step) * kRows) {
    for (uint8_t& b : bytes) {
      seed = seed * 1103515245u + 12345u;
      const uint32_t r = seed >> 16;
      b = r % 5 == 0 ? 0 : r % 5 == 1 ? 255 : static_cast<uint8_t>(r);
    }
  }
  uint8_t* At(int x, int y) { return bytes.data() + y * step + x * 4; }
};

// A premultiplied copy: every colour at most its alpha, as the over operator expects.
Rows Premultiplied(Rows rows) {
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < rows.width; ++x) {
      uint8_t* p = rows.At(x, y);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(Mul255(p[c], p[3]));
    }
  return rows;
}

struct Case {
  const char* name;
  bool premultipliedSource;
  // The operation over the region from (0, 0) of src onto dst.
  std::function<int(Rows& src, Rows& dst)> run;
  // The expected destination pixel from the source and destination pixels.
  std::function<void(const uint8_t* s, uint8_t* d)> pixel;
};

uint8_t Saturate(uint32_t v) {
  return static_cast<uint8_t>(v > 255 ? 255 : v);
}

const uint8_t kFactors[4] = {200, 0, 255, 77};
const uint8_t kAdd[3] = {10, 255, 0};
const uint8_t kColour[4] = {9, 8, 7, 6};

const Case kCases[] = {
    {"copy colour", false,
     [](Rows& s, Rows& d) {
       return ImagingCopy_AC4(s.At(0, 0), s.step, d.At(0, 0), d.step, {s.width, kRows});
     },
     [](const uint8_t* s, uint8_t* d) {
       for (int c = 0; c < 3; ++c) d[c] = s[c];
     }},
    {"premultiplied over", true,
     [](Rows& s, Rows& d) {
       return ImagingOverPremul_C4(s.At(0, 0), s.step, d.At(0, 0), d.step, {s.width, kRows});
     },
     [](const uint8_t* s, uint8_t* d) {
       const uint32_t k = 255 - s[3];
       for (int c = 0; c < 3; ++c) d[c] = Saturate(s[c] + Mul255(k, d[c]));
       d[3] = static_cast<uint8_t>(s[3] + Mul255(k, d[3]));
     }},
    {"alpha-scaled premultiplied over", true,
     [](Rows& s, Rows& d) {
       return ImagingOverPremulScaled_C4(s.At(0, 0), s.step, 160, d.At(0, 0), d.step,
                                         {s.width, kRows});
     },
     [](const uint8_t* s, uint8_t* d) {
       uint32_t scaled[4];
       for (int c = 0; c < 4; ++c) scaled[c] = Mul255(s[c], 160);
       const uint32_t k = 255 - scaled[3];
       for (int c = 0; c < 3; ++c) d[c] = Saturate(scaled[c] + Mul255(k, d[c]));
       d[3] = static_cast<uint8_t>(scaled[3] + Mul255(k, d[3]));
     }},
    {"constant-alpha over", false,
     [](Rows& s, Rows& d) {
       return ImagingOverConstAlpha_C4(s.At(0, 0), s.step, 90, d.At(0, 0), d.step,
                                       {s.width, kRows});
     },
     [](const uint8_t* s, uint8_t* d) {
       for (int c = 0; c < 4; ++c)
         d[c] = static_cast<uint8_t>(Mul255(s[c], 90) + Mul255(165, d[c]));
     }},
    {"multiply into", false,
     [](Rows& s, Rows& d) {
       return ImagingMulC_C4(s.At(0, 0), s.step, kFactors, d.At(0, 0), d.step, {s.width, kRows});
     },
     [](const uint8_t* s, uint8_t* d) {
       for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(Mul255(s[c], kFactors[c]));
     }},
    {"multiply colour in place", false,
     [](Rows&, Rows& d) {
       return ImagingMulC_AC4_InPlace(kFactors, d.At(0, 0), d.step, {d.width, kRows});
     },
     [](const uint8_t*, uint8_t* d) {
       for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(Mul255(d[c], kFactors[c]));
     }},
    {"add colour in place", false,
     [](Rows&, Rows& d) {
       return ImagingAddC_AC4_InPlace(kAdd, d.At(0, 0), d.step, {d.width, kRows});
     },
     [](const uint8_t*, uint8_t* d) {
       for (int c = 0; c < 3; ++c) d[c] = Saturate(d[c] + kAdd[c]);
     }},
    {"premultiply in place", false,
     [](Rows&, Rows& d) {
       return ImagingPremultiply_AC4_InPlace(d.At(0, 0), d.step, {d.width, kRows});
     },
     [](const uint8_t*, uint8_t* d) {
       for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(Mul255(d[c], d[3]));
     }},
    {"set colour", false,
     [](Rows&, Rows& d) {
       return ImagingSet_AC4(kColour, d.At(0, 0), d.step, {d.width, kRows});
     },
     [](const uint8_t*, uint8_t* d) {
       for (int c = 0; c < 3; ++c) d[c] = kColour[c];
     }},
};

TEST(ImagingRows, EveryWidthGivesThePerPixelResult) {
  for (const Case& c : kCases) {
    for (int width : kWidths) {
      SCOPED_TRACE(testing::Message() << c.name << ", width " << width);
      Rows src(width, 1);
      if (c.premultipliedSource) src = Premultiplied(src);
      Rows dst(width, 2);
      Rows expected = dst;
      for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < width; ++x) c.pixel(src.At(x, y), expected.At(x, y));
      ASSERT_EQ(c.run(src, dst), kImagingOk);
      for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < width + kPad / 4; ++x)
          for (int ch = 0; ch < 4; ++ch)
            ASSERT_EQ(dst.At(x, y)[ch], expected.At(x, y)[ch])
                << x << "," << y << " channel " << ch;
    }
  }
}

// Inside the picture a warp is the plain bilinear sum: a shift by half a pixel on both axes
// gives (p00 + p10 + p01 + p11 + 2) / 4 in every channel, rounded as the 8-bit weights round.
TEST(ImagingRows, HalfPixelShiftAveragesFourNeighboursInside) {
  constexpr int kSide = 24;
  Rows src(kSide, 3);
  std::vector<uint8_t> square(static_cast<size_t>(kSide) * 4 * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide * 4; ++x) square[y * kSide * 4 + x] = src.At(0, y % kRows)[x];
  const int step = kSide * 4;
  std::vector<uint8_t> dst(square.size(), 7);
  const double shift[6] = {1, 0, 0.5, 0, 1, 0.5};
  ASSERT_EQ(ImagingWarpAffine_C4(square.data(), {kSide, kSide}, step, {0, 0, kSide, kSide},
                                 dst.data(), step, {0, 0, kSide, kSide}, shift),
            kImagingOk);
  for (int y = 1; y < kSide - 1; ++y)
    for (int x = 1; x < kSide - 1; ++x)
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int px, int py) { return square[py * step + px * 4 + c]; };
        const uint32_t sum = 16384u * (at(x - 1, y - 1) + at(x, y - 1) + at(x - 1, y) + at(x, y));
        ASSERT_EQ(dst[y * step + x * 4 + c], (sum + 32768) >> 16) << x << "," << y << " " << c;
      }
}

}  // namespace
