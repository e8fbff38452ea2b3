/*
 * Each draw handler turns the flag and its own state into a frame number through one table, and
 * DrawFrame paints that frame with the label on top.
 */
#include "engine/ui/check_box.h"

#include <algorithm>

#include "engine/ui/font.h"

namespace {

// Frames by strip size (1-2, 3-4, 5 or more), state (normal, hover, disabled) and flag.
constexpr int kFrames[3][3][2] = {
    {{0, 1}, {0, 1}, {0, 1}},
    {{0, 2}, {1, 3}, {0, 2}},
    {{0, 3}, {1, 4}, {2, 5}},
};

}  // namespace

CheckBox::CheckBox(int imageId, int stateCount, int orientation)
    : Button(imageId, stateCount, orientation) {}

int CheckBox::FrameFor(int stateCount, bool checked, int state) {
  const int n = std::max(stateCount, 1);
  const int column = n <= 2 ? 0 : (n <= 4 ? 1 : 2);
  const int row = std::clamp(state, 0, 2);
  // A checked, hovered box with a 3-frame strip reads entry 3 from the middle column, and the cap
  // turns it into 2, the last frame.
  return std::min(kFrames[column][row][checked ? 1 : 0], n - 1);
}

void CheckBox::OnClick() {
  // The flag flips before the base handler runs, so whatever that handler triggers already reads
  // the new value.
  checked_ = !checked_;
  Button::OnClick();
}

void CheckBox::DrawFrame(int frame) {
  Button::DrawFrame(frame);
  if (captionFont_) captionFont_->DrawAt(this, captionX_, captionY_, 1, caption_.CStr(), -1, 255);
}

void CheckBox::DrawNormal() {
  DrawFrame(FrameFor(stateCount_, checked_, kFrameNormal));
}

void CheckBox::DrawHover() {
  DrawFrame(FrameFor(stateCount_, checked_, kFrameHover));
}

void CheckBox::DrawPressed() {
  DrawHover();
}

void CheckBox::DrawDisabled() {
  DrawFrame(FrameFor(stateCount_, checked_, kFrameDisabled));
}
