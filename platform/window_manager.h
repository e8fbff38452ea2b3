#pragma once
// Whether a window manager looks after the desktop of an SDL window. Without one (a bare X
// server) nobody answers a request for full screen, and SDL waits for the answer in vain.
struct SDL_Window;

namespace platform {

// False only when the window is on X11 and no window manager announces itself there.
bool HasWindowManager(SDL_Window* window);

}  // namespace platform
