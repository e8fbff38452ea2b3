// The message queue, timers, window classes and default processing shared by both backends.
#include "platform/window.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/resources.h"
#include "platform/text_encoding.h"
#include "platform/window_backend.h"

namespace platform {
namespace {

// due is a TimeGetTime reading in milliseconds that wraps at 32 bits, so due times are compared
// through a signed difference, not with a plain less-than.
struct Timer {
  WindowHandle window;
  uintptr_t id;
  uint32_t period;
  uint32_t due;
};

// What the message loop works on. Only the two atomics are meant to be touched from other threads;
// the queue, timers and window list have no lock. windows is in creation order and owns its
// objects until DestroyWindow deletes them.
struct State {
  std::unique_ptr<WindowBackend> backend;
  bool headless = false;
  std::map<std::string, WindowProcedure> classes;
  std::vector<WindowObject*> windows;
  std::deque<Message> queue;
  std::vector<Timer> timers;
  bool quitPosted = false;
  int quitCode = 0;
  std::atomic<bool> raiseRequested{false};
  std::atomic<int> windowCount{0};  // read by RequestRaise from other threads
};

// Never destroyed: the single-instance listener may call RequestRaise from its own thread
// until the process ends, after static destructors have run.
State& S() {
  static State* const state = new State;
  return *state;
}

// Made on first use, so the headless choice has to be set before any call that needs a backend.
WindowBackend* Backend() {
  State& s = S();
  if (!s.backend) s.backend.reset(s.headless ? CreateHeadlessBackend() : CreateSdlBackend());
  return s.backend.get();
}

// Compares the pointer with the list and never follows it, so a handle to a destroyed window can
// be asked about.
bool Alive(WindowHandle window) {
  const auto& w = S().windows;
  return window && std::find(w.begin(), w.end(), window) != w.end();
}

// The first timer that is due now, or null. Timers are low-priority messages: they are only
// delivered when nothing else waits, and a timer that fell behind fires once, not once per
// missed period.
Timer* DueTimer(uint32_t now) {
  for (Timer& t : S().timers) {
    // Right across the wrap of the clock: with due 0xFFFFFFF0 and now 0x10 the difference is 32,
    // so the timer is due although now is the smaller number. This holds while the two are less
    // than 2^31 ms apart.
    if (static_cast<int32_t>(now - t.due) >= 0) return &t;
  }
  return nullptr;
}

// Milliseconds until the next timer, or -1 without timers.
int UntilNextTimer(uint32_t now) {
  int best = -1;
  for (const Timer& t : S().timers) {
    int32_t left = static_cast<int32_t>(t.due - now);
    // An overdue timer gives 0, so the pump does not wait at all; a negative value would be
    // confused with the -1 for no timers.
    if (left < 0) left = 0;
    if (best < 0 || left < best) best = left;
  }
  return best;
}

// The exchange clears the flag as it reads it, so several requests before one take raise the
// window once. Without a window the request is dropped.
void TakeRaiseRequest() {
  State& s = S();
  if (!s.raiseRequested.exchange(false)) return;
  WindowObject* window = CurrentWindow();
  if (window) Backend()->Raise(window);
}

// One message from the queue, a WM_QUIT, or a due timer. False when there is nothing.
bool Take(Message* out, bool remove) {
  State& s = S();
  TakeRaiseRequest();
  if (!s.queue.empty()) {
    *out = s.queue.front();
    if (remove) s.queue.pop_front();
    return true;
  }
  // Quit is a flag and not a queue entry, so everything already posted is delivered before the
  // loop ends.
  if (s.quitPosted) {
    *out = Message{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0};
    if (remove) s.quitPosted = false;
    return true;
  }
  uint32_t now = TimeGetTime();
  if (Timer* t = DueTimer(now)) {
    *out = Message{t->window, WM_TIMER, t->id, 0};
    // Counted from now, not from the old due time: a 100 ms timer due at 1000 but taken at 1350 is
    // next due at 1450, and the missed periods are dropped. When only peeking, the timer stays due
    // and is reported again.
    if (remove) t->due = now + t->period;
    return true;
  }
  return false;
}

}  // namespace

// The newest window still alive, or null.
WindowObject* CurrentWindow() {
  const auto& w = S().windows;
  return w.empty() ? nullptr : w.back();
}

// Drops the present backend; the next call that needs one makes the headless kind, which still has
// to go through InitWindowSystem.
void UseHeadlessWindows() {
  State& s = S();
  s.backend.reset();
  s.headless = true;
}

void UseSdlWindows() {
  State& s = S();
  s.backend.reset();
  s.headless = false;
}

bool IsHeadless() {
  return S().headless;
}

bool InitWindowSystem() {
  return Backend()->Init();
}

void ShutdownWindowSystem() {
  State& s = S();
  // Walks a copy, because DestroyWindow erases from the list itself. The queue and the quit flag
  // are cleared afterwards, since WM_DESTROY handlers may post messages or a quit.
  for (WindowObject* w : std::vector<WindowObject*>(s.windows)) DestroyWindow(w);
  s.queue.clear();
  s.timers.clear();
  s.quitPosted = false;
  s.classes.clear();
  if (s.backend) s.backend->Shutdown();
}

bool RegisterWindowClass(const char* className, WindowProcedure procedure, int iconId) {
  if (!className || !procedure) return false;
  // A class that exists already counts as registered.
  S().classes.emplace(className, procedure);
  return true;
}

// The window joins the list only once its native side exists, so a message sent to it from within
// CreateNative is ignored. The result is null for an unknown class or a failed native creation;
// otherwise DestroyWindow frees it.
WindowHandle CreateMainWindow(const char* className, const char* title, uint32_t style, int x,
                              int y, int width, int height) {
  State& s = S();
  auto it = s.classes.find(className ? className : "");
  if (it == s.classes.end()) return nullptr;
  auto* window = new WindowObject;
  window->className = className;
  window->title = title ? title : "";
  window->procedure = it->second;
  window->x = x;
  window->y = y;
  window->clientWidth = width;
  window->clientHeight = height;
  if (!Backend()->CreateNative(window)) {
    delete window;
    return nullptr;
  }
  s.windows.push_back(window);
  ++s.windowCount;
  return window;
}

bool DestroyWindow(WindowHandle window) {
  State& s = S();
  if (!Alive(window)) return false;
  // Sent first, while the handle still counts as alive, so the handler can still use the window
  // and its user data.
  SendMessage(window, WM_DESTROY, 0, 0);
  Backend()->DestroyNative(window);
  s.windows.erase(std::find(s.windows.begin(), s.windows.end(), window));
  --s.windowCount;
  // Timers and queued messages hold the raw pointer, so they must go before the object is deleted.
  std::erase_if(s.timers, [window](const Timer& t) { return t.window == window; });
  std::erase_if(s.queue, [window](const Message& m) { return m.window == window; });
  delete window;
  return true;
}

bool IsWindow(WindowHandle window) {
  return Alive(window);
}

// WM_SIZE is posted, not sent, and only when the iconic state changes, so minimizing twice reports
// once. A minimized window still counts as visible; only SW_HIDE clears that.
void ShowWindow(WindowHandle window, int command) {
  if (!Alive(window)) return;
  bool wasVisible = window->visible;
  Backend()->Show(window, command);
  window->visible = command != SW_HIDE;
  if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
    if (!window->iconic) {
      window->iconic = true;
      PostMessage(window, WM_SIZE, SIZE_MINIMIZED, 0);
    }
  } else if (command == SW_RESTORE && window->iconic) {
    window->iconic = false;
    PostMessage(window, WM_SIZE, SIZE_RESTORED, 0);
  }
  // Only the step from hidden to shown erases the background.
  if (window->visible && !wasVisible) {
    SendMessage(window, WM_ERASEBKGND, 0, 0);
  }
}

