#include "game/page_dialog.h"

DialogPage* PageDialog::AddPage(const char* layoutPath) {
  page_ = new DialogPage(layoutPath);
  AddLayer(page_, 0, 0);
  return page_;
}

bool PageDialog::CheckPage() {
  if (page_ && page_->IsComplete()) return true;
  failed_ = true;
  if (page_ && engine_ && !engine_->GetDialogStack().empty()) page_->RequestClose();
  return false;
}
