#include "platform/display.h"

#include <cstdint>

namespace platform {

DisplayRect FitPicture(int outputWidth, int outputHeight, const DisplayConfig& config) {
  int dw = config.fullScreen ? config.displayWidth : kLogicalWidth;
  int dh = config.fullScreen ? config.displayHeight : kLogicalHeight;
  DisplayRect picture =
      config.fullScreen ? config.picture : DisplayRect{0, 0, kLogicalWidth, kLogicalHeight};
  if (dw <= 0 || dh <= 0 || outputWidth <= 0 || outputHeight <= 0) return picture;
  // The display keeps its shape: the side that fits first decides the scale, the other axis
  // gets equal bars.
  int64_t w = outputWidth, h = outputHeight;
  if (w * dh > h * dw) {
    w = h * dw / dh;
  } else {
    h = w * dh / dw;
  }
  int64_t ox = (outputWidth - w) / 2, oy = (outputHeight - h) / 2;
  DisplayRect out;
  out.left = static_cast<int>(ox + picture.left * w / dw);
  out.right = static_cast<int>(ox + picture.right * w / dw);
  out.top = static_cast<int>(oy + picture.top * h / dh);
  out.bottom = static_cast<int>(oy + picture.bottom * h / dh);
  return out;
}

}  // namespace platform
