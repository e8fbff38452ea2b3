// The DIB, TGA and PNG decoders of Image. Every size a file gives is checked against the data
// before it is used, and computed in 64 bits: a damaged file fails, it never reads or writes
// past a buffer.
#include <cstring>
#include <utility>

#include "graphics/image.h"
#include "graphics/png_decoder.h"

namespace {

uint32_t Le16(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | p[1] << 8;
}

uint32_t Le32(const uint8_t* p) {
  return Le16(p) | static_cast<uint32_t>(Le16(p + 2)) << 16;
}

constexpr uint32_t kDibRgb = 0;
constexpr uint32_t kDibBitfields = 3;

}  // namespace

bool Image::DecodeDib(const uint8_t* data, unsigned size, int64_t pixelOffset) {
  FreePixels();
  width_ = height_ = bitsPerPixel_ = 0;
  rowsFlipped_ = false;
  if (data == nullptr || size < 40) return false;
  const uint32_t headerSize = Le32(data);
  if (headerSize < 40 || headerSize > size) return false;
  const int64_t width = static_cast<int32_t>(Le32(data + 4));
  const int64_t rawHeight = static_cast<int32_t>(Le32(data + 8));
  const uint32_t bits = Le16(data + 14);
  const uint32_t compression = Le32(data + 16);
  const uint32_t coloursUsed = Le32(data + 32);
  // A negative height stores the rows top-down.
  const bool topDown = rawHeight < 0;
  const int64_t height = topDown ? -rawHeight : rawHeight;
  if (!ImageSizeAllowed(width, height)) return false;
  if (bits != 8 && bits != 24 && bits != 32) return false;

  uint64_t tableOffset = headerSize;
  if (compression == kDibBitfields && bits == 32) {
    // Only the B, G, R, A byte layout under another name is accepted. A plain info header has
    // the three masks after it; the later headers hold them.
    const uint64_t masksAt = headerSize >= 52 ? 40 : headerSize;
    if (masksAt + 12 > size) return false;
    if (Le32(data + masksAt) != 0x00FF0000 || Le32(data + masksAt + 4) != 0x0000FF00 ||
        Le32(data + masksAt + 8) != 0x000000FF) {
      return false;
    }
    if (headerSize < 52) tableOffset += 12;
  } else if (compression != kDibRgb) {
    return false;
  }
  uint64_t tableEntries = coloursUsed;
  if (bits == 8 && tableEntries == 0) tableEntries = 256;
  if (bits == 8 && tableEntries > 256) return false;
  const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t pixelBytes = rowBytes * static_cast<uint64_t>(height);
  uint64_t offset = tableOffset + tableEntries * 4;
  // The file header's offset wins when it points past the info header and the rows fit there.
  if (pixelOffset >= static_cast<int64_t>(headerSize) &&
      static_cast<uint64_t>(pixelOffset) + pixelBytes <= size) {
    offset = static_cast<uint64_t>(pixelOffset);
  }
  if (offset + pixelBytes > size) return false;

  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  bitsPerPixel_ = static_cast<int>(bits);
  if (!AllocatePixels()) return false;
  const size_t copyBytes = static_cast<size_t>(width) * (bits / 8);
  for (int64_t i = 0; i < height; ++i) {
    const int64_t stored = topDown ? height - 1 - i : i;
    std::memcpy(pixels_ + stored * stride_, data + offset + static_cast<uint64_t>(i) * rowBytes,
                copyBytes);
  }
  return true;
}

namespace {

// Reads run-length packets into one row. The packet header that a run or raw packet left for the
// next row is kept in *pending (-1: none): a raw packet's rest of one pixel has header 0, so the
// header byte alone cannot say "nothing pending".
bool DecodeTgaRleRow(const uint8_t** at, uint8_t* row, int width, int bytesPerPixel, int* pending,
                     uint64_t* remaining) {
  int x = 0;
  while (x < width) {
    int header;
    if (*pending >= 0) {
      header = *pending;
      *pending = -1;
    } else {
      if (*remaining < 1) return false;
      header = *(*at)++;
      --*remaining;
    }
    const bool run = header >= 0x80;
    int count = run ? header - 127 : header + 1;
    if (x + count > width) {
      *pending = header - (width - x);
      count = width - x;
    }
    if (run) {
      if (*remaining < static_cast<uint64_t>(bytesPerPixel)) return false;
      for (int i = 0; i < count; ++i) {
        std::memcpy(row + static_cast<size_t>(x + i) * bytesPerPixel, *at, bytesPerPixel);
      }
      // A run that goes on in the next row repeats the same value there.
      if (*pending < 0) {
        *at += bytesPerPixel;
        *remaining -= bytesPerPixel;
      }
    } else {
      const uint64_t bytes = static_cast<uint64_t>(count) * bytesPerPixel;
      if (*remaining < bytes) return false;
      std::memcpy(row + static_cast<size_t>(x) * bytesPerPixel, *at, bytes);
      *at += bytes;
      *remaining -= bytes;
    }
    x += count;
  }
  return true;
}

}  // namespace

bool Image::DecodeTgaRle(const uint8_t* data, uint64_t remaining, int bytesPerPixel) {
  int pending = -1;
  const uint8_t* at = data;
  for (int y = 0; y < height_; ++y) {
    if (!DecodeTgaRleRow(&at, pixels_ + static_cast<int64_t>(y) * stride_, width_, bytesPerPixel,
                         &pending, &remaining)) {
      return false;
    }
  }
  // Anything left over (a footer, a run past the last pixel) means the header did not describe
  // this data.
  return remaining == 0 && pending < 0;
}

