/*
 * Loads, stores, edits and saves one bitmap, and keeps the derived form that drawing reads. Data
 * comes in through LoadFromResource or LoadFromMemory, which free the old content, settle the kind
 * and hand the bytes to a decoder. The pixel buffer is the master copy. Texture tiles and the
 * software cache are made from it through View, so code that changes pixels drops them first and
 * the next draw rebuilds them. The row order is shared state: rows lie bottom-up unless
 * rowsFlipped_ is set, and PictureRow hides the difference from code that addresses rows from the
 * top.
 */
#include "graphics/image.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "graphics/renderer.h"
#include "graphics/software_draw.h"
#include "graphics/texture_tile.h"
#include "platform/imaging.h"
#include "platform/resources.h"

Image::Image() = default;

Image::~Image() {
  Free();
}

void Image::ReleaseDerived() {
  ReleaseTextures();
  ReleaseSoftwareCache();
}

void Image::FreePixels() {
  if (ownsPixels_) platform::ImagingFree(pixels_);
  pixels_ = nullptr;
  ownsPixels_ = false;
}

// Width, height, depth and colour key keep their old values here, so an empty image is recognised
// by its null pixels_ and not by its size.
void Image::Free() {
  ReleaseDerived();
  FreePixels();
  if (owner_ != nullptr) {
    Renderer* owner = owner_;
    // Cleared before the call, so that a Free reached from inside RemoveLooseImage finds no owner
    // and does not call it a second time.
    owner_ = nullptr;
    owner->RemoveLooseImage(this);
  }
}

bool Image::LoadFromResource(int resourceId, void* /*module*/) {
  Free();
  // The typed resources hold the data each decoder reads (a bitmap resource is a DIB without
  // the file header); "IMAGE" resources hold whole files of any kind.
  struct Typed {
    const char* type;
    int kind;
  };
  static const Typed kTypes[] = {
      {"BITMAP", kImageKindBmp},
      {"JPG", kImageKindJpeg},
      {"TGA", kImageKindTga},
      {"PNG", kImageKindPng},
  };
  const uint8_t* data = nullptr;
  size_t size = 0;
  // The first type that has the id decides the result: if its data fails to decode, neither the
  // later types nor "IMAGE" are tried.
  for (const Typed& t : kTypes) {
    if (platform::FindResourceData(t.type, resourceId, &data, &size)) {
      return size <= 0xFFFFFFFFu && Decode(data, static_cast<unsigned>(size), t.kind);
    }
  }
  if (platform::FindResourceData("IMAGE", resourceId, &data, &size) && size <= 0xFFFFFFFFu) {
    return LoadFromMemory(data, static_cast<unsigned>(size), kImageKindUnknown);
  }
  return false;
}

// Each size test stands before the bytes it covers, so a short block gives kImageKindUnknown
// without being read past its end.
int ImageKindFromSignature(const uint8_t* data, unsigned size) {
  if (data == nullptr) return kImageKindUnknown;
  if (size >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') {
    return kImageKindPng;
  }
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return kImageKindJpeg;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return kImageKindBmp;
  return kImageKindUnknown;
}

bool Image::LoadFromMemory(const void* data, unsigned size, int kind) {
  Free();
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (bytes == nullptr) return false;
  if (kind == kImageKindUnknown) {
    // A DIB decoder accepts almost anything, so the signature picks the decoder; data without
    // one can only be a TGA.
    kind = ImageKindFromSignature(bytes, size);
    if (kind == kImageKindUnknown) kind = kImageKindTga;
  }
  if (kind == kImageKindBmp) {
    if (size < 14) return false;
    // bfOffBits says where the rows are; some writers leave gaps before them.
    const uint32_t offBits = static_cast<uint32_t>(bytes[10]) | bytes[11] << 8 | bytes[12] << 16 |
                             static_cast<uint32_t>(bytes[13]) << 24;
    // The offset in the file counts from the file header, DecodeDib's from the info header 14
    // bytes later: 54 becomes 40, the first byte after a 40-byte info header. A value below 14
    // would point into the file header itself, so it becomes -1 and the rows are taken to follow
    // the header and colour table.
    return DecodeDib(bytes + 14, size - 14, offBits >= 14 ? int64_t{offBits} - 14 : -1);
  }
  return Decode(bytes, size, kind);
}

