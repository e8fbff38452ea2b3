/*
 * Picks texture formats from a device's offer and rewrites pixel rows into them.
 * ChooseTextureFormats stores its choice in the display state, and the bit count and alpha flag of
 * a chosen format later select the branch in ConvertRow. ConvertRows walks the source forwards and
 * the target backwards, which turns bottom-up rows into top-down ones when dst starts at the last
 * row.
 */
#include "graphics/texture_formats.h"

#include <cstring>

const TexturePixelFormat kFormatArgb8888{
    kPixelFormatRgb | kPixelFormatAlphaPixels, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
const TexturePixelFormat kFormatArgb4444{
    kPixelFormatRgb | kPixelFormatAlphaPixels, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
const TexturePixelFormat kFormatRgb565{kPixelFormatRgb, 16, 0xF800, 0x07E0, 0x001F, 0};

bool ChooseTextureFormats(uint32_t offered, DisplayState* state) {
  // This fallback stands even when neither ARGB format is offered, so callers must go by the
  // return value.
  state->alphaFormat = kFormatArgb4444;
  state->foundFormats = offered & (kFoundArgb4444 | kFoundArgb8888 | kFoundRgb565);
  if (offered & kFoundArgb8888) state->alphaFormat = kFormatArgb8888;
  state->opaqueFormat = (offered & kFoundRgb565) ? kFormatRgb565 : TexturePixelFormat{};
  return (offered & (kFoundArgb8888 | kFoundArgb4444)) != 0;
}

namespace {

// Byte writes fix the order as low byte first and need no alignment.
inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline bool IsKey(const uint8_t* s, uint32_t key) {
  return (static_cast<uint32_t>(s[0]) | (s[1] << 8) | (s[2] << 16)) == key;
}

// A pair of depths that fits no branch leaves the target row untouched.
void ConvertRow(const uint8_t* s, int srcBits, uint8_t* d, int dstBits, int columns,
                bool targetHasAlpha, bool keyed, uint32_t key) {
  if (dstBits == 32 && srcBits == 32) {
    std::memcpy(d, s, static_cast<size_t>(columns) * 4);
  } else if (dstBits == 32 && srcBits == 24) {
    for (int x = 0; x < columns; ++x, s += 3, d += 4) {
      if (keyed && IsKey(s, key)) {
        d[0] = d[1] = d[2] = d[3] = 0;
      } else {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = 255;
      }
    }
  } else if (dstBits == 16 && !targetHasAlpha && srcBits == 24) {
    // Only the top 5, 6 and 5 bits survive: B, G, R of 0, 0, 255 give 31 << 11 = 0xF800.
    for (int x = 0; x < columns; ++x, s += 3, d += 2)
      Put16(d, static_cast<uint16_t>(((s[2] >> 3) << 11) | ((s[1] >> 2) << 5) | (s[0] >> 3)));
  } else if (dstBits == 16 && targetHasAlpha && srcBits == 32) {
    // Each channel keeps its top 4 bits, so alpha 128 becomes 8.
    for (int x = 0; x < columns; ++x, s += 4, d += 2)
      Put16(d, static_cast<uint16_t>(((s[3] >> 4) << 12) | ((s[2] >> 4) << 8) | ((s[1] >> 4) << 4) |
                                     (s[0] >> 4)));
  } else if (dstBits == 16 && targetHasAlpha && srcBits == 24) {
    for (int x = 0; x < columns; ++x, s += 3, d += 2) {
      if (keyed && IsKey(s, key)) {
        Put16(d, 0);
      } else {
        Put16(d, static_cast<uint16_t>(0xF000 | ((s[2] >> 4) << 8) | ((s[1] >> 4) << 4) |
                                       (s[0] >> 4)));
      }
    }
  } else if (dstBits == srcBits && srcBits > 8) {
    std::memcpy(d, s, static_cast<size_t>(columns) * (srcBits / 8));
  }
}

}  // namespace

void ConvertRows(const uint8_t* src, int srcPitch, int srcBits, uint8_t* dst, int dstPitch,
                 int dstBits, int columns, int rows, bool targetHasAlpha, bool keyed,
                 uint32_t key) {
  if (srcBits == 8 || !src || !dst) return;
  for (int r = 0; r < rows; ++r) {
    ConvertRow(src, srcBits, dst, dstBits, columns, targetHasAlpha, keyed, key);
    src += srcPitch;
    dst -= dstPitch;
  }
}
