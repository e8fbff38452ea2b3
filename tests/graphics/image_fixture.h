#pragma once
// Small helpers for the image tests: reading pixels by picture position and building BMP files.
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/image.h"

namespace image_fixture {

using Bytes = std::vector<uint8_t>;

// The bytes of the pixel at (x, y) counted from the picture's top-left.
inline Bytes PixelAt(const Image& image, int x, int y) {
  const int bytes = image.GetBitsPerPixel() / 8;
  const uint8_t* p = image.PictureRow(y) + x * bytes;
  return Bytes(p, p + bytes);
}

inline void PutLe(Bytes* out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A DIB: a 40-byte info header, `tableEntries` palette entries and the rows as given (each
// already padded as the caller wants them).
inline Bytes Dib(int32_t width, int32_t height, int bits, const Bytes& rows, int tableEntries = 0,
                 uint32_t compression = 0, uint32_t coloursUsed = 0) {
  Bytes out;
  PutLe(&out, 40, 4);
  PutLe(&out, static_cast<uint32_t>(width), 4);
  PutLe(&out, static_cast<uint32_t>(height), 4);
  PutLe(&out, 1, 2);
  PutLe(&out, static_cast<uint32_t>(bits), 2);
  PutLe(&out, compression, 4);
  PutLe(&out, static_cast<uint32_t>(rows.size()), 4);
  PutLe(&out, 0, 4);
  PutLe(&out, 0, 4);
  PutLe(&out, coloursUsed, 4);
  PutLe(&out, 0, 4);
  for (int i = 0; i < tableEntries; ++i) PutLe(&out, 0x00010203u * static_cast<uint32_t>(i), 4);
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

// A BMP file: the 14-byte file header in front of a DIB, with the rows at offBits.
inline Bytes Bmp(const Bytes& dib, uint32_t offBits) {
  Bytes out = {'B', 'M'};
  PutLe(&out, static_cast<uint32_t>(dib.size() + 14), 4);
  PutLe(&out, 0, 4);
  PutLe(&out, offBits, 4);
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

// A 24-bit BMP file of width by height pixels; colour(x, y), with (0, 0) the top-left pixel,
// gives each pixel as 0x00RRGGBB (its bytes B, G, R in memory order).
template <typename Colour>
inline Bytes Bmp24(int width, int height, Colour colour) {
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  Bytes rows(static_cast<size_t>(rowBytes) * height, 0);
  for (int i = 0; i < height; ++i) {
    for (int x = 0; x < width; ++x) {
      const uint32_t c = colour(x, height - 1 - i);  // stored rows run bottom-up
      uint8_t* p = &rows[static_cast<size_t>(i) * rowBytes + static_cast<size_t>(x) * 3];
      p[0] = static_cast<uint8_t>(c);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return Bmp(Dib(width, height, 24, rows), 14 + 40);
}

}  // namespace image_fixture