bool Image::Decode(const uint8_t* data, unsigned size, int kind) {
  if (data == nullptr) return false;
  switch (kind) {
    case kImageKindBmp:
      return DecodeDib(data, size);
    case kImageKindJpeg:
      return size >= 2 && data[0] == 0xFF && data[1] == 0xD8 && DecodeJpeg(data, size);
    case kImageKindTga:
      return DecodeTga(data, size);
    case kImageKindPng:
      return ImageKindFromSignature(data, size) == kImageKindPng && DecodePng(data, size);
    default:
      return false;
  }
}

// Only the last four characters count, so "a.jpg" is a JPEG while "a.jpeg" yields "JPEG" without
// its dot and stays unknown.
int ImageKindFromExtension(const char* name) {
  if (name == nullptr) return kImageKindUnknown;
  const size_t length = std::strlen(name);
  if (length < 4) return kImageKindUnknown;
  char ext[5] = {};
  for (int i = 0; i < 4; ++i) {
    const char c = name[length - 4 + i];
    ext[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (std::strcmp(ext, ".BMP") == 0) return kImageKindBmp;
  if (std::strcmp(ext, ".JPG") == 0) return kImageKindJpeg;
  if (std::strcmp(ext, ".PNG") == 0) return kImageKindPng;
  if (std::strcmp(ext, ".TGA") == 0) return kImageKindTga;
  return kImageKindUnknown;
}

bool Image::AllocatePixels() {
  FreePixels();
  if (bitsPerPixel_ != 8 && bitsPerPixel_ != 24 && bitsPerPixel_ != 32) return false;
  if (width_ <= 0 || height_ <= 0 || width_ > kMaxImageSide || height_ > kMaxImageSide) {
    return false;
  }
  int step = 0;
  pixels_ = platform::ImagingAlloc(width_, height_, bitsPerPixel_ / 8, &step);
  if (pixels_ == nullptr) return false;
  // The allocator chooses the row step, which may exceed width times bytes per pixel, so rows must
  // be reached through stride_.
  stride_ = step;
  ownsPixels_ = true;
  return true;
}

void Image::Create32(int width, int height, Renderer* owner) {
  Free();
  width_ = width;
  height_ = height;
  bitsPerPixel_ = 32;
  AllocatePixels();
  created_ = true;
  // Set only now because the Free at the top clears owner_.
  owner_ = owner;
}

void Image::SetColorKey(uint32_t colorref) {
  hasColorKey_ = true;
  // Swaps the red and blue bytes, from COLORREF order to the order pixels have in memory:
  // 0x00112233 is kept as 0x00332211. GetInfo applies the same swap to give the COLORREF back.
  colorKey_ = (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
}

void Image::GetInfo(ImageInfo* out) const {
  if (out == nullptr) return;
  out->width = width_;
  out->height = height_;
  out->bitsPerPixel = bitsPerPixel_;
  out->hasColorKey = hasColorKey_ ? 1 : 0;
  out->colorKey = (colorKey_ & 0xFF) << 16 | (colorKey_ & 0xFF00) | (colorKey_ >> 16 & 0xFF);
}

uint8_t* Image::PictureRow(int y) const {
  // In a bottom-up image 600 rows high, picture row 0 is stored row 599; in edit state it is
  // stored row 0.
  const int stored = rowsFlipped_ ? y : height_ - 1 - y;
  return pixels_ + static_cast<int64_t>(stored) * stride_;
}

void Image::MergeAlpha(const Image* alphaImage) {
  if (alphaImage == nullptr || bitsPerPixel_ != 24 || pixels_ == nullptr ||
      alphaImage->bitsPerPixel_ != 8 || alphaImage->pixels_ == nullptr ||
      alphaImage->width_ < width_ || alphaImage->height_ < height_) {
    return;
  }
  int step = 0;
  // The new buffer is obtained before anything is released, so a failed allocation leaves the
  // image as it was.
  uint8_t* merged = platform::ImagingAlloc(width_, height_, 4, &step);
  if (merged == nullptr) return;
  ReleaseDerived();
  for (int y = 0; y < height_; ++y) {
    const uint8_t* colour = PictureRow(y);
    const uint8_t* alpha = alphaImage->PictureRow(y);
    // Uses the same mapping as PictureRow, so the merged buffer keeps the current row order and
    // rowsFlipped_ stays valid.
    uint8_t* out = merged + static_cast<int64_t>(rowsFlipped_ ? y : height_ - 1 - y) * step;
    for (int x = 0; x < width_; ++x) {
      out[4 * x] = colour[3 * x];
      out[4 * x + 1] = colour[3 * x + 1];
      out[4 * x + 2] = colour[3 * x + 2];
      out[4 * x + 3] = alpha[x];
    }
  }
  FreePixels();
  pixels_ = merged;
  stride_ = step;
  ownsPixels_ = true;
  bitsPerPixel_ = 32;
}

void Image::BeginEdit() {
  ReleaseDerived();
  FlipRows();
  // Must follow FlipRows, which clears the flag.
  rowsFlipped_ = true;
}

// Swaps rows from both ends towards the middle; with an odd height the middle row stays put. The
// flag is cleared even when there is nothing to swap, and derived forms are left to the caller.
void Image::FlipRows() {
  rowsFlipped_ = false;
  if (pixels_ == nullptr || height_ < 2) return;
  const size_t rowBytes = static_cast<size_t>(width_) * (bitsPerPixel_ / 8);
  std::vector<uint8_t> temp(rowBytes);
  for (int i = 0; i < height_ / 2; ++i) {
    uint8_t* a = pixels_ + static_cast<int64_t>(i) * stride_;
    uint8_t* b = pixels_ + static_cast<int64_t>(height_ - 1 - i) * stride_;
    std::memcpy(temp.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, temp.data(), rowBytes);
  }
}

void Image::Fill(uint32_t colour) {
  ReleaseDerived();
  if (pixels_ != nullptr) {
    // Reorders 0xAABBGGRR into B, G, R, A: 0xFF102030 gives the bytes 10, 20, 30, FF. A 24-bit
    // image takes the first three of them, an 8-bit image just the first.
    const uint8_t bytes[4] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                              static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 24)};
    const int bytesPerPixel = bitsPerPixel_ / 8;
    for (int y = 0; y < height_; ++y) {
      uint8_t* row = pixels_ + static_cast<int64_t>(y) * stride_;
      for (int x = 0; x < width_; ++x) std::memcpy(row + x * bytesPerPixel, bytes, bytesPerPixel);
    }
  }
  // A uniform fill needs no turn of the rows to be in edit state.
  rowsFlipped_ = true;
}

void Image::ClearAlpha() {
  if (pixels_ == nullptr || bitsPerPixel_ != 32) return;
  ReleaseDerived();
  platform::ImagingSetChannel_C4(0, 3, pixels_, stride_, {width_, height_});
}

// Alpha must be strictly above the threshold, and points outside the picture count as misses. With
// a radius the square excludes its right and bottom ends: x 10 and radius 2 test columns 8 to 11.
bool Image::HitTest(int x, int y, int alphaThreshold, int radius) {
  if (pixels_ == nullptr || bitsPerPixel_ != 32) return false;
  auto test = [&](int px, int py) {
    if (px < 0 || px >= width_ || py < 0 || py >= height_) return false;
    return PictureRow(py)[4 * px + 3] > alphaThreshold;
  };
  if (radius < 1) return test(x, y);
  for (int px = x - radius; px < x + radius; ++px) {
    for (int py = y - radius; py < y + radius; ++py) {
      if (test(px, py)) return true;
    }
  }
  return false;
}

namespace {

void PutLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v) {
  PutLe16(p, v);
  PutLe16(p + 2, v >> 16);
}

}  // namespace

