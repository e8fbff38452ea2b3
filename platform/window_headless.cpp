// The headless window backend: windows exist only as records, and tests post the input.
#include <map>

#include "platform/clock.h"
#include "platform/window_backend.h"

namespace platform {
namespace {

// One record serves both sides: the functions in namespace headless write what a test wants, and
// the backend's overrides read it. Shutdown leaves it alone, so a value set by one test is still
// there for the next one in the same process.
struct HeadlessState {
  int screenWidth = 1920;
  int screenHeight = 1080;
  int bitsPerPixel = 32;
  int refreshRate = 60;
  std::map<int, bool> keys;
  Point cursor;
  std::string clipboard;
  bool hasClipboard = false;
  bool failNextCreation = false;
  CursorHandle shownCursor = LoadSystemCursor(SystemCursor::kArrow);
};

// Built on the first call, so the LoadSystemCursor in its initialiser does not run during static
// initialisation.
HeadlessState& H() {
  static HeadlessState state;
  return state;
}

class HeadlessBackend : public WindowBackend {
 public:
  bool Init() override { return true; }
  void Shutdown() override {}
  bool CreateNative(WindowObject* window) override {
    // The failure is used up by the attempt it spoils; the creation after it succeeds again.
    if (H().failNextCreation) {
      H().failNextCreation = false;
      return false;
    }
    return true;
  }
  void DestroyNative(WindowObject*) override {}
  void Show(WindowObject*, int) override {}
  void Raise(WindowObject* window) override {
    if (window->iconic) ShowWindow(window, SW_RESTORE);
  }
  bool SetFullscreen(WindowObject*, bool, int, int) override { return true; }
  Point ClientOrigin(WindowObject* window) override { return Point{window->x, window->y}; }
  void FillBlack(WindowObject*) override {}
  bool PumpEvents(int timeoutMs) override {
    // Nothing arrives by itself; a wait for a timer passes on the installed clock.
    if (timeoutMs > 0) platform::Sleep(static_cast<uint32_t>(timeoutMs));
    // A timeout of 16 sleeps 16 ms and returns true, 0 returns true at once, and -1 returns false
    // at once, because an endless wait could never finish here.
    return timeoutMs >= 0;
  }
  void Wake() override {}
  int16_t KeyState(int vk) override {
    auto it = H().keys.find(vk);
    // Looked up with find, so that asking about a key adds no entry. 0x8000 is the sign bit of the
    // result, so a held key reads as a negative number.
    return it != H().keys.end() && it->second ? static_cast<int16_t>(0x8000) : 0;
  }
  bool CursorPos(Point* screen) override {
    *screen = H().cursor;
    return true;
  }
  void SetCapture(bool) override {}
  void SetCursor(const CursorObject* cursor) override { H().shownCursor = cursor; }
  void ShowCursor(bool) override {}
  bool GetClipboardUtf8(std::string* text) override {
    // Tells a clipboard that was never set from one set to an empty string; only the first fails,
    // and it leaves *text untouched.
    if (!H().hasClipboard) return false;
    *text = H().clipboard;
    return true;
  }
  bool SetClipboardUtf8(const std::string& text) override {
    H().clipboard = text;
    H().hasClipboard = true;
    return true;
  }
  int SystemMetric(int index) override {
    switch (index) {
      case SM_CXSCREEN:
        return H().screenWidth;
      case SM_CYSCREEN:
        return H().screenHeight;
      default:
        return 0;
    }
  }
  int DesktopBitsPerPixel() override { return H().bitsPerPixel; }
  int RefreshRate() override { return H().refreshRate; }
};

}  // namespace

WindowBackend* CreateHeadlessBackend() {
  return new HeadlessBackend;
}

namespace headless {

void SetScreen(int width, int height, int bitsPerPixel, int refreshRate) {
  H().screenWidth = width;
  H().screenHeight = height;
  H().bitsPerPixel = bitsPerPixel;
  H().refreshRate = refreshRate;
}

void SetKeyDown(int virtualKey, bool down) {
  H().keys[virtualKey] = down;
}

void SetCursorPos(int screenX, int screenY) {
  H().cursor = Point{screenX, screenY};
}

void FailNextWindowCreation() {
  H().failNextCreation = true;
}

void PostKey(WindowHandle window, int virtualKey, bool alt) {
  // With Alt the lParam is (0x2000 << 16) | 1 = 0x20000001, without it 1; the low word is the
  // repeat count. Only the press is posted, and the state that GetKeyState reads stays as
  // SetKeyDown left it.
  uint32_t flags = alt ? KF_ALTDOWN : 0;
  PostMessage(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(virtualKey),
              static_cast<LPARAM>((flags << 16) | 1u));
}

void PostMouse(WindowHandle window, uint32_t message, WPARAM keys, int x, int y) {
  PostMessage(window, message, keys, PointParam(x, y));
}

void PostText(WindowHandle window, const std::string& cp1252) {
  // The cast keeps bytes above 0x7F positive: 0xE9 arrives as 233, not as a sign-extended huge
  // WPARAM.
  for (char c : cp1252) PostMessage(window, WM_CHAR, static_cast<unsigned char>(c), 1);
}

std::string ClipboardContents() {
  return H().clipboard;
}

CursorHandle ShownCursor() {
  return H().shownCursor;
}

}  // namespace headless
}  // namespace platform
