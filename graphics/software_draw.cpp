/*
 * Draws images and rectangles into a 32-bit pixel buffer in memory, the path taken when no 3D
 * device is used. CreateSoftwareCache turns an image's stored rows once into a top-down 32-bit
 * copy, and DrawSoftware then clips, transforms and combines that copy with the destination.
 * Transformed pictures that need blending pass through one scratch buffer shared by the draws, so
 * its contents last only until the next use. The screen rectangle functions take their target from
 * the display state, which BeginFrame fills in and Release clears.
 */
#include "graphics/software_draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/display_state.h"
#include "graphics/texture_formats.h"
#include "platform/imaging.h"

namespace {

// Grows to the largest size asked for and is kept between draws, so most draws allocate nothing.
ScratchBuffer g_scratch;

// Declared after g_scratch, so it is destroyed first and the pixels are freed while g_scratch
// still exists.
struct ScratchCleanup {
  ~ScratchCleanup() { FreeScratch(); }
} g_scratchCleanup;

// The rectangle cut to (0, 0, width, height); false when nothing is left.
bool ClipToBuffer(const Rect* rect, int width, int height, Rect* out) {
  // A null rectangle means the whole buffer. In an 800 by 600 buffer, (-10, 590, 50, 620) becomes
  // (0, 590, 50, 600).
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

// May replace the pixels, so a pixel pointer taken from Scratch() before the call must not be used
// after it. Without clear the contents are whatever the last user left.
bool EnsureScratch(int width, int height, bool clear) {
  if (width < 0 || height < 0) return false;
  const int needW = width + 4, needH = height + 4;
  bool fresh = false;
  if (!g_scratch.pixels || g_scratch.width < needW || g_scratch.height < needH) {
    // Neither side ever shrinks, so alternating wide and tall requests settle on one buffer.
    // Asking for 600 by 100 allocates 604 by 512; asking then for 100 by 700 gives 604 by 704.
    const int w = std::max({needW, 512, g_scratch.width});
    const int h = std::max({needH, 512, g_scratch.height});
    // Resets the recorded size too, so the new size has to be worked out above. If the allocation
    // then fails, the scratch is left empty rather than half described.
    FreeScratch();
    int step = 0;
    uint8_t* p = platform::ImagingAlloc(w, h, 4, &step);
    if (!p) return false;
    g_scratch.pixels = p;
    g_scratch.step = step;
    g_scratch.width = w;
    g_scratch.height = h;
    fresh = true;
  }
  if (clear) {
    // New memory is cleared whole; a reused buffer is cleared only over the requested area and its
    // margin, so pixels beyond that may be stale.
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
  platform::ImagingFree(g_scratch.pixels);
  // The reset lets both the renderer's destructor and g_scratchCleanup call this without freeing
  // the same pixels twice.
  g_scratch = ScratchBuffer{};
}

void CopyRowsWhereOpaque(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, int width,
                         int rows) {
  // Whole pixels selected without branches, which the compiler turns into vector code.
  for (int y = 0; y < rows; ++y, src += srcStep, dst += dstStep) {
    for (int x = 0; x < width; ++x) {
      uint32_t s, d;
      std::memcpy(&s, src + x * 4, 4);
      std::memcpy(&d, dst + x * 4, 4);
      // The mask is all ones where the source alpha is zero. A source of 0x00FF00FF leaves the
      // destination as it was, while 0x80123456 is written as 0xFF123456: alpha here is a yes or
      // no, not a weight.
      const uint32_t keep = (s & 0xFF000000u) == 0 ? ~0u : 0u;
      d = (d & keep) | ((s | 0xFF000000u) & ~keep);
      std::memcpy(dst + x * 4, &d, 4);
    }
  }
}

void FillRect32(uint8_t* pixels, int pitch, int width, int height, const Rect* rect,
                uint32_t colour) {
  Rect r;
  if (!pixels || !ClipToBuffer(rect, width, height, &r)) return;
  // The colour holds red in its low byte and blue in bits 16 to 23, while the buffer stores blue
  // first. 0x0000FF, pure red, therefore becomes the bytes 0, 0, 255.
  const uint8_t bgr[3] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                          static_cast<uint8_t>(colour)};
  platform::ImagingSet_AC4(
      bgr, pixels + static_cast<size_t>(r.top) * pitch + static_cast<size_t>(r.left) * 4, pitch,
      {r.right - r.left, r.bottom - r.top});
}

void BlendRect32(uint8_t* pixels, int pitch, int width, int height, const Rect* rect, int alpha,
                 uint32_t colour) {
  Rect r;
  if (!pixels || !ClipToBuffer(rect, width, height, &r)) return;
  alpha = std::clamp(alpha, 0, 255);
  // Each channel becomes old * keep / 255 plus colour * alpha / 255. With alpha 128, keep is 127;
  // white over white gives 127 + 128 = 255. The two weights add up to 255, so the sum does not
  // overflow a byte.
  const uint32_t keep = 255 - static_cast<uint32_t>(alpha);
  // MulDiv(c, alpha, 255), rounded to nearest.
  auto scaled = [alpha](uint32_t c) { return (c * alpha + 127) / 255; };
  // Black adds nothing, so plain darkening needs only the multiply pass.
  const bool tint = (colour & 0xFFFFFF) != 0;
  const uint8_t add[3] = {static_cast<uint8_t>(scaled((colour >> 16) & 0xFF)),
                          static_cast<uint8_t>(scaled((colour >> 8) & 0xFF)),
                          static_cast<uint8_t>(scaled(colour & 0xFF))};
  const uint8_t factors[3] = {static_cast<uint8_t>(keep), static_cast<uint8_t>(keep),
                              static_cast<uint8_t>(keep)};
  uint8_t* first = pixels + static_cast<size_t>(r.top) * pitch + static_cast<size_t>(r.left) * 4;
  const platform::ImagingSize size{r.right - r.left, r.bottom - r.top};
  platform::ImagingMulC_AC4_InPlace(factors, first, pitch, size);
  if (tint) platform::ImagingAddC_AC4_InPlace(add, first, pitch, size);
}

bool CreateSoftwareCache(const ImagePixels& image, uint8_t** cache, int* step) {
  if (!image.pixels || image.width <= 0 || image.height <= 0) return false;
  // 8-bit images get no cache, which matches DrawImage refusing to draw them.
  if (image.bitsPerPixel != 24 && image.bitsPerPixel != 32) return false;
  uint8_t* buffer = platform::ImagingAlloc(image.width, image.height + 1, 4, step);
  if (!buffer) return false;
  // The stored rows run bottom-up; the cache's run top-down, so the source steps backwards.
  const uint8_t* top = image.pixels + static_cast<size_t>(image.height - 1) * image.stride;
  ConvertRows(top, -image.stride, image.bitsPerPixel, buffer, -*step, 32, image.width, image.height,
              true, image.hasColorKey, image.colorKey);
  std::memset(buffer + static_cast<size_t>(image.height) * *step, 0,
              static_cast<size_t>(image.width) * 4);
  // Multiplied once here, because DrawSoftware combines 32-bit sources as premultiplied. Skipping
  // it would make translucent pixels too bright.
  if (image.bitsPerPixel == 32)
    platform::ImagingPremultiply_AC4_InPlace(buffer, *step, {image.width, image.height});
  *cache = buffer;
  return true;
}

void FreeSoftwareCache(uint8_t** cache) {
  platform::ImagingFree(*cache);
  *cache = nullptr;
}

bool DrawSoftware(const SoftwareSource& source, const Rect& src, const Transform2D& m, int alpha,
                  const Rect* clip, uint8_t* dst, int dstPitch, int dstWidth, int dstHeight) {
  if (!source.cache || !dst || alpha <= 0) return false;
  alpha = std::min(alpha, 255);
  // Only the part of the source rectangle that lies inside the image is ever read.
  if (src.left < 0 || src.top < 0 || src.right > source.width || src.bottom > source.height)
    return false;
  const int sw = src.right - src.left, sh = src.bottom - src.top;
  if (sw <= 0 || sh <= 0) return false;
  Rect bounds;
  // The transform is applied to a rectangle starting at (0, 0), so src's own offset must be added
  // when the cache is addressed, not through m.
  m.TransformRect(&bounds, Rect{0, 0, sw, sh});
  const bool translationOnly = m.IsIdentity();
  const Rect screen{0, 0, 800, 600};
  const Rect& c = clip ? *clip : screen;
  // Whatever the clip says, nothing is written outside the destination.
  Rect clipped{std::max({bounds.left, c.left, 0}), std::max({bounds.top, c.top, 0}),
               std::min({bounds.right, c.right, dstWidth}),
               std::min({bounds.bottom, c.bottom, dstHeight})};
  if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) return false;
  const int w = clipped.right - clipped.left, h = clipped.bottom - clipped.top;
  const platform::ImagingSize size{w, h};
  uint8_t* out =
      dst + static_cast<size_t>(clipped.top) * dstPitch + static_cast<size_t>(clipped.left) * 4;
  const bool is32 = source.bitsPerPixel == 32;

  const uint8_t* from;
  int fromStep;
  if (translationOnly) {
    // Pixels cut off at the left or top are skipped in the source as well. With bounds.left = -20
    // and clipped.left = 0, reading starts 20 columns into the source rectangle.
    from = source.cache + static_cast<size_t>(src.top + clipped.top - bounds.top) * source.step +
           static_cast<size_t>(src.left + clipped.left - bounds.left) * 4;
    fromStep = source.step;
  } else {
    // Cleared because a rotated picture does not fill its bounding rectangle; the uncovered
    // corners must stay fully transparent for the blend below.
    if (!EnsureScratch(w, h, true)) return false;
    const uint8_t* origin = source.cache + static_cast<size_t>(src.top) * source.step +
                            static_cast<size_t>(src.left) * 4;
    double coeffs[6];
    if (!is32 && !source.hasColorKey && alpha == 255) {
      // Opaque: warped straight into the destination.
      m.GetAffineDoubles(coeffs);
      platform::ImagingWarpAffine_C4(origin, {sw, sh}, source.step, {0, 0, sw, sh}, dst, dstPitch,
                                     {clipped.left, clipped.top, w, h}, coeffs);
      return true;
    }
    Transform2D shifted(&m);
    // Moves the clipped corner to the scratch origin, so only the visible part needs room. With
    // clipped.left = 100, screen column 130 lands in scratch column 30.
    shifted.Translate(static_cast<float>(-clipped.left), static_cast<float>(-clipped.top));
    shifted.GetAffineDoubles(coeffs);
    const ScratchBuffer& scratch = Scratch();
    platform::ImagingWarpAffine_C4(origin, {sw, sh}, source.step, {0, 0, sw, sh}, scratch.pixels,
                                   scratch.step, {0, 0, w, h}, coeffs);
    from = scratch.pixels;
    fromStep = scratch.step;
  }

  // A warped colour-keyed image is blended rather than sent through CopyRowsWhereOpaque, which
  // would turn any partial alpha into full opacity.
  const bool premultipliedOver = alpha == 255 && (is32 || (!translationOnly && source.hasColorKey));
  if (premultipliedOver) {
    platform::ImagingOverPremul_C4(from, fromStep, out, dstPitch, size);
  } else if (!is32 && translationOnly && alpha == 255) {
    if (source.hasColorKey) {
      CopyRowsWhereOpaque(from, fromStep, out, dstPitch, w, h);
    } else {
      platform::ImagingCopy_AC4(from, fromStep, out, dstPitch, size);
    }
  } else if (!is32 && translationOnly && !source.hasColorKey) {
    // One alpha for the whole picture is enough only without a colour key. Keyed pictures drawn at
    // partial alpha take the last branch, where each pixel's own alpha counts too.
    platform::ImagingOverConstAlpha_C4(from, fromStep, static_cast<uint8_t>(alpha), out, dstPitch,
                                       size);
  } else {
    // Scaled over: all four channels times alpha, then premultiplied over, in one pass.
    platform::ImagingOverPremulScaled_C4(from, fromStep, static_cast<uint8_t>(alpha), out, dstPitch,
                                         size);
  }
  return true;
}

// Before the first frame and after Release the pixel pointer is null, and FillRect32 then does
// nothing.
void SoftwareFillScreenRect(const Rect* rect, uint32_t colour) {
  const DisplayState& ds = GetDisplayState();
  FillRect32(ds.softwarePixels, ds.softwarePitch, 800, 600, rect, colour);
}

void SoftwareBlendScreenRect(const Rect* rect, int alpha, uint32_t colour) {
  const DisplayState& ds = GetDisplayState();
  BlendRect32(ds.softwarePixels, ds.softwarePitch, 800, 600, rect, alpha, colour);
}
