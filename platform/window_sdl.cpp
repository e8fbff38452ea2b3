// The SDL2 window backend: SDL events become Windows-style messages in the shared queue.
#include <SDL.h>

#include <array>
#include <atomic>
#include <map>

#include "platform/desktop_keys.h"
#include "platform/resources.h"
#include "platform/text_encoding.h"
#include "platform/window_backend.h"
#include "platform/window_internal.h"
#include "platform/window_manager.h"

namespace platform {
namespace {

// SDL scancodes to virtual keys; 0 for keys the engine never looks at.
int VirtualKeyOf(SDL_Scancode code) {
  // Both ranges are contiguous and in the same order, so the offset carries over: SDL_SCANCODE_C
  // is 2 past A and gives 'A' + 2 = 'C'.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'A' + (code - SDL_SCANCODE_A);
  // SDL places the digit 0 after 9, not before 1, so 0 needs its own line below.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
  if (code == SDL_SCANCODE_0) return '0';
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return VK_F1 + (code - SDL_SCANCODE_F1);
  // The keypad has the same order, 1 to 9 and then 0. KP_7 gives 0x60 + 1 + 6 = 0x67; KP_0 is in
  // the switch.
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
    return VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1);
  }
  switch (code) {
    case SDL_SCANCODE_KP_0:
      return VK_NUMPAD0;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
      return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
      return VK_BACK;
    case SDL_SCANCODE_TAB:
      return VK_TAB;
    case SDL_SCANCODE_SPACE:
      return VK_SPACE;
    case SDL_SCANCODE_PAUSE:
      return VK_PAUSE;
    case SDL_SCANCODE_CAPSLOCK:
      return VK_CAPITAL;
    case SDL_SCANCODE_PAGEUP:
      return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN:
      return VK_NEXT;
    case SDL_SCANCODE_END:
      return VK_END;
    case SDL_SCANCODE_HOME:
      return VK_HOME;
    case SDL_SCANCODE_LEFT:
      return VK_LEFT;
    case SDL_SCANCODE_UP:
      return VK_UP;
    case SDL_SCANCODE_RIGHT:
      return VK_RIGHT;
    case SDL_SCANCODE_DOWN:
      return VK_DOWN;
    case SDL_SCANCODE_INSERT:
      return VK_INSERT;
    case SDL_SCANCODE_DELETE:
      return VK_DELETE;
    case SDL_SCANCODE_KP_MULTIPLY:
      return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS:
      return VK_ADD;
    case SDL_SCANCODE_KP_MINUS:
      return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD:
      return VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE:
      return VK_DIVIDE;
    // Left and right modifiers share one virtual key, so the side is lost from here on.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return VK_MENU;
    default:
      return 0;
  }
}

// Reads buttons and modifiers as SDL knows them when the event is translated, not as they were
// when the event was queued.
WPARAM ModifierWord() {
  WPARAM keys = 0;
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  if (buttons & SDL_BUTTON_LMASK) keys |= MK_LBUTTON;
  if (buttons & SDL_BUTTON_RMASK) keys |= MK_RBUTTON;
  if (buttons & SDL_BUTTON_MMASK) keys |= MK_MBUTTON;
  SDL_Keymod mod = SDL_GetModState();
  if (mod & KMOD_SHIFT) keys |= MK_SHIFT;
  if (mod & KMOD_CTRL) keys |= MK_CONTROL;
  return keys;
}

bool IsInvisibleDriver(const char* driver) {
  return driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0);
}

// The video driver shows nothing although nobody chose it (SDL_VIDEODRIVER names the choice).
bool FellBackToInvisibleDriver() {
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // An empty hint counts as no choice.
  if (chosen && *chosen) return false;
  return IsInvisibleDriver(SDL_GetCurrentVideoDriver());
}

