#pragma once
// Pixel formats: the choice of texture formats among those a device offers, and the row
// converters that upload image rows into textures, turn the 32-bit software picture into a
// display's format and read a surface back.
#include <cstdint>

#include "graphics/display_state.h"

extern const TexturePixelFormat kFormatArgb8888;
extern const TexturePixelFormat kFormatArgb4444;
extern const TexturePixelFormat kFormatRgb565;

// From the kFound* bits a device offers: the alpha format (ARGB 8888 when offered, else ARGB
// 4444), the opaque format (RGB 565, or bit count 0 for none) and the found set. False when
// neither ARGB format is offered.
bool ChooseTextureFormats(uint32_t offered, DisplayState* state);

// Channel layout of a display format for the generic converter.
struct MaskAnalysis {
  int bytesPerPixel = 0;
  uint32_t mask[3] = {};  // red, green, blue
  int drop[3] = {8, 8, 8};
  int shift[3] = {};
  uint32_t alphaMask = 0;
};
void AnalyzePixelMasks(const TexturePixelFormat& format, MaskAnalysis* out);

// Converts rows pixels of each of rows rows. src moves forward by srcPitch, dst backward by
// dstPitch per row (callers pass a negative pitch to move forward). An 8-bit source converts
// nothing. keyed/key: 24-bit pixels whose B, G, R equal key (0x00RRGGBB) become 0.
void ConvertRows(const uint8_t* src, int srcPitch, int srcBits, uint8_t* dst, int dstPitch,
                 int dstBits, int columns, int rows, bool targetHasAlpha, bool keyed, uint32_t key);

// The converters of the software picture (32-bit B, G, R, X) into a display format, one row:
// mode 1 24-bit, 2 RGB 565, 3 RGB 555, 4 by the mask analysis.
void ConvertPresentRow(int mode, const uint8_t* src, uint8_t* dst, int columns,
                       const MaskAnalysis* masks);

// Reads one row of a 16- or 24-bit surface into 32-bit B, G, R pixels with alpha 255 (masks of
// the surface's format). False for another depth.
bool ReadBackRow(const uint8_t* src, int bits, const TexturePixelFormat& format, uint8_t* dst,
                 int columns);
