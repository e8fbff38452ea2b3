#include "platform/imaging.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

constexpr int kRowAlignment = 32;

// The common argument check: a buffer, a non-empty size and a step that holds one row.
int CheckBuffer(const void* p, int step, ImagingSize size, int bytesPerPixel) {
  if (p == nullptr) return kImagingNullPointer;
  if (size.width <= 0 || size.height <= 0) return kImagingSizeError;
  if (step < static_cast<int64_t>(size.width) * bytesPerPixel) return kImagingStepError;
  return kImagingOk;
}

int CheckPair(const void* src, int srcStep, int srcBytes, const void* dst, int dstStep,
              int dstBytes, ImagingSize size) {
  int status = CheckBuffer(src, srcStep, size, srcBytes);
  if (status == kImagingOk) status = CheckBuffer(dst, dstStep, size, dstBytes);
  return status;
}

// Runs op(srcPixel, dstPixel) over every pixel of a region.
template <int SrcBytes, int DstBytes, typename Op>
void ForEachPixel(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImagingSize size,
                  Op op) {
  for (int y = 0; y < size.height; ++y) {
    const uint8_t* s = src + static_cast<std::ptrdiff_t>(y) * srcStep;
    uint8_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstStep;
    for (int x = 0; x < size.width; ++x, s += SrcBytes, d += DstBytes) op(s, d);
  }
}

template <int Bytes, typename Op>
void ForEachPixelInPlace(uint8_t* buffer, int step, ImagingSize size, Op op) {
  for (int y = 0; y < size.height; ++y) {
    uint8_t* p = buffer + static_cast<std::ptrdiff_t>(y) * step;
    for (int x = 0; x < size.width; ++x, p += Bytes) op(p);
  }
}

#if defined(__SSE2__)
// The 4-byte-pixel operations run four pixels at a time in 16-bit lanes, where Mul255 is exact:
// x * y + (x * y >> 8) + 1 stays below 65536 for bytes. The pixels left over at a row's end go
// through the same arithmetic one at a time, so the result does not depend on the split.
//
// op4(s, d) gets and returns four pixels in a vector; op1(s, d) handles one pixel.
template <typename Op4, typename Op1>
void ForEachQuad(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImagingSize size,
                 Op4 op4, Op1 op1) {
  for (int y = 0; y < size.height; ++y) {
    const uint8_t* s = src + static_cast<std::ptrdiff_t>(y) * srcStep;
    uint8_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstStep;
    auto quad = [&op4](const uint8_t* sq, uint8_t* dq) {
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sq));
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dq));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dq), op4(sv, dv));
    };
    int x = 0;
    // Sixteen pixels a pass keep enough loads in flight.
    for (; x + 16 <= size.width; x += 16, s += 64, d += 64) {
      quad(s, d);
      quad(s + 16, d + 16);
      quad(s + 32, d + 32);
      quad(s + 48, d + 48);
    }
    for (; x + 4 <= size.width; x += 4, s += 16, d += 16) quad(s, d);
    for (; x < size.width; ++x, s += 4, d += 4) op1(s, d);
  }
}

// The same for an operation in place: op4(d) on four pixels, op1(p) on one.
template <typename Op4, typename Op1>
void ForEachQuadInPlace(uint8_t* buffer, int step, ImagingSize size, Op4 op4, Op1 op1) {
  ForEachQuad(
      buffer, step, buffer, step, size, [&op4](__m128i, __m128i d) { return op4(d); },
      [&op1](const uint8_t*, uint8_t* d) { op1(d); });
}

// Mul255 in each 16-bit lane: for t = x * y <= 65025, (t + (t >> 8) + 1) >> 8 equals
// (t + 1) * 257 >> 16, the high half of one unsigned multiply.
inline __m128i Mul255x8(__m128i x, __m128i y) {
  const __m128i t = _mm_mullo_epi16(x, y);
  return _mm_mulhi_epu16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_set1_epi16(257));
}

// Each of the two pixels' alpha across its four 16-bit lanes.
inline __m128i SpreadAlpha(__m128i pixels16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xFF), 0xFF);
}