// Calls the procedure at once, past the queue, whether or not anything needs repainting.
void UpdateWindow(WindowHandle window) {
  if (Alive(window) && window->visible) SendMessage(window, WM_PAINT, 0, 0);
}

bool IsIconic(WindowHandle window) {
  return Alive(window) && window->iconic;
}

bool SetForegroundWindow(WindowHandle window) {
  if (!Alive(window)) return false;
  Backend()->Raise(window);
  return true;
}

// A null name matches any window; the oldest match wins.
WindowHandle FindWindow(const char* className, const char* title) {
  for (WindowObject* w : S().windows) {
    if ((!className || w->className == className) && (!title || w->title == title)) return w;
  }
  return nullptr;
}

void SetWindowUserData(WindowHandle window, void* data) {
  if (Alive(window)) window->userData = data;
}

void* GetWindowUserData(WindowHandle window) {
  return Alive(window) ? window->userData : nullptr;
}

bool SetWindowFullscreen(WindowHandle window, bool on, int clientWidth, int clientHeight) {
  if (!Alive(window)) return false;
  if (!Backend()->SetFullscreen(window, on, clientWidth, clientHeight)) return false;
  window->fullscreen = on;
  // The size is stored here only on leaving fullscreen; on entry this function leaves the stored
  // client size alone.
  if (!on) {
    window->clientWidth = clientWidth;
    window->clientHeight = clientHeight;
  }
  return true;
}

