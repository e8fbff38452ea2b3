#include "graphics/software_draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/display_state.h"

namespace {

ScratchBuffer g_scratch;

struct ScratchCleanup {
  ~ScratchCleanup() { FreeScratch(); }
} g_scratchCleanup;

inline uint32_t Mul255(uint32_t x, uint32_t y) {
  const uint32_t t = x * y;
  return (t + (t >> 8) + 1) >> 8;
}

// The rectangle cut to (0, 0, width, height); false when nothing is left.
bool ClipToBuffer(const Rect* rect, int width, int height, Rect* out) {
  Rect r = rect ? *rect : Rect{0, 0, width, height};
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, width);
  r.bottom = std::min(r.bottom, height);
  *out = r;
  return r.left < r.right && r.top < r.bottom;
}

}  // namespace

const ScratchBuffer& Scratch() {
  return g_scratch;
}

bool EnsureScratch(int width, int height, bool clear) {
  if (width < 0 || height < 0) return false;
  const int needW = width + 4, needH = height + 4;
  bool fresh = false;
  if (!g_scratch.pixels || g_scratch.width < needW || g_scratch.height < needH) {
    const int w = std::max({needW, 512, g_scratch.width});
    const int h = std::max({needH, 512, g_scratch.height});
    FreeScratch();
    const int step = (w * 4 + 31) & ~31;
    void* p = std::aligned_alloc(32, static_cast<size_t>(step) * h);
    if (!p) return false;
    g_scratch.pixels = static_cast<uint8_t*>(p);
    g_scratch.step = step;
    g_scratch.width = w;
    g_scratch.height = h;
    fresh = true;
  }
  if (clear) {
    if (fresh) {
      std::memset(g_scratch.pixels, 0, static_cast<size_t>(g_scratch.step) * g_scratch.height);
    } else {
      for (int y = 0; y < needH; ++y)
        std::memset(g_scratch.pixels + static_cast<size_t>(y) * g_scratch.step, 0,
                    static_cast<size_t>(needW) * 4);
    }
  }
  return true;
}

void FreeScratch() {
  std::free(g_scratch.pixels);
  g_scratch = ScratchBuffer{};
}

void CopyRowsWhereOpaque(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width,
                         int rows) {
  for (int y = 0; y < rows; ++y, src += srcStep, dst += dstStep) {
    const uint8_t* s = src;
    uint8_t* d = dst;
    for (int x = 0; x < width; ++x, s += 4, d += 4) {
      if (s[3] == 0) continue;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = 255;
    }
  }
}

void FillRect32(uint8_t* pixels, int pitch, int width, int height, const Rect* rect,
                uint32_t colour) {
  Rect r;
  if (!pixels || !ClipToBuffer(rect, width, height, &r)) return;
  const uint8_t b = static_cast<uint8_t>(colour >> 16), g = static_cast<uint8_t>(colour >> 8),
                rd = static_cast<uint8_t>(colour);
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* d = pixels + static_cast<size_t>(y) * pitch + static_cast<size_t>(r.left) * 4;
    for (int x = r.left; x < r.right; ++x, d += 4) {
      d[0] = b;
      d[1] = g;
      d[2] = rd;
    }
  }
}

void BlendRect32(uint8_t* pixels, int pitch, int width, int height, const Rect* rect, int alpha,
                 uint32_t colour) {
  Rect r;
  if (!pixels || !ClipToBuffer(rect, width, height, &r)) return;
  alpha = std::clamp(alpha, 0, 255);
  const uint32_t keep = 255 - static_cast<uint32_t>(alpha);
  // MulDiv(c, alpha, 255), rounded to nearest.
  auto scaled = [alpha](uint32_t c) { return (c * alpha + 127) / 255; };
  const bool tint = (colour & 0xFFFFFF) != 0;
  const uint32_t add[3] = {scaled((colour >> 16) & 0xFF), scaled((colour >> 8) & 0xFF),
                           scaled(colour & 0xFF)};
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* d = pixels + static_cast<size_t>(y) * pitch + static_cast<size_t>(r.left) * 4;
    for (int x = r.left; x < r.right; ++x, d += 4) {
      for (int c = 0; c < 3; ++c) {
        uint32_t v = Mul255(d[c], keep);
        if (tint) v = std::min<uint32_t>(v + add[c], 255);
        d[c] = static_cast<uint8_t>(v);
      }
    }
  }
}

void SoftwareFillScreenRect(const Rect* rect, uint32_t colour) {
  const DisplayState& ds = GetDisplayState();
  FillRect32(ds.softwarePixels, ds.softwarePitch, 800, 600, rect, colour);
}

void SoftwareBlendScreenRect(const Rect* rect, int alpha, uint32_t colour) {
  const DisplayState& ds = GetDisplayState();
  BlendRect32(ds.softwarePixels, ds.softwarePitch, 800, 600, rect, alpha, colour);
}
