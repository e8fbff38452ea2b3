#pragma once
// Pixel-buffer primitives of the software path: aligned buffers, region set/copy, constant
// multiply and add, premultiplication, the two over operators and the bilinear affine warp.
//
// Pixels are B, G, R, A bytes (the colour channels are the first three) or single bytes. Every
// operation takes a pointer to the first pixel of its region, the row step in bytes and the
// region's size, and returns a status: negative for a null pointer, an empty size or a step
// smaller than a row; an empty or failing call changes nothing.
#include <cstdint>

namespace platform {

enum ImagingStatus {
  kImagingOk = 0,
  kImagingSizeError = -6,
  kImagingNullPointer = -8,
  kImagingStepError = -14,
  kImagingCoefficientError = -102,  // a warp matrix that cannot be inverted
};

struct ImagingSize {
  int width;
  int height;
};

struct ImagingRect {
  int x;
  int y;
  int width;
  int height;
};

// x * y / 255 as the kit computes it: (t + (t >> 8) + 1) >> 8 with t = x * y. Within one of
// the exact quotient, and exact at 0 and 255.
inline uint32_t Mul255(uint32_t x, uint32_t y) {
  const uint32_t t = x * y;
  return (t + (t >> 8) + 1) >> 8;
}

// A buffer of width by height pixels of `channels` bytes (1, 3 or 4); rows start 32-byte aligned
// and *step receives the row step. Contents are not cleared. Null for a bad size or no memory.
uint8_t* ImagingAlloc(int width, int height, int channels, int* step);
void ImagingFree(void* buffer);

// Set: all four channels; the colour channels only (alpha kept); one channel of 4-byte pixels.
int ImagingSet_C4(const uint8_t value[4], uint8_t* dst, int dstStep, ImagingSize size);
int ImagingSet_AC4(const uint8_t value[3], uint8_t* dst, int dstStep, ImagingSize size);
int ImagingSetChannel_C4(uint8_t value, int channel, uint8_t* dst, int dstStep, ImagingSize size);

// Copy: all four channels; the colour channels only (destination alpha kept); 3-byte pixels
// into the colour channels of 4-byte pixels; a 1-byte plane into one channel of 4-byte pixels.
int ImagingCopy_C4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImagingSize size);
int ImagingCopy_AC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImagingSize size);
int ImagingCopy_C3AC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImagingSize size);
int ImagingCopy_C1C4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int channel,
                     ImagingSize size);

// d = Mul255(s, c) per channel: all four from src into dst; the colour channels in place.
int ImagingMulC_C4(const uint8_t* src, int srcStep, const uint8_t value[4], uint8_t* dst,
                   int dstStep, ImagingSize size);
int ImagingMulC_AC4_InPlace(const uint8_t value[3], uint8_t* srcDst, int step, ImagingSize size);

// The colour channels plus constants, saturating at 255, in place.
int ImagingAddC_AC4_InPlace(const uint8_t value[3], uint8_t* srcDst, int step, ImagingSize size);

// Each colour channel becomes Mul255(c, alpha); alpha kept.
int ImagingPremultiply_AC4_InPlace(uint8_t* srcDst, int step, ImagingSize size);

// Premultiplied source over destination: colour = min(255, s + Mul255(255 - sa, d)),
// alpha = sa + Mul255(255 - sa, da).
int ImagingOverPremul_C4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                         ImagingSize size);
// The same with each source pixel first scaled by a constant alpha (all four channels times
// Mul255 by alpha), in one pass: what ImagingMulC_C4 into a scratch buffer followed by
// ImagingOverPremul_C4 gives, byte for byte.
int ImagingOverPremulScaled_C4(const uint8_t* src, int srcStep, uint8_t alpha, uint8_t* dst,
                               int dstStep, ImagingSize size);

// Source with constant alpha over an opaque destination, all four bytes:
// d = Mul255(s, alpha) + Mul255(255 - alpha, d).
int ImagingOverConstAlpha_C4(const uint8_t* src, int srcStep, uint8_t alpha, uint8_t* dst,
                             int dstStep, ImagingSize size);

// Affine warp with bilinear interpolation and smoothed edges. coeffs = {m0, m1, m2, m3, m4, m5}
// maps source to destination: x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5, pixel centres at
// half-integers. src points at pixel (0, 0) of a srcSize image; only srcRoi of it is sampled.
// dst points at pixel (0, 0) of the destination; only pixels in dstRoi are touched. A pixel
// whose centre maps inside srcRoi is written; one within a pixel outside it is blended with its
// current bytes by how much of the source covers it; the rest keep their bytes.
int ImagingWarpAffine_C1(const uint8_t* src, ImagingSize srcSize, int srcStep, ImagingRect srcRoi,
                         uint8_t* dst, int dstStep, ImagingRect dstRoi, const double coeffs[6]);
int ImagingWarpAffine_C4(const uint8_t* src, ImagingSize srcSize, int srcStep, ImagingRect srcRoi,
                         uint8_t* dst, int dstStep, ImagingRect dstRoi, const double coeffs[6]);

}  // namespace platform