// Init brings up SDL's video, CreateNative hangs an SDL window on the WindowObject, and PumpEvents
// drains SDL's events through Translate, which posts them as messages to the current window.
// Cursors are made on first use and kept until Shutdown. Everything belongs to the main thread
// except Wake, which touches only the two atomics and SDL's event queue.
class SdlBackend : public WindowBackend {
 public:
  bool Init() override {
    // Repeated calls cost nothing, so CreateNative and the display queries can each call Init
    // themselves, and the screen size can be asked before any window exists.
    if (ready_) return true;
    // The click that gives the window its focus is also delivered as a mouse press instead of
    // being swallowed.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A window surface is the system's own framebuffer: otherwise SDL builds it on a hidden
    // OpenGL renderer, which recreates the window and puts SDL's software renderer on OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    if (FellBackToInvisibleDriver()) {
      // With no display SDL quietly settles on a driver that shows nothing; the game would run
      // unseen. Only a run that asked for such a driver (the tests) gets one.
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      return false;
    }
    // Stored before ready_ turns true, so a Wake that sees ready_ also sees the registered event
    // type.
    wakeEvent_ = SDL_RegisterEvents(1);
    ready_ = true;
    return true;
  }

  void Shutdown() override {
    // Cursors go before the video subsystem that made them. The loop variable is a reference, so
    // each slot is emptied as well and a later Init starts with fresh cursors.
    for (SDL_Cursor*& c : cursors_) {
      if (c) SDL_FreeCursor(c);
      c = nullptr;
    }
    for (auto& [id, c] : colourCursors_) SDL_FreeCursor(c);
    colourCursors_.clear();
    // Cleared first, so that a Wake from another thread no longer pushes into a closing queue.
    if (ready_.exchange(false)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool CreateNative(WindowObject* window) override {
    if (!Init()) return false;
    std::string title = Cp1252ToUtf8(window->title);
    int x = window->x, y = window->y;
    // One negative coordinate centres the window on both axes: (-1, 40) does not keep the 40.
    if (x < 0 || y < 0) x = y = SDL_WINDOWPOS_CENTERED;
    // Created hidden, so nothing appears until Show, and the icon is set before the window is
    // first seen.
    SDL_Window* w = SDL_CreateWindow(title.c_str(), x, y, window->clientWidth, window->clientHeight,
                                     SDL_WINDOW_HIDDEN);
    if (!w) return false;
    SetIcon(w);
    window->native = w;
    // SDL sends SDL_TEXTINPUT only while text input is active, and Translate makes its WM_CHAR
    // messages from those events.
    SDL_StartTextInput();
    return true;
  }

  void DestroyNative(WindowObject* window) override {
    if (window->native) SDL_DestroyWindow(static_cast<SDL_Window*>(window->native));
    // From here Native returns null for this record, so later calls such as Show or Raise do
    // nothing instead of using a destroyed window.
    window->native = nullptr;
  }

  void Show(WindowObject* window, int command) override {
    SDL_Window* w = Native(window);
    if (!w) return;
    switch (command) {
      case SW_HIDE:
        SDL_HideWindow(w);
        break;
      case SW_MINIMIZE:
      case SW_SHOWMINIMIZED:
        SDL_MinimizeWindow(w);
        break;
      case SW_RESTORE:
        SDL_RestoreWindow(w);
        SDL_ShowWindow(w);
        break;
      default:
        SDL_ShowWindow(w);
        break;
    }
  }

  void Raise(WindowObject* window) override {
    SDL_Window* w = Native(window);
    if (!w) return;
    // A minimised window has to be restored first; being shown and raised is a separate state in
    // SDL.
    if (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(w);
    SDL_ShowWindow(w);
    SDL_RaiseWindow(w);
  }

  bool SetFullscreen(WindowObject* window, bool on, int width, int height) override {
    SDL_Window* w = Native(window);
    if (!w) return false;
    if (!HasWindowManager(w)) {
      // Nobody would carry out the switch: the window covers the desktop itself.
      SDL_Rect desktop;
      // Takes the display the window is on, not the first one. The bounds include its place on the
      // desktop: a second screen to the right of a 1920 wide one starts at x = 1920, so position
      // and size are both needed.
      if (on && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &desktop) == 0) {
        SDL_SetWindowPosition(w, desktop.x, desktop.y);
        SDL_SetWindowSize(w, desktop.w, desktop.h);
        return true;
      }
      // Full screen gets this far only when the display's bounds could not be read; the lines
      // below are for going back to a window.
      if (on) return false;
      SDL_SetWindowSize(w, width, height);
      SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      return true;
    }
    if (SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    // The client size is applied after full screen has ended, because during it the desktop
    // dictates the window's size.
    if (!on) {
      SDL_SetWindowSize(w, width, height);
      SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    return true;
  }

  Point ClientOrigin(WindowObject* window) override {
    Point p;
    // Without an SDL window the origin stays (0, 0).
    if (SDL_Window* w = Native(window)) SDL_GetWindowPosition(w, &p.x, &p.y);
    return p;
  }

  void FillBlack(WindowObject* window) override {
    SDL_Window* w = Native(window);
    // Once the display owns the window it presents black itself; a window surface would
    // conflict with its renderer.
    if (!w || SDL_GetRenderer(w)) return;
    if (SDL_Surface* surface = SDL_GetWindowSurface(w)) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      SDL_UpdateWindowSurface(w);
    }
  }

  bool PumpEvents(int timeoutMs) override {
    if (!ready_) return false;
    SDL_Event event;
    // 0 only polls. A negative timeout waits for at most 1000 ms per call, and the function
    // returns true even when nothing came, so a caller that needs a message has to look in the
    // queue and call again.
    bool got = timeoutMs == 0 ? SDL_PollEvent(&event) != 0
                              : SDL_WaitEventTimeout(&event, timeoutMs < 0 ? 1000 : timeoutMs) != 0;
    // After the first event everything else already waiting is taken too, without blocking, so one
    // call can post many messages.
    while (got) {
      Translate(event);
      got = SDL_PollEvent(&event) != 0;
    }
    return true;
  }

  void Wake() override {
    // Before Init or after Shutdown there is no registered event type and no wait to end.
    // SDL_PushEvent may be called from any thread and copies the event, so the local one suffices.
    if (!ready_) return;
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
  }

  int16_t KeyState(int vk) override {
    // Mouse buttons are not in SDL's keyboard state and have to be asked for separately.
    if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) {
      Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
      Uint32 mask = vk == VK_LBUTTON   ? SDL_BUTTON_LMASK
                    : vk == VK_RBUTTON ? SDL_BUTTON_RMASK
                                       : SDL_BUTTON_MMASK;
      return (buttons & mask) ? static_cast<int16_t>(0x8000) : 0;
    }
    SDL_Keymod mod = SDL_GetModState();
    bool down = false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((vk == VK_SHIFT || vk == VK_CONTROL) && !SDL_GetKeyboardFocus() && driver &&
        SDL_strcmp(driver, "x11") == 0) {
      // Before our window has the focus (Shift or Ctrl held at start-up) only the desktop knows.
      DesktopModifiers desktop = QueryDesktopModifiers();
      // When the desktop gives no answer, the code falls through to SDL's own modifier state.
      if (desktop.known) {
        down = vk == VK_SHIFT ? desktop.shift : desktop.control;
        return down ? static_cast<int16_t>(0x8000) : 0;
      }
    }
    if (vk == VK_SHIFT) {
      down = (mod & KMOD_SHIFT) != 0;
    } else if (vk == VK_CONTROL) {
      down = (mod & KMOD_CTRL) != 0;
    } else if (vk == VK_MENU) {
      down = (mod & KMOD_ALT) != 0;
    } else {
      // Searches the held keys backwards through VirtualKeyOf, because several scancodes can share
      // one virtual key: VK_RETURN counts as held for either Enter key. The scan stops at the
      // first match.
      int count = 0;
      const Uint8* keys = SDL_GetKeyboardState(&count);
      for (int code = 0; code < count && !down; ++code) {
        down = keys[code] && VirtualKeyOf(static_cast<SDL_Scancode>(code)) == vk;
      }
    }
    return down ? static_cast<int16_t>(0x8000) : 0;
  }

  bool CursorPos(Point* screen) override {
    // Screen coordinates, unlike the mouse messages, which carry positions relative to the window.
    SDL_GetGlobalMouseState(&screen->x, &screen->y);
    return true;
  }

  void SetCapture(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

  void SetCursor(const CursorObject* cursor) override {
    if (!ready_) return;
    // Two ways to ask for no cursor: a null handle, or a system shape of kNone without a resource
    // id. Both only hide the cursor; SDL keeps the last shape.
    if (!cursor || (cursor->resourceId == 0 && cursor->system == SystemCursor::kNone)) {
      SDL_ShowCursor(SDL_DISABLE);
      return;
    }
    SDL_Cursor* c = cursor->resourceId != 0 ? ColourCursor(cursor->resourceId) : nullptr;
    // Reached for plain system shapes and also when the colour cursor could not be made.
    if (!c) c = SystemCursorOf(cursor->system);
    if (c) SDL_SetCursor(c);
    // An earlier call may have hidden the cursor, and setting a shape does not show it again.
    SDL_ShowCursor(SDL_ENABLE);
  }

  // A plain on/off switch, not a counter: it sets the same SDL visibility that SetCursor changes,
  // so the last call of either wins.
  void ShowCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

  SDL_Cursor* SystemCursorOf(SystemCursor cursor) {
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    switch (cursor) {
      case SystemCursor::kHand:
        id = SDL_SYSTEM_CURSOR_HAND;
        break;
      case SystemCursor::kIBeam:
        id = SDL_SYSTEM_CURSOR_IBEAM;
        break;
      case SystemCursor::kWait:
        id = SDL_SYSTEM_CURSOR_WAIT;
        break;
      case SystemCursor::kSizeAll:
        id = SDL_SYSTEM_CURSOR_SIZEALL;
        break;
      default:
        break;
    }
    // A reference into the cache, so the cursor made below lands in its slot. A failed creation
    // leaves null there and is tried again next time.
    SDL_Cursor*& c = cursors_[id];
    if (!c) c = SDL_CreateSystemCursor(id);
    return c;
  }

  // The executable's colour cursor, made once; null when it cannot be made (the system shape
  // then stands in).
  SDL_Cursor* ColourCursor(int resourceId) {
    auto it = colourCursors_.find(resourceId);
    if (it != colourCursors_.end()) return it->second;
    int width = 0, height = 0, hotX = 0, hotY = 0;
    const uint32_t* pixels = nullptr;
    SDL_Cursor* c = nullptr;
    if (GetCursorPixels(resourceId, &width, &height, &hotX, &hotY, &pixels)) {
      // The surface borrows the pixels instead of copying them, hence the const_cast. A row takes
      // width * 4 bytes, 128 for a 32 pixel cursor. The finished cursor has its own copy, so the
      // surface can be freed at once, which leaves the borrowed pixels alone.
      SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (image) {
        c = SDL_CreateColorCursor(image, hotX, hotY);
        SDL_FreeSurface(image);
      }
    }
    // Only successes are kept; a cursor that failed is tried again on the next request.
    if (c) colourCursors_[resourceId] = c;
    return c;
  }

  bool GetClipboardUtf8(std::string* text) override {
    // SDL also reports no text when the clipboard holds an empty string, so that case returns
    // false too.
    if (!ready_ || !SDL_HasClipboardText()) return false;
    char* raw = SDL_GetClipboardText();
    if (!raw) return false;
    *text = raw;
    // SDL allocated the buffer, so SDL_free has to release it, after the text has been copied out.
    SDL_free(raw);
    return true;
  }

  bool SetClipboardUtf8(const std::string& text) override {
    return ready_ && SDL_SetClipboardText(text.c_str()) == 0;
  }

  int SystemMetric(int index) override {
    SDL_DisplayMode mode;
    switch (index) {
      case SM_CXSCREEN:
      case SM_CYSCREEN:
        // Brings the video up if needed and measures the first display. If either step fails, the
        // answer is 800 by 600 and not an error.
        if (!Init() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
          return index == SM_CXSCREEN ? 800 : 600;
        return index == SM_CXSCREEN ? mode.w : mode.h;
      default:
        // The window manager draws the frame and caption outside the client area.
        return 0;
    }
  }

  int DesktopBitsPerPixel() override {
    SDL_DisplayMode mode;
    if (!Init() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
    // SDL counts only the used bits, so a 32-bit format without alpha gives 24; that is reported
    // as 32. Lower depths pass through, 16 stays 16.
    int bits = SDL_BITSPERPIXEL(mode.format);
    return bits >= 24 ? 32 : bits;
  }

  int RefreshRate() override {
    SDL_DisplayMode mode;
    // SDL uses 0 for an unspecified rate; it becomes -1 like the failures.
    if (!Init() || SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.refresh_rate <= 0) return -1;
    return mode.refresh_rate;
  }

 private:
  static SDL_Window* Native(WindowObject* window) {
    return window ? static_cast<SDL_Window*>(window->native) : nullptr;
  }

  static void SetIcon(SDL_Window* w) {
    int width = 0, height = 0;
    const uint32_t* pixels = nullptr;
    // Without icon pixels the window simply keeps the default icon; creation goes on.
    if (!GetIconPixels(50, &width, &height, &pixels)) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(w, icon);
    // SDL has copied the image by now. Freeing the surface does not free the pixels, which it only
    // borrowed.
    SDL_FreeSurface(icon);
  }

  void Translate(const SDL_Event& e) {
    WindowObject* window = CurrentWindow();
    // Messages need a receiver, so events that arrive while no window exists are dropped.
    if (!window) return;
    if (e.type == wakeEvent_) return;  // only wakes the wait; the raise is taken by the queue
    switch (e.type) {
      case SDL_QUIT:
        // A request to close goes through the window procedure as a system command; it does not
        // end the message loop by itself.
        PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
      case SDL_WINDOWEVENT:
        TranslateWindowEvent(window, e.window);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Scancodes name the place of a key, not its label: on a French keyboard the key marked A
        // yields 'Q'. Keys without a virtual key post nothing.
        int vk = VirtualKeyOf(e.key.keysym.scancode);
        if (!vk) break;
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        bool down = e.type == SDL_KEYDOWN;
        // Builds the high word of lParam; the low word is a repeat count of 1. Alt with the A key,
        // scancode 4, gives 0x2004 and so lParam 0x20040001; an auto-repeat adds 0x4000 and makes
        // it 0x60040001.
        uint32_t flags = static_cast<uint32_t>(e.key.keysym.scancode & 0xFF);
        if (alt) flags |= KF_ALTDOWN;
        if (e.key.repeat) flags |= 0x4000;  // previous key state
        LPARAM lParam = static_cast<LPARAM>((flags << 16) | 1u);
        uint32_t message =
            alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        PostMessage(window, message, static_cast<WPARAM>(vk), lParam);
        break;
      }
      case SDL_TEXTINPUT: {
        // Text that comes while Ctrl or Alt is down posts no WM_CHAR from here.
        if (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) break;
        std::string text = Utf8ToCp1252(e.text.text);
        // One event can hold several characters, and each byte of the converted text becomes its
        // own message. The cast keeps bytes above 0x7F positive: the euro sign, 0x80, arrives as
        // 128.
        for (char c : text) {
          PostMessage(window, WM_CHAR, static_cast<unsigned char>(c), 1);
        }
        break;
      }
      case SDL_MOUSEMOTION:
        PostMessage(window, WM_MOUSEMOVE, ModifierWord(), PointParam(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        uint32_t message = 0;
        // SDL counts clicks; the second press of a double click is the Windows double click.
        bool dbl = down && e.button.clicks >= 2 && e.button.clicks % 2 == 0;
        if (e.button.button == SDL_BUTTON_LEFT) {
          message = !down ? WM_LBUTTONUP : dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
          message = !down ? WM_RBUTTONUP : dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
        }
        // Other buttons leave message at 0 and post nothing; the middle one is still visible to
        // the window through MK_MBUTTON in the modifier word.
        if (message) {
          PostMessage(window, message, ModifierWord(), PointParam(e.button.x, e.button.y));
        }
        break;
      }
      default:
        break;
    }
  }

  void TranslateWindowEvent(WindowObject* window, const SDL_WindowEvent& e) {
    switch (e.event) {
      case SDL_WINDOWEVENT_CLOSE:
        PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The application becomes active before the window gets the focus; losing it below runs in
        // the opposite order.
        PostMessage(window, WM_ACTIVATEAPP, 1, 0);
        PostMessage(window, WM_SETFOCUS, 0, 0);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        PostMessage(window, WM_KILLFOCUS, 0, 0);
        PostMessage(window, WM_ACTIVATEAPP, 0, 0);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        // The iconic flag lets WM_SIZE through only on a real change, so a repeated event, or one
        // for a state already recorded, posts nothing.
        if (!window->iconic) {
          window->iconic = true;
          PostMessage(window, WM_SIZE, SIZE_MINIMIZED, 0);
        }
        break;
      case SDL_WINDOWEVENT_MAXIMIZED:
        // The window is never maximised: the request becomes the system command, and the
        // window itself goes back to its size.
        SDL_RestoreWindow(Native(window));
        PostMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        // The size posted is the client size in the record, not one asked from SDL: 800 by 600
        // becomes 0x02580320, width in the low word.
        if (window->iconic) {
          window->iconic = false;
          PostMessage(window, WM_SIZE, SIZE_RESTORED,
                      PointParam(window->clientWidth, window->clientHeight));
        }
        break;
      case SDL_WINDOWEVENT_MOVED:
        // The record is updated before the message is queued, so a handler already finds the new
        // position there. Positions left of or above the main screen are negative and are cut to
        // 16 bits, -5 to 0xFFFB, so a reader of lParam has to sign-extend each half.
        window->x = e.data1;
        window->y = e.data2;
        PostMessage(window, WM_MOVE, 0, PointParam(e.data1, e.data2));
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        PostMessage(window, WM_PAINT, 0, 0);
        break;
      default:
        break;
    }
  }

  // Read by Wake on the single-instance listener's thread.
  std::atomic<bool> ready_{false};
  std::atomic<Uint32> wakeEvent_{0};
  // Indexed by SDL's cursor id; a slot is null until its shape is first used.
  std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> cursors_{};
  std::map<int, SDL_Cursor*> colourCursors_;
};

}  // namespace

WindowBackend* CreateSdlBackend() {
  return new SdlBackend;
}

namespace internal {

SDL_Window* SdlWindowOf(WindowObject* handle) {
  // The handle is checked before it is read, so null or a window already gone gives null instead
  // of a bad access.
  if (IsHeadless() || !IsWindow(handle)) return nullptr;
  return static_cast<SDL_Window*>(handle->native);
}

bool SdlVideoAvailable() {
  if (IsHeadless()) return false;
  // Boxes of start-up come before the window exists: bring the video up for them.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  // Even a deliberately chosen invisible driver gives false, since nobody could see or answer a
  // message box there.
  return driver && !IsInvisibleDriver(driver);
}

}  // namespace internal
}  // namespace platform
