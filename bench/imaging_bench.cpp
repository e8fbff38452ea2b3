// The imaging primitives of the software path side by side with pixman doing the same work on
// the same pixels: the colour-only copy of an opaque picture, premultiplied over, constant-alpha
// over, alpha-scaled over and the bilinear affine warp, each for a full 800 by 600 screen and for
// a 256 by 256 sprite drawn into it.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/imaging.h"

namespace {

using namespace platform;

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kSpriteSide = 256;
constexpr int kSpriteX = 100, kSpriteY = 80;
constexpr double kPi = 3.14159265358979323846;

// A 32-bit B, G, R, A buffer shared by both sides: pixman reads and writes the same bytes as
// a8r8g8b8 (little-endian), premultiplied.
struct Pixels {
  int width, height, step;
  std::vector<uint32_t> words;
  Pixels(int w, int h) : width(w), height(h), step(w * 4), words(static_cast<size_t>(w) * h) {}
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(words.data()); }
  uint8_t* At(int x, int y) { return Bytes() + y * step + x * 4; }
  pixman_image_t* Pixman(pixman_format_code_t format) {
    return pixman_image_create_bits(format, width, height, words.data(), step);
  }
};

uint32_t Pack(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
  return b | (g << 8) | (r << 16) | (a << 24);
}

// An opaque picture: smooth colour with a little texture, as painted backgrounds are.
Pixels Opaque(int w, int h) {
  Pixels p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.words[static_cast<size_t>(y) * w + x] =
          Pack((x * 255 / w) ^ (y & 7), (y * 255 / h), ((x + y) * 97) & 0xFF, 255);
  return p;
}

// Premultiplied pixels with the alpha a(x, y) gives.
template <typename AlphaOf>
Pixels Translucent(int w, int h, AlphaOf alphaOf) {
  Pixels p = Opaque(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t& word = p.words[static_cast<size_t>(y) * w + x];
      const uint32_t a = alphaOf(x, y);
      word = Pack(Mul255(word & 0xFF, a), Mul255((word >> 8) & 0xFF, a),
                  Mul255((word >> 16) & 0xFF, a), a);
    }
  return p;
}

// A sprite: an opaque disc with a soft rim, clear corners.
Pixels Sprite() {
  return Translucent(kSpriteSide, kSpriteSide, [](int x, int y) {
    const double r = std::hypot(x + 0.5 - kSpriteSide / 2.0, y + 0.5 - kSpriteSide / 2.0);
    const double a = (kSpriteSide / 2.0 - r) * 32.0;
    return static_cast<uint32_t>(std::clamp(a, 0.0, 255.0));
  });
}

// A full-screen overlay: alpha sweeps from clear to opaque, like a vignette or a fade panel.
Pixels Overlay() {
  return Translucent(kScreenW, kScreenH, [](int x, int y) {
    return static_cast<uint32_t>((x * 255 / (kScreenW - 1) + y * 255 / (kScreenH - 1)) / 2);
  });
}

// The source of one case: the full-screen picture drawn at (0, 0), or the sprite.
struct Case {
  Pixels source;
  int x, y;
};

Case Full(Pixels p) {
  return Case{std::move(p), 0, 0};
}
Case AtSprite(Pixels p) {
  return Case{std::move(p), kSpriteX, kSpriteY};
}

enum Size { kFull = 0, kSprite = 1 };
const char* SizeLabel(int64_t size) {
  return size == kFull ? "800x600" : "256x256";
}

Case OpaqueCase(int64_t size) {
  return size == kFull ? Full(Opaque(kScreenW, kScreenH))
                       : AtSprite(Opaque(kSpriteSide, kSpriteSide));
}
Case TranslucentCase(int64_t size) {
  return size == kFull ? Full(Overlay()) : AtSprite(Sprite());
}

void Count(benchmark::State& state, const Case& c) {
  state.SetLabel(SizeLabel(state.range(0)));
  state.SetItemsProcessed(state.iterations() * c.source.width * c.source.height);
}

// Runs op(source, destination) for the kit, and the matching composite for pixman, on an opaque
// screen (which blending onto keeps opaque, so every pass does the same work).
template <typename Op>
void RunKit(benchmark::State& state, Case c, Op op) {
  Pixels screen = Opaque(kScreenW, kScreenH);
  const ImagingSize size{c.source.width, c.source.height};
  for (auto _ : state) {
    op(c.source.Bytes(), c.source.step, screen.At(c.x, c.y), screen.step, size);
    benchmark::ClobberMemory();
  }
  Count(state, c);
}

