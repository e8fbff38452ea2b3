// The software cursor of the hardware path. The back buffer persists between frames and the
// cursor is drawn over the presented copy of it, never into it, so nothing has to be saved
// under the cursor or put back: a moved cursor leaves no trail in any frame.
#include "graphics/display_state.h"
#include "graphics/renderer.h"

void Renderer::SetSoftwareCursor(const Rect* rect, int imageId) {
  cursorRect_ = rect ? *rect : Rect{};
  cursorImageId_ = imageId;
}

void Renderer::DrawSoftwareCursor() {
  if (cursorImageId_ == -1 || !FindImage(cursorImageId_)) return;
  // Drawn over the shown picture; in a scaled picture it may reach into the bars.
  const Rect unlimited{-65535, -65535, 65535, 65535};
  const DisplayState& ds = GetDisplayState();
  DrawImageById(cursorRect_.left, cursorRect_.top, cursorImageId_, nullptr, nullptr, 255,
                ds.fullScreen && ds.scaled ? &unlimited : nullptr, nullptr);
}

void Renderer::EraseSoftwareCursor() {
  if (!GetDisplayState().use3D || !display_.IsOpen()) return;
  // Shows the last frame again without the cursor over it.
  if (FAILED(display_.Repaint())) Release(true);
}
