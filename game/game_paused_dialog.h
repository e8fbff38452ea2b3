#pragma once
// GamePausedDialog: the screen shown over a level when the program loses the focus. Any click
// closes it and the level goes on.
#include "engine/ui/dialog.h"
#include "engine/ui/layer.h"

// An invisible layer over the whole screen: a click anywhere closes the dialog on top.
class ModalBackdrop : public Layer {
 public:
  ModalBackdrop() = default;
  void OnCreate() override;
  void Draw() override;
  bool OnLButtonDown(int keys, int x, int y) override;
};

class GamePausedDialog : public Dialog {
 public:
  GamePausedDialog() : Dialog(0, 0) {}
  void OnCreate() override;
};
