#pragma once
// Shared by the renderer's tests: a renderer on a fresh display state, drawing on either path,
// and frames read back from its back buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/display_check.h"
#include "graphics/display_state.h"
#include "graphics/renderer.h"
#include "platform/display.h"

// 800 by 600 B, G, R, A pixels, top row first.
struct Frame {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(800 * 600 * 4);
  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * 800 + x) * 4]; }
  uint32_t Bgr(int x, int y) const {
    const uint8_t* p = At(x, y);
    return p[0] | (p[1] << 8) | (p[2] << 16);
  }
};

class RendererFixture {
 public:
  // hardware: the drawing device (SDL's software renderer counts as accelerated here).
  explicit RendererFixture(bool hardware) {
    GetDisplayState() = DisplayState{};
    GetDisplayCheckSettings() = DisplayCheckSettings{};
    GetDisplayCheckSettings().versionText = "test";
    platform::SetTreatSoftwareDeviceAsAccelerated(hardware);
    platform::SetTextureFormatsOverride(0);
  }
  ~RendererFixture() {
    renderer.reset();
    platform::SetTreatSoftwareDeviceAsAccelerated(false);
    platform::SetTextureFormatsOverride(0);
    GetDisplayState() = DisplayState{};
    GetDisplayCheckSettings() = DisplayCheckSettings{};
  }

  // An off-screen display (no window), windowed.
  HRESULT Open() { return renderer->InitDisplay(nullptr, false, false); }

  Frame Read() {
    Frame f;
    EXPECT_TRUE(renderer->ReadBackBuffer(f.pixels.data(), 800 * 4));
    return f;
  }

  std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();
};
