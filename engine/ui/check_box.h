#pragma once
// CheckBox: a button with a checked flag and a text label drawn beside its image. A click toggles
// the flag and then sends the box's id as a command, as a button does. Which frame of the strip
// is drawn depends on the flag, the state and the number of frames (see FrameFor).
#include "engine/ui/button.h"

class CheckBox : public Button {
 public:
  // The drawing states the frame table tells apart; pressed draws as hover.
  enum FrameState { kFrameNormal = 0, kFrameHover = 1, kFrameDisabled = 2 };

  CheckBox(int imageId, int stateCount, int orientation);

  bool IsChecked() const { return checked_; }
  // No redraw and no command.
  void SetChecked(bool checked) { checked_ = checked; }

  // The frame of a strip of stateCount frames for the flag and the state. Strips of 1 or 2
  // frames show the flag only, of 3 or 4 also the pointer, of 5 or more also the inactive
  // state. A table entry beyond the strip's last frame gives the last frame.
  static int FrameFor(int stateCount, bool checked, int state);

  void OnClick() override;
  void DrawNormal() override;
  void DrawHover() override;
  void DrawPressed() override;
  void DrawDisabled() override;

 protected:
  // That frame at (0, 0), then the label when a font is set.
  void DrawFrame(int frame);

  bool checked_ = false;
};
