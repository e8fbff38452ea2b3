#pragma once
// What a window backend (SDL or headless) supplies under the shared message queue of window.cpp.
#include <string>

#include "platform/window.h"

namespace platform {

struct WindowObject {
  std::string className;
  std::string title;
  WindowProcedure procedure = nullptr;
  void* userData = nullptr;
  int x = 0, y = 0;
  int clientWidth = 0, clientHeight = 0;
  bool visible = false;
  bool iconic = false;
  bool fullscreen = false;
  void* native = nullptr;  // the backend's own window (SDL_Window* for SDL)
};

// A cursor: a system shape, or the executable's colour cursor of resourceId when that is not 0.
struct CursorObject {
  SystemCursor system = SystemCursor::kArrow;
  int resourceId = 0;
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  virtual bool Init() = 0;
  virtual void Shutdown() = 0;
  virtual bool CreateNative(WindowObject* window) = 0;
  virtual void DestroyNative(WindowObject* window) = 0;
  virtual void Show(WindowObject* window, int command) = 0;
  virtual void Raise(WindowObject* window) = 0;
  virtual bool SetFullscreen(WindowObject* window, bool on, int width, int height) = 0;
  virtual Point ClientOrigin(WindowObject* window) = 0;
  virtual void FillBlack(WindowObject* window) = 0;
  // Moves native events into the queue (PostMessage). Waits up to timeoutMs for the first one
  // when the queue is empty (0 = do not wait, -1 = wait without limit). Returns false when it
  // could not wait because no event can ever come (the headless backend with nothing posted).
  virtual bool PumpEvents(int timeoutMs) = 0;
  // Wakes a PumpEvents that is waiting (safe from any thread).
  virtual void Wake() = 0;
  virtual int16_t KeyState(int virtualKey) = 0;
  virtual bool CursorPos(Point* screen) = 0;
  virtual void SetCapture(bool on) = 0;
  virtual void SetCursor(const CursorObject* cursor) = 0;  // null hides it
  virtual void ShowCursor(bool show) = 0;
  virtual bool GetClipboardUtf8(std::string* text) = 0;
  virtual bool SetClipboardUtf8(const std::string& text) = 0;
  virtual int SystemMetric(int index) = 0;
  virtual int DesktopBitsPerPixel() = 0;
  virtual int RefreshRate() = 0;
};

// A point as mouse and move messages carry it: x in the low word, y in the high word.
inline LPARAM PointParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) | (x & 0xFFFF));
}

WindowBackend* CreateSdlBackend();
WindowBackend* CreateHeadlessBackend();

// For the backends: the one window that exists (the SDL backend has at most one).
WindowObject* CurrentWindow();

}  // namespace platform
