/*
 * Asks the X server itself for the Shift and Control state, over a connection that is opened and
 * closed within one call.
 */
#include "platform/desktop_keys.h"

#include <X11/Xlib.h>

namespace platform {

DesktopModifiers QueryDesktopModifiers() {
  DesktopModifiers result;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return result;
  Window root = DefaultRootWindow(display), rootReturn, childReturn;
  int rootX, rootY, x, y;
  unsigned int mask = 0;
  // False when the pointer is on another screen; known then stays false.
  if (XQueryPointer(display, root, &rootReturn, &childReturn, &rootX, &rootY, &x, &y, &mask)) {
    result.known = true;
    result.shift = (mask & ShiftMask) != 0;
    result.control = (mask & ControlMask) != 0;
  }
  XCloseDisplay(display);
  return result;
}

}  // namespace platform