// op(s16, d16) on both halves of four pixels widened to 16 bits, packed back with saturation.
template <typename Op>
inline __m128i Widened(__m128i s, __m128i d, Op op) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = op(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
  const __m128i hi = op(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
  return _mm_packus_epi16(lo, hi);
}
#endif

}  // namespace

uint8_t* ImagingAlloc(int width, int height, int channels, int* step) {
  if (step != nullptr) *step = 0;
  if (width <= 0 || height <= 0 || (channels != 1 && channels != 3 && channels != 4)) {
    return nullptr;
  }
  const int64_t row =
      (static_cast<int64_t>(width) * channels + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  if (row > 0x7FFFFFFF) return nullptr;
  const int64_t total = row * height;  // below 2^62: both factors are below 2^31
  if (total > (int64_t{1} << 40)) return nullptr;
  void* p = std::aligned_alloc(kRowAlignment, static_cast<size_t>(total));
  if (p == nullptr) return nullptr;
  if (step != nullptr) *step = static_cast<int>(row);
  return static_cast<uint8_t*>(p);
}

void ImagingFree(void* buffer) {
  std::free(buffer);
}

int ImagingSet_C4(const uint8_t value[4], uint8_t* dst, int dstStep, ImagingSize size) {
  if (value == nullptr) return kImagingNullPointer;
  const int status = CheckBuffer(dst, dstStep, size, 4);
  if (status != kImagingOk) return status;
  uint32_t pattern;
  std::memcpy(&pattern, value, 4);
  ForEachPixelInPlace<4>(dst, dstStep, size,
                         [pattern](uint8_t* p) { std::memcpy(p, &pattern, 4); });
  return kImagingOk;
}

int ImagingSet_AC4(const uint8_t value[3], uint8_t* dst, int dstStep, ImagingSize size) {
  if (value == nullptr) return kImagingNullPointer;
  const int status = CheckBuffer(dst, dstStep, size, 4);
  if (status != kImagingOk) return status;
  const uint8_t b = value[0], g = value[1], r = value[2];
#if defined(__SSE2__)
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i colour = _mm_set1_epi32(b | g << 8 | r << 16);
  ForEachQuadInPlace(
      dst, dstStep, size,
      [=](__m128i d) { return _mm_or_si128(_mm_and_si128(d, alphaBits), colour); },
      [=](uint8_t* p) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
      });
#else
  ForEachPixelInPlace<4>(dst, dstStep, size, [=](uint8_t* p) {
    p[0] = b;
    p[1] = g;
    p[2] = r;
  });
#endif
  return kImagingOk;
}

int ImagingSetChannel_C4(uint8_t value, int channel, uint8_t* dst, int dstStep, ImagingSize size) {
  if (channel < 0 || channel > 3) return kImagingSizeError;
  const int status = CheckBuffer(dst, dstStep, size, 4);
  if (status != kImagingOk) return status;
  ForEachPixelInPlace<4>(dst, dstStep, size, [=](uint8_t* p) { p[channel] = value; });
  return kImagingOk;
}

int ImagingCopy_C4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImagingSize size) {
  const int status = CheckPair(src, srcStep, 4, dst, dstStep, 4, size);
  if (status != kImagingOk) return status;
  const size_t rowBytes = static_cast<size_t>(size.width) * 4;
  for (int y = 0; y < size.height; ++y) {
    std::memmove(dst + static_cast<std::ptrdiff_t>(y) * dstStep,
                 src + static_cast<std::ptrdiff_t>(y) * srcStep, rowBytes);
  }
  return kImagingOk;
}

int ImagingCopy_AC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, ImagingSize size) {
  const int status = CheckPair(src, srcStep, 4, dst, dstStep, 4, size);
  if (status != kImagingOk) return status;
  auto copy1 = [](const uint8_t* s, uint8_t* d) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  };
#if defined(__SSE2__)
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  ForEachQuad(
      src, srcStep, dst, dstStep, size,
      [colour](__m128i s, __m128i d) {
        return _mm_xor_si128(d, _mm_and_si128(_mm_xor_si128(d, s), colour));
      },
      copy1);
#else
  ForEachPixel<4, 4>(src, srcStep, dst, dstStep, size, copy1);
#endif
  return kImagingOk;
}

