#pragma once
// JPEG pictures decoded by the system's libjpeg, kept here so that nothing above the platform
// layer sees its headers.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

// Told the picture's size once its header is read; returns where the top line goes and, in
// *step, the distance from one line to the next (negative for rows stored bottom-up), or null
// to refuse the picture.
using JpegRowsFn = std::function<uint8_t*(int width, int height, std::ptrdiff_t* step)>;

// Decodes a picture of at most maxSide pixels a side and maxPixels in all as B, G, R; false for
// a damaged, cut or refused picture (the rows may then be partly written). A picture whose
// data ends before all of it was sent is damaged, though the library would fill it in.
bool DecodeJpegBgr(const uint8_t* data, unsigned size, int maxSide, int64_t maxPixels,
                   const JpegRowsFn& begin);

}  // namespace platform
