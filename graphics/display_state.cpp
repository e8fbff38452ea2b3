#include "graphics/display_state.h"

#include "engine/base/win_arith.h"

void ChoosePictureRect(DisplayState* state) {
  const int w = state->displayWidth, h = state->displayHeight;
  state->picture = Rect{0, 0, w, h};
  const bool wide = state->wideScreenSwitch || (state->wideScreenSetting && state->displayIsWide);
  // A display narrower than 4:3 would crop a pillarboxed picture; it keeps the full display.
  if (!wide || static_cast<int64_t>(w) * 3 <= static_cast<int64_t>(h) * 4) return;
  state->scaled = true;
  const int pictureWidth = MulDiv(h, 4, 3);
  state->picture.left = (w - pictureWidth) / 2;
  state->picture.right = state->picture.left + pictureWidth;
}
