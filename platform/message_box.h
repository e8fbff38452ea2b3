#pragma once
// Message boxes through SDL; with no display they fall back to standard error and answer with
// the default button (OK, or Yes for a yes/no question).
#include <cstdint>

namespace platform {

struct WindowObject;
using WindowHandle = WindowObject*;

constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_ICONHAND = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// text and caption are Windows-1252. owner may be null.
int MessageBox(WindowHandle owner, const char* text, const char* caption, uint32_t flags);
void MessageBeep(uint32_t type);

// Tests replace the box with a recorder; null restores the real one.
using MessageBoxHook = int (*)(WindowHandle owner, const char* text, const char* caption,
                               uint32_t flags);
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace platform
