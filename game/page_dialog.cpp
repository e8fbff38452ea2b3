/*
 * Builds the dialog's single page and closes the dialog again when that page turned out to lack
 * something it needs.
 */
#include "game/page_dialog.h"

#include "engine/core/engine.h"

DialogPage* PageDialog::AddPage(const char* layoutPath) {
  page_ = new DialogPage(layoutPath);
  AddLayer(page_, 0, 0);
  return page_;
}

bool PageDialog::CheckPage() {
  if (page_ && page_->IsComplete()) return true;
  failed_ = true;
  Engine* engine = GetEngine();
  if (page_ && engine && !engine->GetDialogStack().empty()) page_->RequestClose();
  return false;
}