Point GetClientOrigin(WindowHandle window) {
  return Alive(window) ? Backend()->ClientOrigin(window) : Point{};
}

void GetClientSize(WindowHandle window, int* width, int* height) {
  *width = Alive(window) ? window->clientWidth : 0;
  *height = Alive(window) ? window->clientHeight : 0;
}

void FillClientBlack(WindowHandle window) {
  if (Alive(window)) Backend()->FillBlack(window);
}

// Closing runs as a chain: Alt+F4 sends WM_SYSCOMMAND, that sends WM_CLOSE, and that destroys the
// window. Each step goes through the window's own procedure, which can stop it by not passing the
// message on. No quit is posted here; a program that should end with its window posts it on
// WM_DESTROY.
LRESULT DefWindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 asks the window to close, as the system menu's Close does.
      if (wParam == static_cast<WPARAM>(VK_F1 + 3)) {
        SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command: 0xF063 masks to 0xF060, which is SC_CLOSE.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessage(window, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(window, SW_MINIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(window, SW_RESTORE);
          break;
        default:
          break;
      }
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_ERASEBKGND:
      return 0;
    case WM_POWERBROADCAST:
      return 1;
    default:
      return 0;
  }
}

// Never asks the pump to wait, and pumps only when the queue is empty. Unlike GetMessage it
// returns true for WM_QUIT, so the caller has to look at the message.
bool PeekMessage(Message* message, bool remove) {
  if (S().queue.empty()) Backend()->PumpEvents(0);
  return Take(message, remove);
}

bool GetMessage(Message* message) {
  for (;;) {
    if (Take(message, true)) return message->message != WM_QUIT;
    // Waits no longer than the next timer allows, then goes round again so that Take can deliver
    // whatever arrived or fell due.
    int timeout = UntilNextTimer(TimeGetTime());
    if (!Backend()->PumpEvents(timeout) && S().queue.empty() && S().timers.empty()) {
      // Nothing can ever arrive (headless with an empty queue): end the loop as a quit would.
      *message = Message{nullptr, WM_QUIT, 0, 0};
      return false;
    }
  }
}

void TranslateMessage(const Message* message) {
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return;
  // Printable characters arrive as text input; the control characters the engine uses are made
  // here from the keys.
  const int vk = static_cast<int>(message->wParam);
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // The Ctrl letters give their place in the alphabet, C being 3 and V 22. Without Ctrl they stay
  // 0 and nothing is queued.
  int ch = 0;
  switch (vk) {
    case VK_BACK:
      ch = 8;
      break;
    case VK_TAB:
      ch = 9;
      break;
    case VK_RETURN:
      ch = 13;
      break;
    case VK_ESCAPE:
      ch = 27;
      break;
    case 'C':
      ch = ctrl ? 3 : 0;
      break;
    case 'V':
      ch = ctrl ? 22 : 0;
      break;
    case 'X':
      ch = ctrl ? 24 : 0;
      break;
    case 'Z':
      ch = ctrl ? 26 : 0;
      break;
    default:
      break;
  }
  if (!ch) return;
  const uint32_t kind = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // Goes to the front so the character directly follows its key press, ahead of a key release or a
  // second press that is already waiting.
  S().queue.push_front(Message{message->window, kind, static_cast<WPARAM>(ch), message->lParam});
}

// Messages without a window, such as WM_QUIT, and those whose window has gone end here with 0.
LRESULT DispatchMessage(const Message* message) {
  if (!Alive(message->window)) return 0;
  return message->window->procedure(message->window, message->message, message->wParam,
                                    message->lParam);
}

// A direct nested call that returns the procedure's result; it can run in the middle of another
// message's handling.
LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (!Alive(window)) return 0;
  return window->procedure(window, message, wParam, lParam);
}

// The window is not checked until DispatchMessage.
bool PostMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  S().queue.push_back(Message{window, message, wParam, lParam});
  return true;
}

// A second call before the quit is taken replaces the exit code.
void PostQuitMessage(int exitCode) {
  S().quitPosted = true;
  S().quitCode = exitCode;
}

