#include "graphics/display_check.h"

#include "graphics/renderer.h"

DisplayCheckSettings& GetDisplayCheckSettings() {
  static DisplayCheckSettings settings;
  return settings;
}

bool Renderer::Check3DCapabilities() {
  return display_.IsOpen() && display_.IsHardware() && display_.IsAccelerated();
}
