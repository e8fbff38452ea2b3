/*
 * Passes window messages on to the engine and settles here what depends on the display mode.
 * Create has to come first, because the handlers use the engine pointer without testing it.
 * Maximize and Alt+Enter both end in the engine's SetFullscreen, while the close command and the
 * close message both end in QuitApplication. Moving, sizing and hit testing behave differently in
 * full screen, where the window has to stay in place.
 */
#include "engine/core/main_window.h"

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "graphics/display_state.h"
#include "graphics/renderer.h"

using namespace platform;

bool MainWindow::Create(Engine* engine, int clientWidth, int clientHeight) {
  // Stored before the window is created, because creation itself already sends messages to the
  // handlers.
  engine_ = engine;
  return Window::Create(clientWidth, clientHeight);
}

// The renderer rebuilds a lost display only while the window is active.
void MainWindow::OnActivateApp(bool active, uint32_t) {
  engine_->GetRenderer()->SetWindowActive(active);
}

bool MainWindow::OnSysCommand(uint32_t command, int x, int y) {
  const bool fullScreen = GetDisplayState().fullScreen;
  switch (command) {
    case SC_MAXIMIZE:
      // The window is never maximised: maximising means full screen.
      if (!fullScreen) engine_->SetFullscreen(true, true);
      return true;
    case SC_SIZE:
    case SC_MOVE:
    case SC_MONITORPOWER:
      // Reported as handled in full screen, which suppresses moving, sizing and monitor power
      // saving; in a window the default action goes ahead.
      return fullScreen;
    case SC_CLOSE:
      QuitApplication();
      return true;
    default:
      return false;
  }
}

void MainWindow::OnClose() {
  // The window is destroyed by the quit itself, after every dialog has been closed.
  QuitApplication();
}

bool MainWindow::OnPaint(WPARAM) {
  engine_->OnPaint();
  return false;
}

bool MainWindow::OnEraseBackground(WPARAM) {
  // The first request is painted black, as is any that arrives while the engine is not running.
  // Later ones are left alone, since the engine paints the whole picture.
  if (!erasePending_ && engine_->IsRunning()) return false;
  FillClientBlack(GetHandle());
  erasePending_ = false;
  return true;
}

void MainWindow::OnKeyDown(int vk, int repeat, unsigned flags) {
  engine_->OnKeyDown(vk, repeat, flags);
}

bool MainWindow::OnSysChar(int character, int repeat, unsigned flags) {
  // 13 is the Enter character; the flag tells that Alt is held.
  if (character == 13 && (flags & KF_ALTDOWN)) {
    engine_->SetFullscreen(!GetDisplayState().fullScreen, true);
    return true;
  }
  return false;
}

void MainWindow::OnChar(int character, int repeat, unsigned flags) {
  engine_->OnChar(character, repeat, flags);
}

void MainWindow::OnMouseMove(unsigned keys, int x, int y) {
  engine_->OnMouseMove(keys, x, y);
}
void MainWindow::OnLButtonDown(unsigned keys, int x, int y) {
  engine_->OnLButtonDown(keys, x, y);
}
void MainWindow::OnLButtonDblClk(unsigned keys, int x, int y) {
  engine_->OnLButtonDblClk(keys, x, y);
}
void MainWindow::OnLButtonUp(unsigned keys, int x, int y) {
  engine_->OnLButtonUp(keys, x, y);
}
void MainWindow::OnRButtonDown(unsigned keys, int x, int y) {
  engine_->OnRButtonDown(keys, x, y);
}
void MainWindow::OnRButtonDblClk(unsigned keys, int x, int y) {
  engine_->OnRButtonDblClk(keys, x, y);
}
void MainWindow::OnRButtonUp(unsigned keys, int x, int y) {
  engine_->OnRButtonUp(keys, x, y);
}

// The engine learns of activation through the keyboard focus.
void MainWindow::OnFocus(bool gained, WPARAM) {
  engine_->OnFocusChanged(gained);
}

void MainWindow::OnTimer() {
  engine_->Tick();
}

void MainWindow::OnMove(int x, int y) {
  // A position taken in full screen says nothing about where the window belongs, so it is not
  // passed on.
  if (!GetDisplayState().fullScreen) engine_->OnWindowMoved(x, y);
}

void MainWindow::OnSize(int type, int, int) {
  engine_->OnSize(type);
}

int MainWindow::OnHitTest(int, int) {
  // In full screen every point counts as client area, so there is no border or caption to grab.
  return GetDisplayState().fullScreen ? static_cast<int>(HTCLIENT) : -2;
}
