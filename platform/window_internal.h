#pragma once
// Shared only between the platform services that need the SDL window behind a handle (message
// boxes, the display). Nothing above platform/ includes this.
struct SDL_Window;

namespace platform {
struct WindowObject;
namespace internal {

// The SDL window of a handle, or null (no handle, the headless backend, or no window yet).
SDL_Window* SdlWindowOf(WindowObject* handle);
// True when the SDL backend is in use and SDL's video is up (a message box can be shown).
bool SdlVideoAvailable();

}  // namespace internal
}  // namespace platform
