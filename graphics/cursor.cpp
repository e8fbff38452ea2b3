// The software cursor of the hardware path. The back buffer persists between frames and the
// cursor is drawn over the presented copy of it, never into it, so nothing has to be saved
// under the cursor or put back: a moved cursor leaves no trail in any frame.
#include <algorithm>

#include "graphics/display_state.h"
#include "graphics/renderer.h"

void Renderer::CreateCursorSaveUnder(int width, int height, int slots) {
  const bool ok = width > 0 && height > 0 && slots > 0;
  cursorSlotWidth_ = ok ? width : 0;
  cursorSlotHeight_ = ok ? height : 0;
}

void Renderer::SetSoftwareCursor(const Rect* rect, int imageId) {
  cursorRect_ = rect ? *rect : Rect{};
  cursorImageId_ = imageId;
}

void Renderer::SaveUnderCursor(const Rect* rect, int slot) {
  if (slot < 0 || slot > 1) return;
  const DisplayState& ds = GetDisplayState();
  if (!ds.use3D || !display_.IsOpen() || cursorSlotWidth_ == 0) return;
  if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) {
    cursorSaved_[slot] = Rect{};
    return;
  }
  Rect area = *rect;
  area.left = std::max(area.left, 0);
  area.top = std::max(area.top, 0);
  area.right = std::min(area.right, 800);
  area.bottom = std::min(area.bottom, 600);
  if (area.right <= area.left || area.bottom <= area.top) {
    cursorSaved_[slot] = Rect{};
    return;
  }
  if (area.right - area.left > cursorSlotWidth_ || area.bottom - area.top > cursorSlotHeight_)
    return;
  cursorSaved_[slot] = area;
}

void Renderer::DrawSoftwareCursor(int slot) {
  SaveUnderCursor(&cursorRect_, slot);
  if (cursorImageId_ == -1 || !FindImage(cursorImageId_)) return;
  // Drawn over the shown picture; in a scaled picture it may reach into the bars.
  const Rect unlimited{-65535, -65535, 65535, 65535};
  const DisplayState& ds = GetDisplayState();
  DrawImageById(cursorRect_.left, cursorRect_.top, cursorImageId_, nullptr, nullptr, 255,
                ds.fullScreen && ds.scaled ? &unlimited : nullptr, nullptr);
}

void Renderer::RestoreUnderCursor(int slot) {
  if (slot < 0 || slot > 1) return;
  cursorSaved_[slot] = Rect{};
}

void Renderer::EraseSoftwareCursor() {
  const DisplayState& ds = GetDisplayState();
  if (!ds.use3D || !display_.IsOpen() || cursorSlotWidth_ == 0) return;
  // Shows the last frame again without the cursor over it.
  if (FAILED(display_.Repaint())) Release(true);
}
