#pragma once
// Pixel formats: the choice of texture formats among those a device offers, and the row
// converters that upload image rows into textures. (The display takes the 32-bit software
// picture and reads its back buffer as it is, so no present or read-back converters exist.)
#include <cstdint>

#include "graphics/display_state.h"

extern const TexturePixelFormat kFormatArgb8888;
extern const TexturePixelFormat kFormatArgb4444;
extern const TexturePixelFormat kFormatRgb565;

// From the kFound* bits a device offers: the alpha format (ARGB 8888 when offered, else ARGB
// 4444), the opaque format (RGB 565, or bit count 0 for none) and the found set. False when
// neither ARGB format is offered.
bool ChooseTextureFormats(uint32_t offered, DisplayState* state);

// Converts rows pixels of each of rows rows. src moves forward by srcPitch, dst backward by
// dstPitch per row (callers pass a negative pitch to move forward). An 8-bit source converts
// nothing. keyed/key: 24-bit pixels whose B, G, R equal key (0x00RRGGBB) become 0.
void ConvertRows(const uint8_t* src, int srcPitch, int srcBits, uint8_t* dst, int dstPitch,
                 int dstBits, int columns, int rows, bool targetHasAlpha, bool keyed, uint32_t key);
