#pragma once
// The drawing devices the frame benchmarks draw on without a window: the renderer on one of
// the program's two drawing paths, and an SDL software renderer for the references. Under SDL's
// dummy video driver both end on SDL's software renderer.
#include <SDL.h>

#include <memory>

#include "graphics/display_check.h"
#include "graphics/display_state.h"
#include "graphics/renderer.h"
#include "platform/display.h"

namespace bench_display {

constexpr int kWidth = 800, kHeight = 600;

// The renderer on the hardware path (the device taken for accelerated) or the software path;
// *ok tells whether the display was set up on that path.
inline std::unique_ptr<Renderer> OpenRenderer(bool hardware, bool* ok) {
  GetDisplayState() = DisplayState{};
  GetDisplayCheckSettings() = DisplayCheckSettings{};
  GetDisplayCheckSettings().versionText = "bench";
  platform::SetTreatSoftwareDeviceAsAccelerated(hardware);
  auto renderer = std::make_unique<Renderer>();
  *ok =
      renderer->InitDisplay(nullptr, false, false) == kHrOk && GetDisplayState().use3D == hardware;
  return renderer;
}

inline void CloseRenderer(std::unique_ptr<Renderer>& renderer) {
  renderer.reset();
  platform::SetTreatSoftwareDeviceAsAccelerated(false);
  GetDisplayState() = DisplayState{};
}

// An off-screen SDL software renderer as the display makes one, for the references.
struct SdlDevice {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~SdlDevice() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Texture* Texture(int access, int w, int h) {
    return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, w, h);
  }
  // As the display shows a frame: clear the output, copy the picture into it, present.
  void Show(SDL_Texture* picture) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
};

}  // namespace bench_display
