/*
 * Builds its page from a given layout path or one numbered by kind, notes required items the
 * layout lacks, then closes itself on an answer and reports it to the dialog returned by the
 * close.
 */
#include "game/confirm_dialog.h"

#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "game/game_ids.h"
#include "game/game_messages.h"

ConfirmDialog::ConfirmDialog(int kind) : kind_(kind) {}

ConfirmDialog::ConfirmDialog(const char* layoutPath) : NotifyDlg(layoutPath, 0) {}

String ConfirmDialog::PagePath() const {
  if (!layoutPath_.IsEmpty()) return layoutPath_;
  String path;
  path.Format("Data\\ConfirmDlg%d.xml", kind_);
  return path;
}

void ConfirmDialog::OnCreate() {
  AddPage(PagePath().CStr());
  page_->Require<Button>(ids::BTN_YES, "BTN_YES");
  page_->Require<Button>(ids::BTN_NO, "BTN_NO");
  page_->RequireText(ids::TEXT_TITLE, "TEXT_TITLE");
  page_->RequireText(ids::TEXT_MESSAGE, "TEXT_MESSAGE");
  ApplyTexts();
  CheckPage();
}

bool ConfirmDialog::OnCommand(int id) {
  if (failed_ || (id != ids::BTN_YES && id != ids::BTN_NO)) return false;
  // Copied before the close, so that no member is read once this dialog has left the stack.
  const int value = userValue_;
  if (Dialog* top = CloseTopDialog(true, 1)) top->OnNotify(kMessageAnswered, 0, id, value);
  return true;
}