// Setting a window's existing id again changes its period and restarts its wait instead of adding
// a second timer.
bool SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
  if (!Alive(window)) return false;
  uint32_t due = TimeGetTime() + periodMs;
  for (Timer& t : S().timers) {
    if (t.window == window && t.id == id) {
      t.period = periodMs;
      t.due = due;
      return true;
    }
  }
  S().timers.push_back(Timer{window, id, periodMs, due});
  return true;
}

// WM_TIMER messages are made in Take when asked for, not queued, so a killed timer leaves none
// behind. False when there was no such timer.
bool KillTimer(WindowHandle window, uintptr_t id) {
  return std::erase_if(S().timers,
                       [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
}

int16_t GetKeyState(int virtualKey) {
  return Backend()->KeyState(virtualKey);
}

bool GetCursorPos(Point* screen) {
  return Backend()->CursorPos(screen);
}

// With the client area at (100, 50), screen point (130, 70) becomes (30, 20). For a dead window
// the point is left unchanged.
bool ScreenToClient(WindowHandle window, Point* point) {
  if (!Alive(window)) return false;
  Point origin = Backend()->ClientOrigin(window);
  point->x -= origin.x;
  point->y -= origin.y;
  return true;
}

bool ClientToScreen(WindowHandle window, Point* point) {
  if (!Alive(window)) return false;
  Point origin = Backend()->ClientOrigin(window);
  point->x += origin.x;
  point->y += origin.y;
  return true;
}

// A null or dead window releases the capture.
void SetCapture(WindowHandle window) {
  Backend()->SetCapture(Alive(window));
}
void ReleaseCapture() {
  Backend()->SetCapture(false);
}
CursorHandle LoadSystemCursor(SystemCursor shape) {
  // Indexed by the enum's value, so the rows must keep the enum's order.
  static const CursorObject kShapes[] = {{SystemCursor::kNone}, {SystemCursor::kArrow},
                                         {SystemCursor::kHand}, {SystemCursor::kIBeam},
                                         {SystemCursor::kWait}, {SystemCursor::kSizeAll}};
  if (shape == SystemCursor::kNone) return nullptr;
  return &kShapes[static_cast<int>(shape)];
}

CursorHandle LoadCursorResource(int id) {
  // Made once per id and kept, as loaded cursors are shared for the life of the process.
  static std::mutex mutex;
  // Map nodes do not move as others are added, so handles given out earlier stay valid.
  static std::map<int, CursorObject>* loaded = new std::map<int, CursorObject>;
  // The call with null outputs only asks whether the resource exists, so an unknown id never gets
  // an entry.
  if (id == 0 || !GetCursorPixels(id, nullptr, nullptr, nullptr, nullptr, nullptr)) {
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(mutex);
  CursorObject& cursor = (*loaded)[id];
  cursor.resourceId = id;
  return &cursor;
}

void SetCursor(CursorHandle cursor) {
  Backend()->SetCursor(cursor);
}

void SetSystemCursor(SystemCursor cursor) {
  SetCursor(LoadSystemCursor(cursor));
}
void ShowCursor(bool show) {
  Backend()->ShowCursor(show);
}

bool GetClipboardText(std::string* text) {
  std::string utf8;
  if (!Backend()->GetClipboardUtf8(&utf8)) return false;
  *text = Utf8ToCp1252(utf8);
  return true;
}

bool SetClipboardText(const std::string& text) {
  return Backend()->SetClipboardUtf8(Cp1252ToUtf8(text));
}

int GetSystemMetrics(int index) {
  return Backend()->SystemMetric(index);
}
int GetDesktopBitsPerPixel() {
  return Backend()->DesktopBitsPerPixel();
}
int GetDisplayRefreshRate() {
  return Backend()->RefreshRate();
}

// Meant for other threads: it only leaves a flag, and the message loop does the raising in Take.
// The flag is set before Wake so that a loop woken from its wait finds it. Without a window it
// returns false and leaves no request behind.
bool RequestRaise() {
  State& s = S();
  if (s.windowCount.load() == 0) return false;
  s.raiseRequested = true;
  if (s.backend) s.backend->Wake();
  return true;
}

namespace headless {
// Counts the queue alone; a posted quit and due timers are not included.
int PendingMessages() {
  return static_cast<int>(S().queue.size());
}
bool RaiseRequested() {
  return S().raiseRequested.load();
}
}  // namespace headless

}  // namespace platform
