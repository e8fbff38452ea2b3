#pragma once
// Drawing on the software path: the program composes each frame in a 32-bit B, G, R, A buffer
// (top row first), and run-time pictures in images' pixels, with the imaging kit's primitives.
#include <cstdint>

#include "engine/base/rect.h"
#include "engine/base/transform2d.h"
#include "graphics/texture_tile.h"

// The process-wide scratch buffer, the intermediate target of warps and alpha scaling. It only
// grows: at least (width + 4) by (height + 4), never below 512 by 512. With clear the needed
// area is zeroed.
struct ScratchBuffer {
  uint8_t* pixels = nullptr;
  int step = 0;
  int width = 0;
  int height = 0;
};
const ScratchBuffer& Scratch();
bool EnsureScratch(int width, int height, bool clear);
void FreeScratch();

// Every source pixel whose alpha is not 0 is written with alpha 255; the others leave the
// destination as it is.
void CopyRowsWhereOpaque(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width,
                         int rows);

// The colour bytes of the rectangle's pixels in a 32-bit buffer become the uint32_t's; alpha
// bytes stay. bounds: the buffer's size.
void FillRect32(uint8_t* pixels, int pitch, int width, int height, const Rect* rect,
                uint32_t colour);
// Darkens the colour bytes by 255 - alpha and adds the colour scaled by alpha (saturating);
// alpha bytes stay.
void BlendRect32(uint8_t* pixels, int pitch, int width, int height, const Rect* rect, int alpha,
                 uint32_t colour);

// The software cache of an image: width by height + 1 32-bit pixels from the imaging kit (the
// last row spare), top-down, premultiplied for a 32-bit image; a 24-bit image gets alpha 255 and
// 0 in its key pixels. False for an image without pixels or of another depth than 24 or 32
// (8-bit bytes are masks, not colours).
bool CreateSoftwareCache(const ImagePixels& image, uint8_t** cache, int* step);
void FreeSoftwareCache(uint8_t** cache);

// What the software drawing needs of an image besides its cache.
struct SoftwareSource {
  const uint8_t* cache = nullptr;
  int step = 0;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  bool hasColorKey = false;
};

// Draws the part src of the cached image through m with the constant alpha (0 to 255) into a
// 32-bit top-down destination of dstWidth by dstHeight pixels, cut by clip (the 800 by 600
// screen when null) and always by the destination's own bounds. False when nothing is drawn.
bool DrawSoftware(const SoftwareSource& source, const Rect& src, const Transform2D& m, int alpha,
                  const Rect* clip, uint8_t* dst, int dstPitch, int dstWidth, int dstHeight);

// The screen halves: into the software back buffer of the open frame; nothing without one.
void SoftwareFillScreenRect(const Rect* rect, uint32_t colour);
void SoftwareBlendScreenRect(const Rect* rect, int alpha, uint32_t colour);
