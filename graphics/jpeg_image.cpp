// Image::DecodeJpeg: the platform decoder writes straight into the image's rows.
#include "graphics/image.h"
#include "platform/jpeg_decoder.h"

bool Image::DecodeJpeg(const uint8_t* data, unsigned size) {
  FreePixels();
  width_ = height_ = 0;
  bitsPerPixel_ = 24;
  rowsFlipped_ = false;
  const bool complete =
      platform::DecodeJpegBgr(data, size, kMaxImageSide, kMaxImagePixels,
                              [this](int width, int height, std::ptrdiff_t* step) -> uint8_t* {
                                width_ = width;
                                height_ = height;
                                if (!AllocatePixels()) return nullptr;
                                // The first line is the top of the picture: the last stored row.
                                *step = -static_cast<std::ptrdiff_t>(stride_);
                                return pixels_ + static_cast<int64_t>(height_ - 1) * stride_;
                              });
  if (!complete) FreePixels();
  return complete;
}