int ImagingCopy_C3AC4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                      ImagingSize size) {
  const int status = CheckPair(src, srcStep, 3, dst, dstStep, 4, size);
  if (status != kImagingOk) return status;
  ForEachPixel<3, 4>(src, srcStep, dst, dstStep, size, [](const uint8_t* s, uint8_t* d) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  });
  return kImagingOk;
}

int ImagingCopy_C1C4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int channel,
                     ImagingSize size) {
  if (channel < 0 || channel > 3) return kImagingSizeError;
  const int status = CheckPair(src, srcStep, 1, dst, dstStep, 4, size);
  if (status != kImagingOk) return status;
  ForEachPixel<1, 4>(src, srcStep, dst, dstStep, size,
                     [channel](const uint8_t* s, uint8_t* d) { d[channel] = s[0]; });
  return kImagingOk;
}

int ImagingMulC_C4(const uint8_t* src, int srcStep, const uint8_t value[4], uint8_t* dst,
                   int dstStep, ImagingSize size) {
  if (value == nullptr) return kImagingNullPointer;
  const int status = CheckPair(src, srcStep, 4, dst, dstStep, 4, size);
  if (status != kImagingOk) return status;
  const uint8_t c0 = value[0], c1 = value[1], c2 = value[2], c3 = value[3];
  auto mul1 = [=](const uint8_t* s, uint8_t* d) {
    d[0] = static_cast<uint8_t>(Mul255(s[0], c0));
    d[1] = static_cast<uint8_t>(Mul255(s[1], c1));
    d[2] = static_cast<uint8_t>(Mul255(s[2], c2));
    d[3] = static_cast<uint8_t>(Mul255(s[3], c3));
  };
#if defined(__SSE2__)
  const __m128i factors = _mm_setr_epi16(c0, c1, c2, c3, c0, c1, c2, c3);
  ForEachQuad(
      src, srcStep, dst, dstStep, size,
      [factors](__m128i s, __m128i d) {
        return Widened(s, d, [factors](__m128i s16, __m128i) { return Mul255x8(s16, factors); });
      },
      mul1);
#else
  ForEachPixel<4, 4>(src, srcStep, dst, dstStep, size, mul1);
#endif
  return kImagingOk;
}

int ImagingMulC_AC4_InPlace(const uint8_t value[3], uint8_t* srcDst, int step, ImagingSize size) {
  if (value == nullptr) return kImagingNullPointer;
  const int status = CheckBuffer(srcDst, step, size, 4);
  if (status != kImagingOk) return status;
  const uint8_t c0 = value[0], c1 = value[1], c2 = value[2];
  auto mul1 = [=](uint8_t* p) {
    p[0] = static_cast<uint8_t>(Mul255(p[0], c0));
    p[1] = static_cast<uint8_t>(Mul255(p[1], c1));
    p[2] = static_cast<uint8_t>(Mul255(p[2], c2));
  };
#if defined(__SSE2__)
  // Alpha times 255 is alpha again.
  const __m128i factors = _mm_setr_epi16(c0, c1, c2, 255, c0, c1, c2, 255);
  ForEachQuadInPlace(
      srcDst, step, size,
      [factors](__m128i d) {
        return Widened(d, d, [factors](__m128i d16, __m128i) { return Mul255x8(d16, factors); });
      },
      mul1);
#else
  ForEachPixelInPlace<4>(srcDst, step, size, mul1);
#endif
  return kImagingOk;
}

int ImagingAddC_AC4_InPlace(const uint8_t value[3], uint8_t* srcDst, int step, ImagingSize size) {
  if (value == nullptr) return kImagingNullPointer;
  const int status = CheckBuffer(srcDst, step, size, 4);
  if (status != kImagingOk) return status;
  const uint32_t c0 = value[0], c1 = value[1], c2 = value[2];
  auto add = [](uint32_t a, uint32_t b) { return static_cast<uint8_t>(a + b > 255 ? 255 : a + b); };
  auto add1 = [=](uint8_t* p) {
    p[0] = add(p[0], c0);
    p[1] = add(p[1], c1);
    p[2] = add(p[2], c2);
  };
#if defined(__SSE2__)
  const __m128i addend = _mm_set1_epi32(static_cast<int>(c0 | c1 << 8 | c2 << 16));
  ForEachQuadInPlace(
      srcDst, step, size, [addend](__m128i d) { return _mm_adds_epu8(d, addend); }, add1);
#else
  ForEachPixelInPlace<4>(srcDst, step, size, add1);
#endif
  return kImagingOk;
}