bool Image::SaveBmp(const char* path) {
  if (path == nullptr || pixels_ == nullptr || (bitsPerPixel_ != 32 && bitsPerPixel_ != 24)) {
    return false;
  }
  // A positive height in the header declares bottom-up rows, so an image in edit state is turned
  // back first and stays that way after saving.
  if (rowsFlipped_) FlipRows();
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16. The zeroed
  // file buffer supplies the padding.
  const uint32_t rowSize = (static_cast<uint32_t>(width_) * 3 + 3) & ~3u;
  const uint32_t imageSize = rowSize * static_cast<uint32_t>(height_);
  std::vector<uint8_t> file(54 + static_cast<size_t>(imageSize), 0);
  uint8_t* h = file.data();
  h[0] = 'B';
  h[1] = 'M';
  PutLe32(h + 2, imageSize + 54);
  PutLe32(h + 10, 54);
  PutLe32(h + 14, 40);
  PutLe32(h + 18, static_cast<uint32_t>(width_));
  PutLe32(h + 22, static_cast<uint32_t>(height_));
  PutLe16(h + 26, 1);
  PutLe16(h + 28, 24);
  PutLe32(h + 34, imageSize);
  const int bytesPerPixel = bitsPerPixel_ / 8;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* in = pixels_ + static_cast<int64_t>(y) * stride_;
    uint8_t* out = h + 54 + static_cast<size_t>(y) * rowSize;
    // Copies B, G and R as they lie in memory; the alpha of a 32-bit image is not saved.
    for (int x = 0; x < width_; ++x, in += bytesPerPixel, out += 3) std::memcpy(out, in, 3);
  }
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // Closing flushes buffered data and can fail even after a complete fwrite, so both results
  // count.
  const bool closed = std::fclose(f) == 0;
  return written && closed;
}

