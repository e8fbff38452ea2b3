// Input dispatch, drag, hover, cursors and clipboard. This first form keeps the capture, the
// cursor and the clipboard; the dispatch to layers comes with the input work.
#include "engine/core/engine.h"
#include "engine/core/main_window.h"
#include "engine/ui/layer.h"
#include "platform/window.h"

void Engine::OnMouseMove(unsigned, int, int) {}
void Engine::OnLButtonDown(unsigned, int, int) {}
void Engine::OnLButtonDblClk(unsigned, int, int) {}
void Engine::OnLButtonUp(unsigned, int, int) {}
void Engine::OnRButtonDown(unsigned, int, int) {}
void Engine::OnRButtonDblClk(unsigned, int, int) {}
void Engine::OnRButtonUp(unsigned, int, int) {}
void Engine::OnKeyDown(int, int, unsigned) {}
void Engine::OnChar(int, int, unsigned) {}
void Engine::SetCaptureLayer(Layer* layer, bool set) { captureLayer_ = set ? layer : nullptr; }
void Engine::BeginDrag(Layer* layer, int flags, int, int, int, int) {
  drag_.layer = layer;
  drag_.flags = flags;
}
void Engine::EndDrag(bool) { drag_ = DragRecord{}; }
void Engine::FollowDrag(int, int) {}
void Engine::NotifyHover(bool, unsigned) {}
void Engine::SetLayerCursor(Layer*, int, bool) {}
void Engine::ResetCursor() {}
void Engine::SetCursorShape(int shape) { cursorShape_ = shape; }
void Engine::DrawSoftwareCursor() {}
void Engine::SetCursorSuppressed(bool suppressed) { cursorSuppressed_ = suppressed; }

void Engine::GetCursorInfo(IntPoint* point, bool* outside, bool) {
  platform::Point p;
  platform::GetCursorPos(&p);
  platform::ScreenToClient(window_ ? window_->GetHandle() : nullptr, &p);
  point->x = p.x;
  point->y = p.y;
  *outside = p.x < 0 || p.y < 0 || p.x >= 800 || p.y >= 600;
}

bool Engine::GetClipboardText(String* text) {
  std::string s;
  if (!platform::GetClipboardText(&s)) return false;
  *text = String(s.c_str());
  return true;
}

bool Engine::SetClipboardText(const char* text) {
  return platform::SetClipboardText(text ? text : "");
}

unsigned Engine::GetModifierKeys() {
  unsigned keys = 0;
  if (platform::GetKeyState(platform::VK_LBUTTON) < 0) keys |= platform::MK_LBUTTON;
  if (platform::GetKeyState(platform::VK_RBUTTON) < 0) keys |= platform::MK_RBUTTON;
  if (platform::GetKeyState(platform::VK_SHIFT) < 0) keys |= platform::MK_SHIFT;
  if (platform::GetKeyState(platform::VK_CONTROL) < 0) keys |= platform::MK_CONTROL;
  if (platform::GetKeyState(platform::VK_MBUTTON) < 0) keys |= platform::MK_MBUTTON;
  return keys;
}

void Engine::ForgetLayer(Layer* layer) {
  if (captureLayer_ == layer) captureLayer_ = nullptr;
  if (hoverLayer_ == layer) hoverLayer_ = nullptr;
  if (drag_.layer == layer) drag_ = DragRecord{};
}
