#include "platform/imaging.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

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
  ForEachPixelInPlace<4>(dst, dstStep, size, [=](uint8_t* p) {
    p[0] = b;
    p[1] = g;
    p[2] = r;
  });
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
  ForEachPixel<4, 4>(src, srcStep, dst, dstStep, size, [](const uint8_t* s, uint8_t* d) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  });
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
  ForEachPixel<4, 4>(src, srcStep, dst, dstStep, size, [=](const uint8_t* s, uint8_t* d) {
    d[0] = static_cast<uint8_t>(Mul255(s[0], c0));
    d[1] = static_cast<uint8_t>(Mul255(s[1], c1));
    d[2] = static_cast<uint8_t>(Mul255(s[2], c2));
    d[3] = static_cast<uint8_t>(Mul255(s[3], c3));
  });
  return kImagingOk;
}

int ImagingMulC_AC4_InPlace(const uint8_t value[3], uint8_t* srcDst, int step, ImagingSize size) {
  if (value == nullptr) return kImagingNullPointer;
  const int status = CheckBuffer(srcDst, step, size, 4);
  if (status != kImagingOk) return status;
  const uint8_t c0 = value[0], c1 = value[1], c2 = value[2];
  ForEachPixelInPlace<4>(srcDst, step, size, [=](uint8_t* p) {
    p[0] = static_cast<uint8_t>(Mul255(p[0], c0));
    p[1] = static_cast<uint8_t>(Mul255(p[1], c1));
    p[2] = static_cast<uint8_t>(Mul255(p[2], c2));
  });
  return kImagingOk;
}

int ImagingAddC_AC4_InPlace(const uint8_t value[3], uint8_t* srcDst, int step, ImagingSize size) {
  if (value == nullptr) return kImagingNullPointer;
  const int status = CheckBuffer(srcDst, step, size, 4);
  if (status != kImagingOk) return status;
  const uint32_t c0 = value[0], c1 = value[1], c2 = value[2];
  auto add = [](uint32_t a, uint32_t b) { return static_cast<uint8_t>(a + b > 255 ? 255 : a + b); };
  ForEachPixelInPlace<4>(srcDst, step, size, [=](uint8_t* p) {
    p[0] = add(p[0], c0);
    p[1] = add(p[1], c1);
    p[2] = add(p[2], c2);
  });
  return kImagingOk;
}

int ImagingPremultiply_AC4_InPlace(uint8_t* srcDst, int step, ImagingSize size) {
  const int status = CheckBuffer(srcDst, step, size, 4);
  if (status != kImagingOk) return status;
  ForEachPixelInPlace<4>(srcDst, step, size, [](uint8_t* p) {
    const uint32_t a = p[3];
    if (a == 255) return;
    p[0] = static_cast<uint8_t>(Mul255(p[0], a));
    p[1] = static_cast<uint8_t>(Mul255(p[1], a));
    p[2] = static_cast<uint8_t>(Mul255(p[2], a));
  });
  return kImagingOk;
}

int ImagingOverPremul_C4(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                         ImagingSize size) {
  const int status = CheckPair(src, srcStep, 4, dst, dstStep, 4, size);
  if (status != kImagingOk) return status;
  ForEachPixel<4, 4>(src, srcStep, dst, dstStep, size, [](const uint8_t* s, uint8_t* d) {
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
  });
  return kImagingOk;
}

int ImagingOverConstAlpha_C4(const uint8_t* src, int srcStep, uint8_t alpha, uint8_t* dst,
                             int dstStep, ImagingSize size) {
  const int status = CheckPair(src, srcStep, 4, dst, dstStep, 4, size);
  if (status != kImagingOk) return status;
  const uint32_t a = alpha, k = 255 - alpha;
  ForEachPixel<4, 4>(src, srcStep, dst, dstStep, size, [=](const uint8_t* s, uint8_t* d) {
    for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(Mul255(s[c], a) + Mul255(k, d[c]));
  });
  return kImagingOk;
}

namespace {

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

  for (int row = 0; row < dstRoi.height; ++row) {
    const double Y = dstRoi.y + row + 0.5;
    uint8_t* d = dst + static_cast<int64_t>(dstRoi.y + row) * dstStep +
                 static_cast<int64_t>(dstRoi.x) * Channels;
    for (int col = 0; col < dstRoi.width; ++col, d += Channels) {
      const double X = dstRoi.x + col + 0.5;
      // Sample coordinates relative to the region, sample centres at integers.
      const double fx = i0 * X + i1 * Y + i2 - 0.5 - static_cast<double>(rx0);
      const double fy = i3 * X + i4 * Y + i5 - 0.5 - static_cast<double>(ry0);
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
