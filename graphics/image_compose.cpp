// Image's drawing entry and the operations that compose pictures at run time: copying another
// image's pixels, drawing an image into another, writing a mask into an alpha channel, blending
// a rectangle and preparing sprite-sheet gutters.
#include <algorithm>
#include <cstring>

#include "engine/base/transform2d.h"
#include "graphics/display_state.h"
#include "graphics/image.h"
#include "graphics/renderer.h"
#include "graphics/software_draw.h"
#include "platform/imaging.h"

namespace {

// The software back buffer holds the logical screen.
constexpr int kBackBufferWidth = 800;
constexpr int kBackBufferHeight = 600;

}  // namespace

bool Image::ClampSource(const Rect* src, const Transform2D* m, Rect* outSrc,
                        Transform2D* outM) const {
  const Rect whole{0, 0, width_, height_};
  const Rect asked = src != nullptr ? *src : whole;
  outM->Assign(Transform2D(m));
  if (!IntersectRect(outSrc, asked, whole)) return false;
  const int dx = outSrc->left - asked.left, dy = outSrc->top - asked.top;
  if (dx != 0 || dy != 0) {
    // The kept pixels move by what was cut off before they reach the caller's matrix.
    Transform2D shift;
    shift.Translate(static_cast<float>(dx), static_cast<float>(dy));
    outM->Multiply(outM, shift);
  }
  return true;
}

bool Image::PrepareForDraw() {
  return GetDisplayState().use3D ? (texturesReady_ || CreateTextures())
                                 : (cacheReady_ || CreateSoftwareCache());
}

bool Image::Draw(const Rect* src, const Transform2D* m, int alpha, const Rect* clip) {
  if (width_ <= 0 || height_ <= 0 || pixels_ == nullptr) return false;
  if (rowsFlipped_) FlipRows();
  if (!PrepareForDraw()) return false;
  Rect source;
  Transform2D matrix;
  if (!ClampSource(src, m, &source, &matrix)) return false;
  const DisplayState& display = GetDisplayState();
  if (display.use3D) return DrawHardware(&source, &matrix, alpha, clip);
  return DrawSoftware(&source, &matrix, alpha, clip, display.softwarePixels, display.softwarePitch,
                      kBackBufferWidth, kBackBufferHeight);
}

bool Image::DrawOntoImage(Image* target, const Rect* src, const Transform2D* m, int alpha) {
  if (width_ <= 0 || height_ <= 0 || pixels_ == nullptr || target == nullptr ||
      target->pixels_ == nullptr || target->bitsPerPixel_ != 32) {
    return false;
  }
  if (rowsFlipped_) FlipRows();
  if (!cacheReady_ && !CreateSoftwareCache()) return false;
  // Textures made later must leave this cache alone: other images draw from it.
  keepCache_ = true;
  Rect source;
  Transform2D matrix;
  if (!ClampSource(src, m, &source, &matrix)) return false;
  target->ReleaseDerived();
  const Rect clip{0, 0, target->width_, target->height_};
  return DrawSoftware(&source, &matrix, std::clamp(alpha, 0, 255), &clip, target->pixels_,
                      target->stride_, target->width_, target->height_);
}

void Image::CopyPixelsFrom(int imageId) {
  ReleaseDerived();
  Image* source = owner_ != nullptr ? owner_->FindImage(imageId) : nullptr;
  if (source == nullptr || source == this || pixels_ == nullptr || bitsPerPixel_ != 32) return;
  if (source->rowsFlipped_) source->FlipRows();
  if (!source->cacheReady_ && !source->CreateSoftwareCache()) return;
  source->keepCache_ = true;
  if (source->cache_ == nullptr) return;
  // The cache is top-down, and so is this image from now on. Only what both hold is copied.
  const int w = std::min(width_, source->width_), h = std::min(height_, source->height_);
  platform::ImagingCopy_C4(source->cache_, source->cacheStep_, pixels_, stride_, {w, h});
  rowsFlipped_ = true;
}

