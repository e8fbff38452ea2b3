#include "game/game_paused_dialog.h"

#include "engine/core/services.h"

void ModalBackdrop::OnCreate() {
  SubscribeMouseButtons(true);
}

void ModalBackdrop::Draw() {
  // Nothing shows; the whole screen becomes the click area.
  AddDrawnRect(Rect{0, 0, 800, 600});
}

bool ModalBackdrop::OnLButtonDown(int keys, int x, int y) {
  CloseTopDialog(true, 1);
  return true;
}

void GamePausedDialog::OnCreate() {
  AddLayer(new Layer("Data\\GamePaused.xml"), 0, 0);
  AddLayer(new ModalBackdrop(), 0, 0);
}