int ImagingPremultiply_AC4_InPlace(uint8_t* srcDst, int step, ImagingSize size) {
  const int status = CheckBuffer(srcDst, step, size, 4);
  if (status != kImagingOk) return status;
  auto premultiply1 = [](uint8_t* p) {
    const uint32_t a = p[3];
    if (a == 255) return;
    p[0] = static_cast<uint8_t>(Mul255(p[0], a));
    p[1] = static_cast<uint8_t>(Mul255(p[1], a));
    p[2] = static_cast<uint8_t>(Mul255(p[2], a));
  };
#if defined(__SSE2__)
  // Each pixel's colours times its alpha, its alpha times 255 (itself).
  const __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
  const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
  ForEachQuadInPlace(
      srcDst, step, size,
      [=](__m128i d) {
        return Widened(d, d, [=](__m128i d16, __m128i) {
          const __m128i factors =
              _mm_or_si128(_mm_and_si128(SpreadAlpha(d16), colourLanes), alphaLanes);
          return Mul255x8(d16, factors);
        });
      },
      premultiply1);
#else
  ForEachPixelInPlace<4>(srcDst, step, size, premultiply1);
#endif
  return kImagingOk;
}

int ImagingOverPremul_C4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                         ImagingSize size) {
  const int status = CheckPair(src, srcStep, 4, dst, dstStep, 4, size);
  if (status != kImagingOk) return status;
  auto over1 = [](const uint8_t* s, uint8_t* d) {
    const uint32_t sa = s[3];
    if (sa == 255) {
      std::memcpy(d, s, 4);
      return;
    }
    if (sa == 0 && (s[0] | s[1] | s[2]) == 0) return;
    const uint32_t k = 255 - sa;
    for (int c = 0; c < 3; ++c) {
      const uint32_t v = s[c] + Mul255(k, d[c]);
      d[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
    d[3] = static_cast<uint8_t>(sa + Mul255(k, d[3]));
  };
#if defined(__SSE2__)
  // The alpha sum never passes 255 (Mul255(k, da) <= k), so the saturating add that gives the
  // colours their min(255, ...) leaves it as it is. Runs of opaque or clear pixels, the bulk of
  // a sprite, skip the arithmetic: it would give the source or the destination unchanged.
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  ForEachQuad(
      src, srcStep, dst, dstStep, size,
      [=](__m128i s, __m128i d) {
        const __m128i alpha = _mm_and_si128(s, alphaBits);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xFFFF) return s;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) return d;
        // 255 - alpha of each pixel across its four 16-bit lanes, taken from the bytes; the
        // source is added back in bytes, saturating as min(255, ...) does.
        const __m128i k32 = _mm_srli_epi32(_mm_xor_si128(s, _mm_set1_epi32(-1)), 24);
        const __m128i k = _mm_or_si128(k32, _mm_slli_epi32(k32, 16));
        const __m128i lo = Mul255x8(_mm_unpacklo_epi32(k, k), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = Mul255x8(_mm_unpackhi_epi32(k, k), _mm_unpackhi_epi8(d, zero));
        return _mm_adds_epu8(s, _mm_packus_epi16(lo, hi));
      },
      over1);
#else
  ForEachPixel<4, 4>(src, srcStep, dst, dstStep, size, over1);
#endif
  return kImagingOk;
}

int ImagingOverPremulScaled_C4(const uint8_t* src, int srcStep, uint8_t alpha, uint8_t* dst,
                               int dstStep, ImagingSize size) {
  const int status = CheckPair(src, srcStep, 4, dst, dstStep, 4, size);
  if (status != kImagingOk) return status;
  auto over1 = [alpha](const uint8_t* s, uint8_t* d) {
    uint32_t scaled[4];
    for (int c = 0; c < 4; ++c) scaled[c] = Mul255(s[c], alpha);
    const uint32_t k = 255 - scaled[3];
    for (int c = 0; c < 3; ++c) {
      const uint32_t v = scaled[c] + Mul255(k, d[c]);
      d[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
    d[3] = static_cast<uint8_t>(scaled[3] + Mul255(k, d[3]));
  };
#if defined(__SSE2__)
  // Clear source pixels stay clear when scaled and leave the destination as it is.
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i factor = _mm_set1_epi16(alpha);
  ForEachQuad(
      src, srcStep, dst, dstStep, size,
      [=](__m128i s, __m128i d) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) return d;
        return Widened(s, d, [full, factor](__m128i s16, __m128i d16) {
          const __m128i scaled = Mul255x8(s16, factor);
          return _mm_add_epi16(scaled, Mul255x8(_mm_sub_epi16(full, SpreadAlpha(scaled)), d16));
        });
      },
      over1);
#else
  ForEachPixel<4, 4>(src, srcStep, dst, dstStep, size, over1);
#endif
  return kImagingOk;
}

int ImagingOverConstAlpha_C4(const uint8_t* src, int srcStep, uint8_t alpha, uint8_t* dst,
                             int dstStep, ImagingSize size) {
  const int status = CheckPair(src, srcStep, 4, dst, dstStep, 4, size);
  if (status != kImagingOk) return status;
  const uint32_t a = alpha, k = 255 - alpha;
  auto over1 = [=](const uint8_t* s, uint8_t* d) {
    for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(Mul255(s[c], a) + Mul255(k, d[c]));
  };
#if defined(__SSE2__)
  // The two products sum to at most a + k = 255.
  const __m128i a16 = _mm_set1_epi16(static_cast<int16_t>(a));
  const __m128i k16 = _mm_set1_epi16(static_cast<int16_t>(k));
  ForEachQuad(
      src, srcStep, dst, dstStep, size,
      [=](__m128i s, __m128i d) {
        return Widened(s, d, [=](__m128i s16, __m128i d16) {
          return _mm_add_epi16(Mul255x8(s16, a16), Mul255x8(k16, d16));
        });
      },
      over1);
#else
  ForEachPixel<4, 4>(src, srcStep, dst, dstStep, size, over1);
#endif
  return kImagingOk;
}

namespace {

// Narrows [*first, *last) to the columns of a destination row whose sample can reach the region
// along one axis: f0 is the sample coordinate at column 0 and slope its change per column; a
// sample reaches the region while its coverage is above 0, that is within 0.5 / scale of the
// region's outer edge. Kept wide by a margin for rounding; the per-pixel test decides the rest.
void ReachableColumns(double slope, double f0, int x, int size, double scale, int* first,
                      int* last) {
  const double reach = 0.5 / scale + 0.5;
  const double margin = 1e-3 + 1e-9 * (std::fabs(f0) + std::fabs(slope) * (x + *last + 1.0));
  const double lo = -reach - margin, hi = size - 1.0 + reach + margin;
  if (!std::isfinite(f0) || !std::isfinite(lo) || !std::isfinite(hi)) return;
  if (std::fabs(slope) * (*last + 1.0) < 1e-4) {  // as good as constant along the row
    if (f0 < lo || f0 > hi) *last = *first;
    return;
  }
  double c0 = (lo - f0) / slope, c1 = (hi - f0) / slope;
  if (c0 > c1) std::swap(c0, c1);
  if (!(c1 >= *first - 1.0)) {
    *last = *first;
    return;
  }
  if (c0 > *last) {
    *last = *first;
    return;
  }
  const int from = c0 <= *first ? *first : static_cast<int>(c0) - 1;
  const int to = c1 >= *last - 1.0 ? *last : static_cast<int>(c1) + 2;
  *first = std::max(*first, from);
  *last = std::min(*last, to);
  if (*last < *first) *last = *first;
}

// The bilinear sample of an interior position: pixels p00 and p10 at top, p01 and p11 at bottom,
// 8-bit fractions wx1 and wy1, result (sum + 32768) >> 16 per channel.
template <int Channels>
inline void InteriorSample(const uint8_t* top, const uint8_t* bottom, int wx1, int wy1,
                           uint8_t* d) {
  const uint32_t w00 = (256 - wx1) * (256 - wy1), w10 = wx1 * (256 - wy1);
  const uint32_t w01 = (256 - wx1) * wy1, w11 = wx1 * wy1;
  for (int c = 0; c < Channels; ++c) {
    const uint32_t sum =
        w00 * top[c] + w10 * top[Channels + c] + w01 * bottom[c] + w11 * bottom[Channels + c];
    d[c] = static_cast<uint8_t>((sum + 32768) >> 16);
  }
}

#if defined(__SSE2__)
// The same for 4-byte pixels with wx1 and wy1 in the first two lanes of fractions, in single
// floats: every weight, product and partial sum is an integer below 255 * 65536 < 2^24, so the
// arithmetic is exact, in any order, and matches the integer sum.
inline void InteriorSample4(const uint8_t* top, const uint8_t* bottom, __m128i fractions,
                            uint8_t* d) {
  const __m128 f = _mm_cvtepi32_ps(fractions);
  const __m128 fx = _mm_shuffle_ps(f, f, 0x00), fy = _mm_shuffle_ps(f, f, 0x55);
  const __m128 ax =
      _mm_add_ps(_mm_mul_ps(fx, _mm_setr_ps(-1, 1, -1, 1)), _mm_setr_ps(256, 0, 256, 0));
  const __m128 by =
      _mm_add_ps(_mm_mul_ps(fy, _mm_setr_ps(-1, -1, 1, 1)), _mm_setr_ps(256, 256, 0, 0));
  const __m128 weights = _mm_mul_ps(ax, by);  // w00, w10, w01, w11
  const __m128i zero = _mm_setzero_si128();
  const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
  const __m128i b =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
  auto term = [](__m128i pixel16, __m128 weight) {
    return _mm_mul_ps(_mm_cvtepi32_ps(pixel16), weight);
  };
  const __m128 w00 = _mm_shuffle_ps(weights, weights, 0x00);
  const __m128 w10 = _mm_shuffle_ps(weights, weights, 0x55);
  const __m128 w01 = _mm_shuffle_ps(weights, weights, 0xAA);
  const __m128 w11 = _mm_shuffle_ps(weights, weights, 0xFF);
  const __m128 sum = _mm_add_ps(
      _mm_add_ps(term(_mm_unpacklo_epi16(t, zero), w00), term(_mm_unpackhi_epi16(t, zero), w10)),
      _mm_add_ps(term(_mm_unpacklo_epi16(b, zero), w01), term(_mm_unpackhi_epi16(b, zero), w11)));
  __m128i value = _mm_srli_epi32(_mm_add_epi32(_mm_cvttps_epi32(sum), _mm_set1_epi32(32768)), 16);
  value = _mm_packs_epi32(value, value);
  const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(value, value));
  std::memcpy(d, &packed, 4);
}
#endif

// Bilinear warp of Channels-byte pixels. Each destination pixel centre is mapped back through
// the inverse matrix and the four nearest source samples are weighted with 8-bit fractions
// (samples past the region's edge repeat the edge). Near the region's edge the result is blended
// with the destination's current bytes by the share of the pixel that the source covers, measured
// in destination pixels along each source axis, so edges fade over about one screen pixel at any
// scale.
template <int Channels>
int WarpAffine(const uint8_t* src, ImagingSize srcSize, int srcStep, ImagingRect srcRoi,
               uint8_t* dst, int dstStep, ImagingRect dstRoi, const double coeffs[6]) {
  if (src == nullptr || dst == nullptr || coeffs == nullptr) return kImagingNullPointer;
  if (srcSize.width <= 0 || srcSize.height <= 0 || dstRoi.width <= 0 || dstRoi.height <= 0 ||
      dstRoi.x < 0 || dstRoi.y < 0) {
    return kImagingSizeError;
  }
  if (srcStep < static_cast<int64_t>(srcSize.width) * Channels ||
      dstStep < (dstRoi.x + int64_t{dstRoi.width}) * Channels) {
    return kImagingStepError;
  }
  // Only the part of the source region that lies inside the source image is sampled.
  const int64_t rx0 = srcRoi.x < 0 ? 0 : srcRoi.x;
  const int64_t ry0 = srcRoi.y < 0 ? 0 : srcRoi.y;
  const int64_t rx1 = std::min<int64_t>(int64_t{srcRoi.x} + srcRoi.width, srcSize.width);
  const int64_t ry1 = std::min<int64_t>(int64_t{srcRoi.y} + srcRoi.height, srcSize.height);
  if (rx1 <= rx0 || ry1 <= ry0) return kImagingSizeError;
  const int w = static_cast<int>(rx1 - rx0), h = static_cast<int>(ry1 - ry0);
  const uint8_t* base = src + ry0 * srcStep + rx0 * Channels;

  const double m0 = coeffs[0], m1 = coeffs[1], m2 = coeffs[2];
  const double m3 = coeffs[3], m4 = coeffs[4], m5 = coeffs[5];
  const double det = m0 * m4 - m1 * m3;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12 || !std::isfinite(m2) || !std::isfinite(m5)) {
    return kImagingCoefficientError;
  }
  // Inverse: x = i0 X + i1 Y + i2, y = i3 X + i4 Y + i5.
  const double i0 = m4 / det, i1 = -m1 / det, i3 = -m3 / det, i4 = m0 / det;
  const double i2 = -(i0 * m2 + i1 * m5), i5 = -(i3 * m2 + i4 * m5);
  // Destination pixels per source pixel along the source's x and y axes.
  const double scaleX = std::hypot(m0, m3), scaleY = std::hypot(m1, m4);

  // The covered share of a pixel along one axis, from its distance to the region's two edges.
  auto coverage = [](double f, int size, double scale) {
    const double nearEdge = std::min(f + 0.5, size - 0.5 - f);
    return std::min(1.0, nearEdge * scale + 0.5);
  };
  auto clampIndex = [](int i, int size) { return i < 0 ? 0 : (i >= size ? size - 1 : i); };

  // Samples this far inside the region have full coverage on both axes and four neighbours
  // inside it, so they skip the edge work. The margins keep the test on the safe side of the
  // rounding in the coverage formula.
  auto innerEdge = [](double scale) { return 0.5 / scale * (1.0 + 1e-9) + 1e-6; };
  const double edgeX = innerEdge(scaleX), edgeY = innerEdge(scaleY);
  const double innerX0 = std::max(0.0, edgeX - 0.5), innerX1 = std::min(w - 1.0, w - 0.5 - edgeX);
  const double innerY0 = std::max(0.0, edgeY - 0.5), innerY1 = std::min(h - 1.0, h - 0.5 - edgeY);
  const double x0d = static_cast<double>(rx0), y0d = static_cast<double>(ry0);

  for (int row = 0; row < dstRoi.height; ++row) {
    const double Y = dstRoi.y + row + 0.5;
    const double yx = i1 * Y, yy = i4 * Y;
    uint8_t* const line = dst + static_cast<int64_t>(dstRoi.y + row) * dstStep +
                          static_cast<int64_t>(dstRoi.x) * Channels;
    int first = 0, last = dstRoi.width;
    ReachableColumns(i0, i0 * (dstRoi.x + 0.5) + yx + i2 - 0.5 - x0d, dstRoi.x, w, scaleX, &first,
                     &last);
    ReachableColumns(i3, i3 * (dstRoi.x + 0.5) + yy + i5 - 0.5 - y0d, dstRoi.x, h, scaleY, &first,
                     &last);
#if defined(__SSE2__)
    // Both coordinates at once: the same operations in the same order as the scalar lines.
    const __m128d slope = _mm_setr_pd(i0, i3), rowTerm = _mm_setr_pd(yx, yy);
    const __m128d offset = _mm_setr_pd(i2, i5), origin = _mm_setr_pd(x0d, y0d);
    const __m128d innerLo = _mm_setr_pd(innerX0, innerY0), innerHi = _mm_setr_pd(innerX1, innerY1);
#endif
    for (int col = first; col < last; ++col) {
      uint8_t* const d = line + static_cast<int64_t>(col) * Channels;
      const double X = dstRoi.x + col + 0.5;
      // Sample coordinates relative to the region, sample centres at integers.
#if defined(__SSE2__)
      const __m128d f = _mm_sub_pd(
          _mm_sub_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(slope, _mm_set1_pd(X)), rowTerm), offset),
                     _mm_set1_pd(0.5)),
          origin);
      if (_mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(f, innerLo), _mm_cmplt_pd(f, innerHi))) == 3) {
        // Non-negative, so truncation is the floor.
        const __m128i whole = _mm_cvttpd_epi32(f);
        const __m128i fractions = _mm_cvttpd_epi32(
            _mm_add_pd(_mm_mul_pd(_mm_sub_pd(f, _mm_cvtepi32_pd(whole)), _mm_set1_pd(256.0)),
                       _mm_set1_pd(0.5)));
        const int x0 = _mm_cvtsi128_si32(whole), y0 = _mm_cvtsi128_si32(_mm_srli_si128(whole, 4));
        const uint8_t* top = base + static_cast<int64_t>(y0) * srcStep + x0 * Channels;
        if constexpr (Channels == 4) {
          InteriorSample4(top, top + srcStep, fractions, d);
        } else {
          InteriorSample<Channels>(top, top + srcStep, _mm_cvtsi128_si32(fractions),
                                   _mm_cvtsi128_si32(_mm_srli_si128(fractions, 4)), d);
        }
        continue;
      }
      const double fx = _mm_cvtsd_f64(f), fy = _mm_cvtsd_f64(_mm_unpackhi_pd(f, f));
