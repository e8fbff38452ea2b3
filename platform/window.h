#pragma once
// The window, its message queue and the services around it, in the vocabulary the engine was
// written against: Windows message numbers, VK codes, MK bits, SC_ system commands.
//
// Two backends stand behind these functions: SDL2 (the real window; SDL events become messages)
// and a headless one that tests drive by posting synthetic messages. Everything runs on the main
// thread; the only cross-thread entry is RequestRaise (a second instance asking for the front).
#include <cstdint>
#include <string>

namespace platform {

struct WindowObject;
using WindowHandle = WindowObject*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using WindowProcedure = LRESULT (*)(WindowHandle, uint32_t message, WPARAM, LPARAM);

struct Point {
  int x = 0;
  int y = 0;
};

struct Message {
  WindowHandle window = nullptr;
  uint32_t message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// Message numbers.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_NCHITTEST = 0x0084;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCHAR = 0x0106;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_ENTERMENULOOP = 0x0211;
constexpr uint32_t WM_EXITMENULOOP = 0x0212;
constexpr uint32_t WM_POWERBROADCAST = 0x0218;
constexpr uint32_t WM_ENTERSIZEMOVE = 0x0231;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
constexpr uint32_t WM_USER = 0x0400;

// WM_SIZE types.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM SIZE_MAXSHOW = 3;
constexpr WPARAM SIZE_MAXHIDE = 4;

// WM_SYSCOMMAND commands (after masking with 0xFFF0).
constexpr uint32_t SC_SIZE = 0xF000;
constexpr uint32_t SC_MOVE = 0xF010;
constexpr uint32_t SC_MINIMIZE = 0xF020;
constexpr uint32_t SC_MAXIMIZE = 0xF030;
constexpr uint32_t SC_CLOSE = 0xF060;
constexpr uint32_t SC_RESTORE = 0xF120;
constexpr uint32_t SC_MONITORPOWER = 0xF170;

// WM_POWERBROADCAST events.
constexpr WPARAM PBT_APMQUERYSUSPEND = 0;
constexpr WPARAM PBT_APMRESUMESUSPEND = 7;

// WM_NCHITTEST.
constexpr LRESULT HTCLIENT = 1;

// Modifier word of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Key flags (high word of a key message's lParam): Alt held.
constexpr uint32_t KF_ALTDOWN = 0x2000;

// Virtual keys.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F12 = 0x7B;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// GetSystemMetrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CYCAPTION = 4;

// The main window's style (a captioned, not resizable window).
constexpr uint32_t kMainWindowStyle = 0x82CB0000u;

// System cursor shapes.
enum class SystemCursor { kNone, kArrow, kHand, kIBeam, kWait, kSizeAll };

// A cursor the window shows: one of the desktop's shapes or one of the executable's colour
// cursors. Handles stay valid for the life of the process; null means no cursor.
struct CursorObject;
using CursorHandle = const CursorObject*;
CursorHandle LoadSystemCursor(SystemCursor shape);  // null for kNone
CursorHandle LoadCursorResource(int id);            // null when the executable has no such one

// Chooses the backend. SDL is the default; UseHeadlessWindows must be called before any window
// exists (tests). InitWindowSystem starts SDL's video for the SDL backend and reports failure.
void UseHeadlessWindows();
void UseSdlWindows();
bool IsHeadless();
bool InitWindowSystem();
void ShutdownWindowSystem();

// Window class and windows. The SDL backend has one real window at a time.
bool RegisterWindowClass(const char* className, WindowProcedure procedure, int iconId);
WindowHandle CreateMainWindow(const char* className, const char* title, uint32_t style, int x,
                              int y, int width, int height);
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
void ShowWindow(WindowHandle window, int command);
void UpdateWindow(WindowHandle window);  // sends WM_PAINT at once
bool IsIconic(WindowHandle window);
bool SetForegroundWindow(WindowHandle window);
// The window of a class and title in this process (a second instance asks over instance.h).
WindowHandle FindWindow(const char* className, const char* title);
void SetWindowUserData(WindowHandle window, void* data);
void* GetWindowUserData(WindowHandle window);
// Full screen in SDL's desktop mode, or back to a window with the given client size.
bool SetWindowFullscreen(WindowHandle window, bool on, int clientWidth, int clientHeight);
Point GetClientOrigin(WindowHandle window);  // the client area's screen position
void GetClientSize(WindowHandle window, int* width, int* height);
LRESULT DefWindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);
// Paints the client area black when nothing else presents into the window yet.
void FillClientBlack(WindowHandle window);

// The message queue.
bool PeekMessage(Message* message, bool remove);
// Blocks until a message arrives; false for WM_QUIT.
bool GetMessage(Message* message);
void TranslateMessage(const Message* message);  // makes WM_CHAR/WM_SYSCHAR from key messages
LRESULT DispatchMessage(const Message* message);
LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);
bool PostMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Timers become WM_TIMER messages; the SDL backend turns the nearest due time into the timeout
// of its event wait, so nothing ticks from another thread.
bool SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs);
bool KillTimer(WindowHandle window, uintptr_t id);

// Input state.
int16_t GetKeyState(int virtualKey);  // high bit set while held
bool GetCursorPos(Point* screen);
bool ScreenToClient(WindowHandle window, Point* point);
bool ClientToScreen(WindowHandle window, Point* point);
void SetCapture(WindowHandle window);
void ReleaseCapture();
void SetCursor(CursorHandle cursor);
void SetSystemCursor(SystemCursor cursor);
void ShowCursor(bool show);

// Clipboard text, Windows-1252 inside (UTF-8 on the system clipboard).
bool GetClipboardText(std::string* text);
bool SetClipboardText(const std::string& text);

// Display facts.
int GetSystemMetrics(int index);
int GetDesktopBitsPerPixel();
int GetDisplayRefreshRate();  // Hz, or -1 when the display does not say

// Safe from any thread: asks the main thread to bring the window forward.
bool RequestRaise();

// The headless backend, for tests.
namespace headless {
// Sets what GetSystemMetrics, GetDesktopBitsPerPixel and GetDisplayRefreshRate report.
void SetScreen(int width, int height, int bitsPerPixel, int refreshRate);
void SetKeyDown(int virtualKey, bool down);
void SetCursorPos(int screenX, int screenY);
// Fails the next CreateMainWindow.
void FailNextWindowCreation();
// Messages posted and not yet taken.
int PendingMessages();
// Whether a raise was requested (RequestRaise) and not yet taken by the message queue.
bool RaiseRequested();
// Posts a key press as the SDL backend would deliver it (WM_KEYDOWN / WM_SYSKEYDOWN, then
// the character through TranslateMessage).
void PostKey(WindowHandle window, int virtualKey, bool alt);
void PostMouse(WindowHandle window, uint32_t message, WPARAM keys, int x, int y);
// The text a focused text input would receive.
void PostText(WindowHandle window, const std::string& cp1252);
std::string ClipboardContents();  // as stored on the system side (UTF-8)
CursorHandle ShownCursor();       // the cursor last set (null: none)
}  // namespace headless

}  // namespace platform
