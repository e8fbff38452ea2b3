/*
 * Creates the main window and turns its messages into virtual calls on a Window object. Create
 * stores the object's address in the window's user data, and WindowProc fetches it again for each
 * message; until it is stored, messages get default processing. Handlers that return bool decide
 * whether the system's processing is skipped, while most void handlers merely observe and the
 * message goes on to DefWindowProc. Destruction clears the handle and then posts the quit message.
 */
#include "engine/core/window.h"

#include "engine/core/application_base.h"
#include "platform/crash_reporter.h"
#include "platform/message_box.h"
#include "platform/resources.h"

using namespace platform;

namespace {

// Signed on purpose, since coordinates can be negative: 0xFFFB gives -5, a point left of or above
// the origin.
int16_t LowWord(LPARAM v) {
  return static_cast<int16_t>(v & 0xFFFF);
}
int16_t HighWord(LPARAM v) {
  return static_cast<int16_t>((v >> 16) & 0xFFFF);
}
// The unsigned pair serves sizes, counts and flags, where 0xFFFB has to stay 65531.
unsigned ULowWord(uintptr_t v) {
  return static_cast<unsigned>(v & 0xFFFF);
}
unsigned UHighWord(uintptr_t v) {
  return static_cast<unsigned>((v >> 16) & 0xFFFF);
}

int BoxFromStringTable(WindowHandle owner, int stringId, uint32_t flags) {
  char text[512];
  LoadResourceString(stringId, text, sizeof text);
  return MessageBox(owner, text, GetTitle().CStr(), flags);
}

}  // namespace

bool Window::Create(int clientWidth, int clientHeight) {
  // The outer size is needed only for centring; CreateMainWindow is given the client size. With a
  // client width of 800, a frame of 3 and a screen of 1024, width is 806 and x is 109. A window
  // larger than the screen gets a negative position.
  int width = clientWidth + 2 * GetSystemMetrics(SM_CXFIXEDFRAME);
  int height =
      clientHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  WindowHandle handle = CreateMainWindow(GetWindowClassText().CStr(), GetTitle().CStr(),
                                         kMainWindowStyle, x, y, clientWidth, clientHeight);
  if (!handle) return false;
  handle_ = handle;
  // Messages sent while CreateMainWindow runs arrive before this line and so reach no handler.
  SetWindowUserData(handle, this);
  return true;
}

void Window::SetCursor(CursorHandle cursor) {
  cursor_ = cursor;
  platform::SetCursor(cursor);
}

int Window::MessageBoxText(const char* text, uint32_t flags) {
  return MessageBox(handle_, text, GetTitle().CStr(), flags);
}

int Window::MessageBoxId(int stringId, uint32_t flags) {
  return BoxFromStringTable(handle_, stringId, flags);
}

int MessageBoxIdNoOwner(int stringId, uint32_t flags) {
  return BoxFromStringTable(nullptr, stringId, flags);
}

// WM_CLOSE never reaches DefWindowProc, so an override that does not call this keeps the window
// open.
void Window::OnClose() {
  DestroyWindow(handle_);
}