// Passes the pixel pointer itself, not a copy, so a view must not be used after the pixels are
// freed or replaced.
ImagePixels Image::View() const {
  ImagePixels view;
  view.pixels = pixels_;
  view.stride = stride_;
  view.width = width_;
  view.height = height_;
  view.bitsPerPixel = bitsPerPixel_;
  view.hasColorKey = hasColorKey_;
  view.colorKey = colorKey_;
  return view;
}

bool Image::CreateTextures() {
  if (pixels_ == nullptr) return false;
  ReleaseTextures();
  // The software cache goes when textures are made, unless keepCache_ is set, as it is once other
  // images have drawn or copied from that cache.
  if (!keepCache_) ReleaseSoftwareCache();
  texturesReady_ = CreateTextureTiles(View(), &tiles_);
  return texturesReady_;
}

void Image::ReleaseTextures() {
  ReleaseTextureTiles(&tiles_);
  texturesReady_ = false;
}

bool Image::CreateSoftwareCache() {
  if (pixels_ == nullptr) return false;
  // A ready cache is reused as it stands, which is why pixel changes have to go through
  // ReleaseDerived.
  if (cacheReady_ && cache_ != nullptr) return true;
  ReleaseTextures();
  ReleaseSoftwareCache();
  // The :: picks the free function; without it the name would find this member, which takes no
  // arguments.
  cacheReady_ = ::CreateSoftwareCache(View(), &cache_, &cacheStep_);
  return cacheReady_;
}

void Image::ReleaseSoftwareCache() {
  FreeSoftwareCache(&cache_);
  cacheStep_ = 0;
  cacheReady_ = false;
}

bool Image::DrawHardware(const Rect* src, const Transform2D* m, int alpha, const Rect* clip) {
  if (!DrawTextureTiles(tiles_, *src, *m, alpha, clip)) {
    // The next draw uploads the textures again.
    texturesReady_ = false;
    return false;
  }
  return true;
}

bool Image::DrawSoftware(const Rect* src, const Transform2D* m, int alpha, const Rect* clip,
                         uint8_t* dst, int dstPitch, int dstWidth, int dstHeight) {
  // The destination is null when no software frame is open, and the cache must already have been
  // built by the caller.
  if (dst == nullptr || cache_ == nullptr) return false;
  SoftwareSource source;
  source.cache = cache_;
  source.step = cacheStep_;
  source.width = width_;
  source.height = height_;
  source.bitsPerPixel = bitsPerPixel_;
  source.hasColorKey = hasColorKey_;
  return ::DrawSoftware(source, *src, *m, alpha, clip, dst, dstPitch, dstWidth, dstHeight);
}
