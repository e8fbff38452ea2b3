/*
 * Takes a typed name and hands it to the character page, which replaces this dialog instead of
 * stacking on it. OnCreate finds the warning group and the entry field, then hides the warning
 * once CheckPage has passed. Submit, reached from OK and from Enter, raises the warning for an
 * empty name, and the next change of the text clears it. While failed_ is set the handlers do
 * nothing.
 */
#include "game/new_player_dialog.h"

#include "engine/core/services.h"
#include "engine/data/layout_item.h"
#include "engine/ui/button.h"
#include "engine/ui/text_entry.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/new_player_mode_dialog.h"
#include "game/player_list.h"

namespace {

constexpr int kTextChanged = 1;

}  // namespace

// NewPlayerModeDialog uses this for its page too. Both callers run it before CheckPage, so it must
// cope with a missing button itself.
void CentreOkWithoutCancel(DialogPage* page) {
  auto* ok = page->Require<Button>(ids::BTN_OK, "BTN_OK");
  auto* cancel = page->Require<Button>(ids::BTN_CANCEL, "BTN_CANCEL");
  if (!ok || !cancel || GetPlayerList().GetCount() != 0) return;
  IntPoint okAt;
  IntPoint cancelAt;
  ok->GetPosition(&okAt);
  cancel->GetPosition(&cancelAt);
  cancel->SetVisible(false);
  // With OK at x 100 and Cancel at x 300, OK lands at 200; its y stays.
  ok->SetPosition(okAt.x + (cancelAt.x - okAt.x) / 2, okAt.y);
}

NewPlayerDialog::NewPlayerDialog() = default;

NewPlayerDialog::~NewPlayerDialog() = default;

void NewPlayerDialog::OnCreate() {
  AddPage("Data\\NewPlayerDlg.xml");
  warning_ = page_->RequireGroup(ids::GRP_NEWPLAYER_TEXT, "GRP_NEWPLAYER_TEXT");
  name_ = page_->Require<TextEntry>(ids::NEW_PLAYER_NAME, "NEW_PLAYER_NAME");
  CentreOkWithoutCancel(page_);
  if (!CheckPage()) return;
  ShowWarning(false);
  name_->SetNotifyTargets(true, false);
}

void NewPlayerDialog::ShowWarning(bool show) {
  // Typing calls this on each text change, so an unchanged state asks for no redraw.
  if (warning_->visible == show) return;
  warning_->visible = show;
  Layer::RequestRedraw();
}

void NewPlayerDialog::OnNotify(int sourceId, int code, int a, int b) {
  if (!failed_ && sourceId == ids::NEW_PLAYER_NAME && code == kTextChanged) ShowWarning(false);
}

bool NewPlayerDialog::OnCommand(int id) {
  if (failed_) return false;
  switch (id) {
    case ids::NEW_PLAYER_NAME:
      ShowWarning(false);
      return true;
    case ids::BTN_OK:
      Submit();
      return true;
    case ids::BTN_CANCEL:
      CloseTopDialog(true, 1);
      return true;
    default:
      return false;
  }
}

void NewPlayerDialog::OnEnterKey() {
  if (!failed_) Submit();
}

void NewPlayerDialog::Submit() {
  String name;
  name_->GetText(&name);
  if (name.IsEmpty()) {
    ShowWarning(true);
    return;
  }
  ReplaceTopDialog(new NewPlayerModeDialog(name.CStr()), true, true);
}
