#include "graphics/texture_formats.h"

#include <cstring>

const TexturePixelFormat kFormatArgb8888{
    kPixelFormatRgb | kPixelFormatAlphaPixels, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
const TexturePixelFormat kFormatArgb4444{
    kPixelFormatRgb | kPixelFormatAlphaPixels, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
const TexturePixelFormat kFormatRgb565{kPixelFormatRgb, 16, 0xF800, 0x07E0, 0x001F, 0};

bool ChooseTextureFormats(uint32_t offered, DisplayState* state) {
  state->alphaFormat = kFormatArgb4444;
  state->foundFormats = offered & (kFoundArgb4444 | kFoundArgb8888 | kFoundRgb565);
  if (offered & kFoundArgb8888) state->alphaFormat = kFormatArgb8888;
  state->opaqueFormat = (offered & kFoundRgb565) ? kFormatRgb565 : TexturePixelFormat{};
  return (offered & (kFoundArgb8888 | kFoundArgb4444)) != 0;
}

void AnalyzePixelMasks(const TexturePixelFormat& format, MaskAnalysis* out) {
  *out = MaskAnalysis{};
  out->bytesPerPixel = format.bitCount / 8;
  const uint32_t masks[3] = {format.redMask, format.greenMask, format.blueMask};
  for (int c = 0; c < 3; ++c) {
    uint32_t m = masks[c];
    out->mask[c] = m;
    if (!m) continue;
    int bits = __builtin_popcount(m);
    out->drop[c] = 8 - bits;
    out->shift[c] = __builtin_ctz(m);
  }
  out->alphaMask = format.alphaMask;
}

namespace {

inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline uint16_t Get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline bool IsKey(const uint8_t* s, uint32_t key) {
  return (static_cast<uint32_t>(s[0]) | (s[1] << 8) | (s[2] << 16)) == key;
}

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
    for (int x = 0; x < columns; ++x, s += 3, d += 2)
      Put16(d, static_cast<uint16_t>(((s[2] >> 3) << 11) | ((s[1] >> 2) << 5) | (s[0] >> 3)));
  } else if (dstBits == 16 && targetHasAlpha && srcBits == 32) {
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

void ConvertPresentRow(int mode, const uint8_t* s, uint8_t* d, int columns,
                       const MaskAnalysis* masks) {
  for (int x = 0; x < columns; ++x, s += 4) {
    const uint8_t b = s[0], g = s[1], r = s[2];
    switch (mode) {
      case 1:
        d[0] = b;
        d[1] = g;
        d[2] = r;
        d += 3;
        break;
      case 2:
        Put16(d, static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)));
        d += 2;
        break;
      case 3:
        Put16(d, static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)));
        d += 2;
        break;
      case 4: {
        if (!masks) return;
        const uint8_t ch[3] = {r, g, b};
        uint32_t v = masks->alphaMask;
        for (int c = 0; c < 3; ++c) {
          if (masks->drop[c] >= 8) continue;
          v |= (static_cast<uint32_t>(ch[c] >> masks->drop[c]) << masks->shift[c]) & masks->mask[c];
        }
        for (int i = 0; i < masks->bytesPerPixel; ++i) d[i] = static_cast<uint8_t>(v >> (8 * i));
        d += masks->bytesPerPixel;
        break;
      }
      default:
        return;
    }
  }
}

bool ReadBackRow(const uint8_t* src, int bits, const TexturePixelFormat& format, uint8_t* dst,
                 int columns) {
  if (bits == 16) {
    const bool is565 = format.greenMask == 0x07E0;
    for (int x = 0; x < columns; ++x, src += 2, dst += 4) {
      const uint32_t v = Get16(src);
      const uint32_t r = v & format.redMask, g = v & format.greenMask, b = v & format.blueMask;
      if (is565) {
        dst[2] = static_cast<uint8_t>((r >> 11) << 3);
        dst[1] = static_cast<uint8_t>((g >> 5) << 2);
      } else {
        dst[2] = static_cast<uint8_t>((r >> 10) << 3);
        dst[1] = static_cast<uint8_t>((g >> 5) << 3);
      }
      dst[0] = static_cast<uint8_t>(b << 3);
      dst[3] = 255;
    }
    return true;
  }
  if (bits == 24) {
    for (int x = 0; x < columns; ++x, src += 3, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = 255;
    }
    return true;
  }
  return false;
}