#else
      const double fx = i0 * X + yx + i2 - 0.5 - x0d;
      const double fy = i3 * X + yy + i5 - 0.5 - y0d;
      if (fx >= innerX0 && fx < innerX1 && fy >= innerY0 && fy < innerY1) {
        // Non-negative, so truncation is the floor.
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const int wx1 = static_cast<int>((fx - x0) * 256.0 + 0.5);
        const int wy1 = static_cast<int>((fy - y0) * 256.0 + 0.5);
        const uint8_t* top = base + static_cast<int64_t>(y0) * srcStep + x0 * Channels;
        InteriorSample<Channels>(top, top + srcStep, wx1, wy1, d);
        continue;
      }
#endif
      const double cx = coverage(fx, w, scaleX);
      const double cy = coverage(fy, h, scaleY);
      if (!(cx > 0.0 && cy > 0.0)) continue;  // also refuses NaN
      const double flx = std::floor(fx), fly = std::floor(fy);
      const int wx1 = static_cast<int>((fx - flx) * 256.0 + 0.5);
      const int wy1 = static_cast<int>((fy - fly) * 256.0 + 0.5);
      const int x0 = static_cast<int>(std::clamp(flx, -2.0, w + 1.0));
      const int y0 = static_cast<int>(std::clamp(fly, -2.0, h + 1.0));
      const int xs[2] = {clampIndex(x0, w), clampIndex(x0 + 1, w)};
      const uint8_t* rows[2] = {base + static_cast<int64_t>(clampIndex(y0, h)) * srcStep,
                                base + static_cast<int64_t>(clampIndex(y0 + 1, h)) * srcStep};
      const uint32_t weight[4] = {static_cast<uint32_t>((256 - wx1) * (256 - wy1)),
                                  static_cast<uint32_t>(wx1 * (256 - wy1)),
                                  static_cast<uint32_t>((256 - wx1) * wy1),
                                  static_cast<uint32_t>(wx1 * wy1)};
      const uint32_t cover = static_cast<uint32_t>(cx * cy * 256.0 + 0.5);
      for (int c = 0; c < Channels; ++c) {
        const uint32_t sum =
            weight[0] * rows[0][xs[0] * Channels + c] + weight[1] * rows[0][xs[1] * Channels + c] +
            weight[2] * rows[1][xs[0] * Channels + c] + weight[3] * rows[1][xs[1] * Channels + c];
        const uint32_t value = (sum + 32768) >> 16;
        d[c] = cover >= 256
                   ? static_cast<uint8_t>(value)
                   : static_cast<uint8_t>((value * cover + d[c] * (256 - cover) + 128) >> 8);
      }
    }
  }
  return kImagingOk;
}

}  // namespace

int ImagingWarpAffine_C1(const uint8_t* src, ImagingSize srcSize, int srcStep, ImagingRect srcRoi,
                         uint8_t* dst, int dstStep, ImagingRect dstRoi, const double coeffs[6]) {
  return WarpAffine<1>(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs);
}

int ImagingWarpAffine_C4(const uint8_t* src, ImagingSize srcSize, int srcStep, ImagingRect srcRoi,
                         uint8_t* dst, int dstStep, ImagingRect dstRoi, const double coeffs[6]) {
  return WarpAffine<4>(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi, coeffs);
}

}  // namespace platform
