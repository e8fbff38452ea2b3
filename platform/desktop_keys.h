#pragma once
// The modifier keys held on the desktop before any window of ours has the keyboard focus (SDL
// learns of keys only through a focused window).
namespace platform {

struct DesktopModifiers {
  bool known = false;  // false without an X display to ask
  bool shift = false;
  bool control = false;
};

DesktopModifiers QueryDesktopModifiers();

}  // namespace platform