void RunPixman(benchmark::State& state, Case c, pixman_op_t op, pixman_format_code_t srcFormat,
               pixman_image_t* mask) {
  Pixels screen = Opaque(kScreenW, kScreenH);
  pixman_image_t* src = c.source.Pixman(srcFormat);
  pixman_image_t* dst = screen.Pixman(PIXMAN_a8r8g8b8);
  for (auto _ : state) {
    pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, c.x, c.y, c.source.width,
                             c.source.height);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  Count(state, c);
}

// A solid mask of one alpha, as pixman expresses a constant alpha.
pixman_image_t* SolidMask(uint8_t alpha) {
  const pixman_color_t colour{0, 0, 0, static_cast<uint16_t>(alpha * 257)};
  return pixman_image_create_solid_fill(&colour);
}

constexpr uint8_t kFade = 160;

// Copy of an opaque picture: the software path copies the colour bytes only (the back buffer's
// alpha stays); pixman's SRC copies whole pixels. The kit's four-channel copy is listed too.
void BM_CopyColour_Kit(benchmark::State& state) {
  RunKit(state, OpaqueCase(state.range(0)), ImagingCopy_AC4);
}
void BM_CopyAll_Kit(benchmark::State& state) {
  RunKit(state, OpaqueCase(state.range(0)), ImagingCopy_C4);
}
void BM_Copy_Pixman(benchmark::State& state) {
  RunPixman(state, OpaqueCase(state.range(0)), PIXMAN_OP_SRC, PIXMAN_x8r8g8b8, nullptr);
}

void BM_OverPremul_Kit(benchmark::State& state) {
  RunKit(state, TranslucentCase(state.range(0)), ImagingOverPremul_C4);
}
void BM_OverPremul_Pixman(benchmark::State& state) {
  RunPixman(state, TranslucentCase(state.range(0)), PIXMAN_OP_OVER, PIXMAN_a8r8g8b8, nullptr);
}

// An opaque picture faded by a constant alpha.
void BM_OverConstAlpha_Kit(benchmark::State& state) {
  RunKit(state, OpaqueCase(state.range(0)),
         [](const uint8_t* s, int ss, uint8_t* d, int ds, ImagingSize size) {
           return ImagingOverConstAlpha_C4(s, ss, kFade, d, ds, size);
         });
}
void BM_OverConstAlpha_Pixman(benchmark::State& state) {
  pixman_image_t* mask = SolidMask(kFade);
  RunPixman(state, OpaqueCase(state.range(0)), PIXMAN_OP_OVER, PIXMAN_x8r8g8b8, mask);
  pixman_image_unref(mask);
}

// A translucent picture faded by a constant alpha: the software path scales all four channels
// and composes premultiplied over in one pass.
void BM_OverScaled_Kit(benchmark::State& state) {
  RunKit(state, TranslucentCase(state.range(0)),
         [](const uint8_t* s, int ss, uint8_t* d, int ds, ImagingSize size) {
           return ImagingOverPremulScaled_C4(s, ss, kFade, d, ds, size);
         });
}
void BM_OverScaled_Pixman(benchmark::State& state) {
  pixman_image_t* mask = SolidMask(kFade);
  RunPixman(state, TranslucentCase(state.range(0)), PIXMAN_OP_OVER, PIXMAN_a8r8g8b8, mask);
  pixman_image_unref(mask);
}

// Bilinear warp of an opaque picture straight into the screen: the full-screen picture zoomed
// by 1.1 and turned by 5 degrees about the screen's centre, the sprite turned by 30 degrees
// about its own. coeffs map source to screen; the destination region is the drawn bounds.
struct Warp {
  double coeffs[6];
  ImagingRect bounds;
};

