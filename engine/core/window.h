/*
 * Declares the base for windows with their own behaviour: a derived class overrides the handlers
 * it needs, and the defaults leave ordinary messages to the system. Create has to succeed before
 * messages can reach the object. From then on WindowProc drives it, updating the private handle
 * and activation state itself before it calls the matching handler.
 */
#pragma once
// A top-level window: the window procedure turns each message of interest into one virtual
// handler with its parameters unpacked.
#include <cstdint>

#include "platform/window.h"

// The window's user data holds this object's address, which is why copying is disabled. The
// destructor does not destroy the window, so the object has to outlive it.
class Window {
 public:
  Window() = default;
  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool Create(int clientWidth, int clientHeight);
  // Null until Create succeeds and again from WM_DESTROY on.
  platform::WindowHandle GetHandle() const { return handle_; }
  bool IsApplicationActive() const { return applicationActive_; }

  // Remembers the cursor and shows it at once; WM_SETCURSOR shows the remembered one again.
  void SetCursor(platform::CursorHandle cursor);
  platform::CursorHandle GetCursor() const { return cursor_; }
  int MessageBoxText(const char* text, uint32_t flags);
  int MessageBoxId(int stringId, uint32_t flags);

  virtual void OnActivateApp(bool active, uint32_t threadId) {}
  // True swallows the command, so the system does not carry it out. The low four bits of command
  // are already cleared.
  virtual bool OnSysCommand(uint32_t command, int x, int y) { return false; }
  virtual void OnClose();
  virtual void OnDestroy() {}
  // Return true only after validating the painted area, as default processing is then skipped.
  virtual bool OnPaint(platform::WPARAM wParam) { return false; }
  virtual bool OnEraseBackground(platform::WPARAM deviceContext) { return false; }
  // The count and flags are the low and high halves of the message's lParam.
  virtual void OnKeyDown(int virtualKey, int repeatCount, unsigned keyFlags) {}
  virtual bool OnSysChar(int character, int repeatCount, unsigned keyFlags) { return false; }
  virtual void OnChar(int character, int repeatCount, unsigned keyFlags) {}
  virtual void OnMouseMove(unsigned keys, int x, int y) {}
  virtual void OnLButtonDown(unsigned keys, int x, int y) {}
  virtual void OnLButtonDblClk(unsigned keys, int x, int y) {}
  virtual void OnLButtonUp(unsigned keys, int x, int y) {}
  virtual void OnRButtonDown(unsigned keys, int x, int y) {}
  virtual void OnRButtonDblClk(unsigned keys, int x, int y) {}
  virtual void OnRButtonUp(unsigned keys, int x, int y) {}
  virtual void OnFocus(bool gained, platform::WPARAM otherWindow) {}
  virtual void OnTimer() {}
  virtual void OnMove(int x, int y) {}
  virtual void OnSize(int type, int width, int height) {}
  virtual void OnActivate(int state, platform::LPARAM otherWindow, bool minimised) {}
  virtual void OnEnterMenuLoop(bool isTrackPopup) {}
  virtual void OnExitMenuLoop(bool isTrackPopup) {}
  virtual void OnEnterSizeMove() {}
  virtual void OnExitSizeMove() {}
  // The -2 stands for no answer and leaves the hit test to the system; any other value is returned
  // as the result.
  virtual int OnHitTest(int x, int y) { return -2; }
  // The result goes straight back to the system, where 1 agrees to the suspend.
  virtual platform::LRESULT OnPowerQuerySuspend(platform::LPARAM lParam) { return 1; }
  virtual platform::LRESULT OnPowerResume(platform::LPARAM lParam) { return 1; }
  virtual platform::LRESULT OnUserMessage(uint32_t message, platform::WPARAM wParam,
                                          platform::LPARAM lParam) {
    return 1;
  }

 private:
  // WindowProc is a free function, yet it writes handle_ and applicationActive_ and reads cursor_.
  friend platform::LRESULT WindowProc(platform::WindowHandle, uint32_t, platform::WPARAM,
                                      platform::LPARAM);
  platform::WindowHandle handle_ = nullptr;
  bool applicationActive_ = false;
  // Starts as the arrow so that WM_SETCURSOR has a cursor to show before the first SetCursor.
  platform::CursorHandle cursor_ = platform::LoadSystemCursor(platform::SystemCursor::kArrow);
};

// The window procedure of the class that ApplicationBase::RegisterWindowClass registers.
platform::LRESULT WindowProc(platform::WindowHandle handle, uint32_t message,
                             platform::WPARAM wParam, platform::LPARAM lParam);

// A message box with the title as caption and no owner (used before the window exists).
int MessageBoxIdNoOwner(int stringId, uint32_t flags);