LRESULT WindowProc(WindowHandle handle, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // While a crash is reported no engine code runs from here.
  if (!handle || CrashReporter::IsFatalError())
    return DefWindowProc(handle, message, wParam, lParam);
  auto* w = static_cast<Window*>(GetWindowUserData(handle));
  if (!w) return DefWindowProc(handle, message, wParam, lParam);
  const int x = LowWord(lParam), y = HighWord(lParam);
  const unsigned keys = static_cast<unsigned>(wParam);
  switch (message) {
    case WM_ACTIVATEAPP:
      // The flag is set before the handler runs, so IsApplicationActive already gives the new
      // state inside OnActivateApp.
      w->applicationActive_ = wParam != 0;
      w->OnActivateApp(wParam != 0, static_cast<uint32_t>(lParam));
      break;
    case WM_SETCURSOR:
      if (!w->applicationActive_) break;
      platform::SetCursor(w->cursor_);
      // Returning 1 ends the processing, otherwise the default could replace the cursor just set.
      return 1;
    case WM_SETFOCUS:
      w->OnFocus(true, wParam);
      break;
    case WM_KILLFOCUS:
      w->OnFocus(false, wParam);
      break;
    case WM_CLOSE:
      w->OnClose();
      return 0;
    case WM_DESTROY:
      // Cleared before OnDestroy, so GetHandle returns null in there and the handler cannot use
      // the dying window.
      w->handle_ = nullptr;
      w->OnDestroy();
      PostQuitMessage(0);
      return 0;
    case WM_MOVE:
      w->OnMove(x, y);
      break;
    case WM_SIZE:
      w->OnSize(static_cast<int>(wParam), ULowWord(lParam), UHighWord(lParam));
      break;
    case WM_ACTIVATE:
      w->OnActivate(static_cast<int>(ULowWord(wParam)), lParam, UHighWord(wParam) != 0);
      break;
    case WM_PAINT:
      // When OnPaint returns false, DefWindowProc validates the area; an area left invalid would
      // bring WM_PAINT again and again.
      if (w->OnPaint(wParam)) return 0;
      break;
    case WM_ERASEBKGND:
      if (w->OnEraseBackground(wParam)) return 1;
      break;
    case WM_NCHITTEST: {
      // Unlike the client mouse messages, this one carries screen coordinates.
      int hit = w->OnHitTest(x, y);
      if (hit != -2) return hit;
      break;
    }
    case WM_KEYDOWN:
      w->OnKeyDown(static_cast<int>(wParam), ULowWord(lParam), UHighWord(lParam));
      break;
    case WM_CHAR:
      w->OnChar(static_cast<int>(wParam), ULowWord(lParam), UHighWord(lParam));
      break;
    case WM_SYSCHAR:
      if (w->OnSysChar(static_cast<int>(wParam), ULowWord(lParam), UHighWord(lParam))) return 0;
      break;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command internally, so they are masked off before
      // comparison: 0xF012 becomes 0xF010.
      if (w->OnSysCommand(static_cast<uint32_t>(wParam & 0xFFF0), x, y)) return 0;
      break;
    case WM_TIMER:
      w->OnTimer();
      break;
    case WM_MOUSEMOVE:
      w->OnMouseMove(keys, x, y);
      break;
    case WM_LBUTTONDOWN:
      w->OnLButtonDown(keys, x, y);
      break;
    case WM_LBUTTONUP:
      w->OnLButtonUp(keys, x, y);
      break;
    case WM_LBUTTONDBLCLK:
      w->OnLButtonDblClk(keys, x, y);
      break;
    case WM_RBUTTONDOWN:
      w->OnRButtonDown(keys, x, y);
      break;
    case WM_RBUTTONUP:
      w->OnRButtonUp(keys, x, y);
      break;
    case WM_RBUTTONDBLCLK:
      w->OnRButtonDblClk(keys, x, y);
      break;
    case WM_ENTERMENULOOP:
      w->OnEnterMenuLoop(wParam != 0);
      break;
    case WM_EXITMENULOOP:
      w->OnExitMenuLoop(wParam != 0);
      break;
    case WM_ENTERSIZEMOVE:
      w->OnEnterSizeMove();
      break;
    case WM_EXITSIZEMOVE:
      w->OnExitSizeMove();
      break;
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMQUERYSUSPEND) return w->OnPowerQuerySuspend(lParam);
      if (wParam == PBT_APMRESUMESUSPEND) return w->OnPowerResume(lParam);
      break;
    default:
      // Both ends are included, which makes 33 private messages; higher numbers get default
      // processing.
      if (message >= WM_USER && message <= WM_USER + 32) {
        return w->OnUserMessage(message, wParam, lParam);
      }
      break;
  }
  return DefWindowProc(handle, message, wParam, lParam);
}