void Image::MirrorRows(int bytesPerPixel) {
  for (int y = 0; y < height_; ++y) {
    uint8_t* left = pixels_ + static_cast<int64_t>(y) * stride_;
    uint8_t* right = left + static_cast<int64_t>(width_ - 1) * bytesPerPixel;
    for (; left < right; left += bytesPerPixel, right -= bytesPerPixel) {
      for (int i = 0; i < bytesPerPixel; ++i) std::swap(left[i], right[i]);
    }
  }
}

bool Image::DecodeTga(const uint8_t* data, unsigned size) {
  FreePixels();
  width_ = height_ = bitsPerPixel_ = 0;
  rowsFlipped_ = false;
  if (data == nullptr || size < 18) return false;
  const uint32_t idLength = data[0];
  const uint32_t colourMapType = data[1];
  const uint32_t type = data[2];
  // A colour map in a true-colour file is not used, but it sits before the pixels.
  const uint64_t mapBytes =
      colourMapType == 1 ? uint64_t{Le16(data + 5)} * ((data[7] + 7u) / 8) : 0;
  const uint32_t width = Le16(data + 12);
  const uint32_t height = Le16(data + 14);
  const uint32_t depth = data[16];
  const bool topOrigin = (data[17] & 0x20) != 0;
  const bool rightOrigin = (data[17] & 0x10) != 0;
  const bool trueColour = type == 2 || type == 10;
  const bool grey = type == 3 || type == 11;
  if (!((trueColour && (depth == 24 || depth == 32)) || (grey && depth == 8))) return false;
  if ((width != 0 && height != 0) && !ImageSizeAllowed(width, height)) return false;
  const uint64_t start = 18 + uint64_t{idLength} + mapBytes;
  if (start > size) return false;
  uint64_t remaining = size - start;
  const int bytesPerPixel = static_cast<int>(depth / 8);

  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  bitsPerPixel_ = static_cast<int>(depth);
  const bool compressed = type == 10 || type == 11;
  if (width == 0 || height == 0) return compressed ? remaining == 0 : true;
  if (!compressed) {
    const uint64_t rowBytes = uint64_t{width} * bytesPerPixel;
    if (rowBytes * height > remaining) return false;
    if (!AllocatePixels()) return false;
    for (uint32_t y = 0; y < height; ++y) {
      std::memcpy(pixels_ + static_cast<int64_t>(y) * stride_, data + start + y * rowBytes,
                  rowBytes);
    }
  } else {
    if (!AllocatePixels()) return false;
    if (!DecodeTgaRle(data + start, remaining, bytesPerPixel)) {
      FreePixels();
      return false;
    }
  }
  // Rows are kept bottom-up and left to right; a file whose origin is at the top stores them
  // top-down, one whose origin is at the right stores each row right to left.
  if (topOrigin) FlipRows();
  if (rightOrigin) MirrorRows(bytesPerPixel);
  return true;
}

bool Image::DecodePng(const uint8_t* data, unsigned size) {
  FreePixels();
  width_ = height_ = bitsPerPixel_ = 0;
  rowsFlipped_ = false;
  PngDecoder png;
  PngInit(&png);
  bool ok = PngLoadFromMemory(&png, data, size) && ImageSizeAllowed(png.width, png.height) &&
            PngInflate(&png);
  if (ok) {
    // A converter and depth for each layout: grey stays one byte (masks are grey images), colour
    // becomes B, G, R, and anything with transparency B, G, R, A.
    const bool keyed = png.transparency != nullptr;
    uint32_t converter = kPngCopy;
    int bits = 24;
    switch (png.colourType) {
      case 0:
        bits = 8;
        converter = png.bitDepth == 16  ? kPngFirstOfTwoBytes
                    : png.bitDepth == 8 ? kPngCopy
                                        : kPngGreyLowToGrey8;
        break;
      case 2:
        if (keyed && png.transparencyLength == 6) {
          bits = 32;
          converter = png.bitDepth == 16 ? kPngRgb16KeyToBgra8 : kPngRgb8KeyToBgra8;
        } else {
          converter = png.bitDepth == 16 ? kPngRgb16ToBgr8 : kPngRgb8ToBgr8;
        }
        break;
      case 3: {
        bool greyPalette = true;
        for (uint32_t i = 0; i < png.paletteCount; ++i) {
          const uint8_t* e = png.palette + 3 * i;
          greyPalette = greyPalette && e[0] == e[1] && e[1] == e[2];
        }
        if (keyed) {
          bits = 32;
          converter = kPngPaletteToBgra8;
        } else if (greyPalette) {
          bits = 8;
          converter = kPngPaletteToGrey8;
        } else {
          converter = kPngPaletteToBgr8;
        }
        break;
      }
      case 4:
        bits = 32;
        converter = png.bitDepth == 16 ? kPngGreyAlpha16ToBgra8 : kPngGreyAlpha8ToBgra8;
        break;
      default:  // 6
        bits = 32;
        converter = png.bitDepth == 16 ? kPngRgba16ToBgra8 : kPngRgba8ToBgra8;
        break;
    }
    width_ = static_cast<int>(png.width);
    height_ = static_cast<int>(png.height);
    bitsPerPixel_ = bits;
    ok = AllocatePixels() &&
         PngDecodeTo(&png, pixels_, PngFormat(png.colourType, png.bitDepth, converter), stride_);
    if (!ok) FreePixels();
  }
  PngCleanup(&png);
  return ok;
}