bool Image::DrawMaskIntoAlpha(Image* target, const Rect* src, const Transform2D* m,
                              bool clearTransparentColour) {
  if (pixels_ == nullptr || bitsPerPixel_ != 8 || target == nullptr || target->pixels_ == nullptr ||
      target->bitsPerPixel_ != 32) {
    return false;
  }
  if (!rowsFlipped_) {
    // Masks are read top-down and stay so; whatever turned the rows back meanwhile (drawing or
    // copying the mask as a picture), they are turned again here.
    FlipRows();
    rowsFlipped_ = true;
  }
  Rect source;
  Transform2D matrix;
  if (!ClampSource(src, m, &source, &matrix)) return false;
  const int srcW = source.right - source.left, srcH = source.bottom - source.top;
  Rect bounds;
  matrix.TransformRect(&bounds, Rect{0, 0, srcW, srcH});
  Rect clipped;
  if (!IntersectRect(&clipped, bounds, Rect{0, 0, target->width_, target->height_})) return false;
  const int w = clipped.right - clipped.left, h = clipped.bottom - clipped.top;

  const uint8_t* from = pixels_ + static_cast<int64_t>(source.top) * stride_ + source.left;
  int fromStep = stride_;
  if (matrix.IsIdentity()) {
    from += static_cast<int64_t>(clipped.top - bounds.top) * stride_ + (clipped.left - bounds.left);
  } else {
    if (!EnsureScratch(w, h, true)) return false;
    const ScratchBuffer& scratch = Scratch();
    Transform2D toScratch(&matrix);
    toScratch.Translate(static_cast<float>(-clipped.left), static_cast<float>(-clipped.top));
    double coeffs[6];
    toScratch.GetAffineDoubles(coeffs);
    platform::ImagingWarpAffine_C1(from, {srcW, srcH}, stride_, {0, 0, srcW, srcH}, scratch.pixels,
                                   scratch.step, {0, 0, w, h}, coeffs);
    from = scratch.pixels;
    fromStep = scratch.step;
  }
  target->ReleaseDerived();
  uint8_t* to = target->pixels_ + static_cast<int64_t>(clipped.top) * target->stride_ +
                static_cast<int64_t>(clipped.left) * 4;
  platform::ImagingCopy_C1C4(from, fromStep, to, target->stride_, 3, {w, h});
  if (clearTransparentColour) {
    for (int y = 0; y < h; ++y) {
      uint8_t* p = to + static_cast<int64_t>(y) * target->stride_;
      for (int x = 0; x < w; ++x, p += 4) {
        if (p[3] == 0) std::memset(p, 0, 4);
      }
    }
  }
  return true;
}

void Image::BlendRect(const Rect* rect, int alpha, uint32_t colorref) {
  if (pixels_ == nullptr || bitsPerPixel_ != 32) return;
  ReleaseDerived();
  BlendRect32(pixels_, stride_, width_, height_, rect, std::clamp(alpha, 0, 255), colorref);
}

void Image::PrepareFrames(int columns, int rows) {
  if (framesPrepared_) return;
  framesPrepared_ = true;
  if (pixels_ == nullptr || bitsPerPixel_ == 8 || columns < 1 || rows < 1) return;
  const int cellHeight = (height_ - 2 * rows + 2) / rows;
  const int cellWidth = (width_ - 2 * columns + 2) / columns;
  if (cellHeight < 1 || cellWidth < 1) return;
  ReleaseDerived();
  const int bytesPerPixel = bitsPerPixel_ / 8;
  const size_t rowBytes = static_cast<size_t>(width_) * bytesPerPixel;
  auto row = [&](int r) { return pixels_ + static_cast<int64_t>(r) * stride_; };
  // Each gutter repeats the cell edges beside it, so filtering at a cell's edge never picks up
  // the next cell.
  for (int i = 0; i < rows - 1; ++i) {
    const int r = cellHeight * (i + 1) + 2 * i - 1;
    if (r < 0 || r + 3 >= height_) break;
    std::memcpy(row(r + 1), row(r), rowBytes);
    std::memcpy(row(r + 2), row(r + 3), rowBytes);
  }
  for (int j = 0; j < columns - 1; ++j) {
    const int c = cellWidth * (j + 1) + 2 * j - 1;
    if (c < 0 || c + 3 >= width_) break;
    for (int y = 0; y < height_; ++y) {
      uint8_t* p = row(y);
      std::memcpy(p + (c + 1) * bytesPerPixel, p + c * bytesPerPixel, bytesPerPixel);
      std::memcpy(p + (c + 2) * bytesPerPixel, p + (c + 3) * bytesPerPixel, bytesPerPixel);
    }
  }
}