Warp WarpOf(int64_t size) {
  const bool full = size == kFull;
  const double side = kSpriteSide;
  const double w = full ? kScreenW : side, h = full ? kScreenH : side;
  const double angle = (full ? 5.0 : 30.0) * kPi / 180.0, scale = full ? 1.1 : 1.0;
  const double cx = full ? kScreenW / 2.0 : kSpriteX + side / 2,
               cy = full ? kScreenH / 2.0 : kSpriteY + side / 2;
  const double c = std::cos(angle) * scale, s = std::sin(angle) * scale;
  Warp warp{{c, -s, 0, s, c, 0}, {}};
  warp.coeffs[2] = cx - (c * w / 2 - s * h / 2);
  warp.coeffs[5] = cy - (s * w / 2 + c * h / 2);
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (double u : {0.0, w})
    for (double v : {0.0, h}) {
      const double X = c * u - s * v + warp.coeffs[2], Y = s * u + c * v + warp.coeffs[5];
      x0 = std::min(x0, X), x1 = std::max(x1, X), y0 = std::min(y0, Y), y1 = std::max(y1, Y);
    }
  const int l = std::max(0, static_cast<int>(std::floor(x0)));
  const int t = std::max(0, static_cast<int>(std::floor(y0)));
  const int r = std::min(kScreenW, static_cast<int>(std::ceil(x1)));
  const int b = std::min(kScreenH, static_cast<int>(std::ceil(y1)));
  warp.bounds = {l, t, r - l, b - t};
  return warp;
}

void BM_Warp_Kit(benchmark::State& state) {
  Case c = OpaqueCase(state.range(0));
  const Warp warp = WarpOf(state.range(0));
  Pixels screen = Opaque(kScreenW, kScreenH);
  const ImagingSize size{c.source.width, c.source.height};
  for (auto _ : state) {
    ImagingWarpAffine_C4(c.source.Bytes(), size, c.source.step, {0, 0, size.width, size.height},
                         screen.Bytes(), screen.step, warp.bounds, warp.coeffs);
    benchmark::ClobberMemory();
  }
  state.SetLabel(SizeLabel(state.range(0)));
  state.SetItemsProcessed(state.iterations() * warp.bounds.width * warp.bounds.height);
}

// pixman maps destination to source: the inverse matrix, in 16.16 fixed point. Outside the
// picture its samples are clear, so OVER leaves the screen there and smooths the edges.
void BM_Warp_Pixman(benchmark::State& state) {
  Case c = OpaqueCase(state.range(0));
  const Warp warp = WarpOf(state.range(0));
  const double* m = warp.coeffs;
  const double det = m[0] * m[4] - m[1] * m[3];
  const double i0 = m[4] / det, i1 = -m[1] / det, i3 = -m[3] / det, i4 = m[0] / det;
  const double i2 = -(i0 * m[2] + i1 * m[5]), i5 = -(i3 * m[2] + i4 * m[5]);
  pixman_transform_t transform;
  pixman_transform_init_identity(&transform);
  const double inverse[6] = {i0, i1, i2, i3, i4, i5};
  for (int i = 0; i < 6; ++i) transform.matrix[i / 3][i % 3] = pixman_double_to_fixed(inverse[i]);
  Pixels screen = Opaque(kScreenW, kScreenH);
  pixman_image_t* src = c.source.Pixman(PIXMAN_a8r8g8b8);
  pixman_image_set_transform(src, &transform);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
  pixman_image_t* dst = screen.Pixman(PIXMAN_a8r8g8b8);
  const ImagingRect& b = warp.bounds;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, b.x, b.y, 0, 0, b.x, b.y, b.width,
                             b.height);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  state.SetLabel(SizeLabel(state.range(0)));
  state.SetItemsProcessed(state.iterations() * b.width * b.height);
}

#define PAIR(kit, reference)                \
  BENCHMARK(kit)->Arg(kFull)->Arg(kSprite); \
  BENCHMARK(reference)->Arg(kFull)->Arg(kSprite)

BENCHMARK(BM_CopyAll_Kit)->Arg(kFull)->Arg(kSprite);
PAIR(BM_CopyColour_Kit, BM_Copy_Pixman);
PAIR(BM_OverPremul_Kit, BM_OverPremul_Pixman);
PAIR(BM_OverConstAlpha_Kit, BM_OverConstAlpha_Pixman);
PAIR(BM_OverScaled_Kit, BM_OverScaled_Pixman);
PAIR(BM_Warp_Kit, BM_Warp_Pixman);

}  // namespace

BENCHMARK_MAIN();
