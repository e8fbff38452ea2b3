/*
 * Ties the general Window class to one Engine. Create stores the engine pointer and then creates
 * the window, and the overridden handlers run as messages arrive. They rely on that pointer being
 * set, so the engine has to outlive the window's messages.
 */
#pragma once
// The one top-level window of the program: it forwards nearly every handler to the engine and
// implements the window-level keys and commands (Alt+Enter, Maximize, Close).
#include "engine/core/window.h"

class Engine;

class MainWindow : public Window {
 public:
  MainWindow() = default;
  ~MainWindow() override = default;

  bool Create(Engine* engine, int clientWidth, int clientHeight);

  void OnActivateApp(bool active, uint32_t threadId) override;
  bool OnSysCommand(uint32_t command, int x, int y) override;
  void OnClose() override;
  bool OnPaint(platform::WPARAM wParam) override;
  bool OnEraseBackground(platform::WPARAM deviceContext) override;
  void OnKeyDown(int virtualKey, int repeatCount, unsigned keyFlags) override;
  bool OnSysChar(int character, int repeatCount, unsigned keyFlags) override;
  void OnChar(int character, int repeatCount, unsigned keyFlags) override;
  void OnMouseMove(unsigned keys, int x, int y) override;
  void OnLButtonDown(unsigned keys, int x, int y) override;
  void OnLButtonDblClk(unsigned keys, int x, int y) override;
  void OnLButtonUp(unsigned keys, int x, int y) override;
  void OnRButtonDown(unsigned keys, int x, int y) override;
  void OnRButtonDblClk(unsigned keys, int x, int y) override;
  void OnRButtonUp(unsigned keys, int x, int y) override;
  void OnFocus(bool gained, platform::WPARAM otherWindow) override;
  void OnTimer() override;
  void OnMove(int x, int y) override;
  void OnSize(int type, int width, int height) override;
  int OnHitTest(int x, int y) override;

 private:
  // Not owned: the destructor leaves it alone. Null until Create.
  Engine* engine_ = nullptr;
  // True until OnEraseBackground has painted the client area black for the first time; nothing in
  // the class sets it again.
  bool erasePending_ = true;
};
