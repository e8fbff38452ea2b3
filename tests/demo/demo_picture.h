#pragma once
// The picture that every image of the images screen holds, in each file format: 6 by 4 blocks
// of 8 by 8 pixels. The red, green, blue and yellow corners show orientation and channel order;
// the 16 by 16 magenta centre is the colour key of the keyed draws and the transparent hole of
// the formats with transparency; the other blocks are a gradient. Blocks of one colour keep
// JPEG's 8 by 8 blocks flat, so even the JPEG holds the key colour exactly.
//
// The generator writes the files from it and the screen's test predicts pixels with it.
#include <cstdint>

struct DemoRgba {
  uint8_t r, g, b, a;
};

constexpr int kDemoPictureWidth = 48;
constexpr int kDemoPictureHeight = 32;
constexpr int kDemoBlock = 8;
constexpr uint32_t kDemoKeyColour = 0xFF00FF;  // magenta, the same as COLORREF and as RGB

// Which alpha the picture carries.
enum class DemoAlpha {
  kNone,     // opaque everywhere, the hole magenta
  kRgba,     // the hole transparent, the gradient blocks of the bottom row half transparent
  kPalette,  // the hole transparent, the yellow corner half transparent (tRNS entries)
  kMask,     // the grey mask: 0 in the hole, then darker by block row
};

inline bool DemoInHole(int x, int y) {
  return x >= 16 && x < 32 && y >= 8 && y < 24;
}

// The colour at (x, y), counted from the top-left, for pictures without alpha.
inline DemoRgba DemoPatternColour(int x, int y) {
  const int bx = x / kDemoBlock, by = y / kDemoBlock;
  const int last = kDemoPictureWidth / kDemoBlock - 1, bottom = kDemoPictureHeight / kDemoBlock - 1;
  if (DemoInHole(x, y)) return {255, 0, 255, 255};
  if (bx == 0 && by == 0) return {255, 0, 0, 255};
  if (bx == last && by == 0) return {0, 255, 0, 255};
  if (bx == 0 && by == bottom) return {0, 0, 255, 255};
  if (bx == last && by == bottom) return {255, 255, 0, 255};
  return {static_cast<uint8_t>(60 + bx * 30), static_cast<uint8_t>(80 + by * 40),
          static_cast<uint8_t>(200 - bx * 24), 255};
}

// The alpha at (x, y) of a picture of that kind (for kMask the grey level of the mask).
inline uint8_t DemoPatternAlpha(DemoAlpha kind, int x, int y) {
  const int bx = x / kDemoBlock, by = y / kDemoBlock;
  switch (kind) {
    case DemoAlpha::kNone:
      return 255;
    case DemoAlpha::kRgba:
      if (DemoInHole(x, y)) return 0;
      return by == 3 && bx >= 1 && bx <= 4 ? 128 : 255;
    case DemoAlpha::kPalette:
      if (DemoInHole(x, y)) return 0;
      return bx == 5 && by == 3 ? 128 : 255;
    case DemoAlpha::kMask:
      return DemoInHole(x, y) ? 0 : static_cast<uint8_t>(255 - by * 48);
  }
  return 255;
}

// The backdrop behind every cell: a checkerboard of two greys, so that what is transparent shows.
constexpr int kDemoBackdropWidth = 128;
constexpr int kDemoBackdropHeight = 80;
constexpr int kDemoCheckerSquare = 8;
constexpr uint8_t kDemoCheckerLight = 0xB4;
constexpr uint8_t kDemoCheckerDark = 0x78;

inline uint8_t DemoCheckerGrey(int x, int y) {
  return ((x / kDemoCheckerSquare + y / kDemoCheckerSquare) % 2) ? kDemoCheckerDark
                                                                 : kDemoCheckerLight;
}
