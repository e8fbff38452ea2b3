// One image decoder (CL_FUZZ_IMAGE_KIND: 1 BMP file, 2 JPEG, 3 TGA, 4 PNG): any bytes decode
// to a picture of the size the header gave, or fail with nothing held.
#include <cstddef>
#include <cstdint>

#include "graphics/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  Image image;
  const bool ok = image.LoadFromMemory(data, static_cast<unsigned>(size), CL_FUZZ_IMAGE_KIND);
  if (!ok) return 0;
  if (image.GetPixels() == nullptr) {
    // Only an empty picture may decode without pixels.
    if (image.GetWidth() > 0 && image.GetHeight() > 0) __builtin_trap();
    return 0;
  }
  if (!ImageSizeAllowed(image.GetWidth(), image.GetHeight())) __builtin_trap();
  // Every row is there to read: the first and last byte of each.
  volatile uint8_t sink = 0;
  const int rowBytes = image.GetWidth() * image.GetBitsPerPixel() / 8;
  for (int y = 0; y < image.GetHeight(); ++y) {
    const uint8_t* row = image.PictureRow(y);
    sink = sink + row[0] + row[rowBytes - 1];
  }
  return 0;
}
