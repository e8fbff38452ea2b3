/*
 * Keeps a list box in step with the shared player list and turns commands into choosing, creating
 * or deleting a player. OnCreate binds the page's controls before Fill turns the players into
 * rows; each row carries its player's id, which the later steps read back. New and Delete only
 * open another dialog, and the outcome comes back through OnNotify, which refills the list or
 * removes the row.
 */
#include "game/select_player_dialog.h"

#include "engine/core/services.h"
#include "engine/data/layout_item.h"
#include "engine/ui/button.h"
#include "engine/ui/list_box.h"
#include "engine/ui/safe_format.h"
#include "game/confirm_dialog.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_messages.h"
#include "game/new_player_dialog.h"
#include "game/player_list.h"
#include "game/player_profile.h"

namespace {

// The kind of the confirmation layout of a deletion ("Data\ConfirmDlg3.xml").
constexpr int kDeleteConfirmKind = 3;

}  // namespace

SelectPlayerDialog::SelectPlayerDialog() : players_(&GetPlayerList()) {}

SelectPlayerDialog::~SelectPlayerDialog() = default;

void SelectPlayerDialog::OnCreate() {
  AddPage("Data\\SelectPlayerDlg.xml");
  list_ = page_->Require<ListBox>(ids::LISTBOX_USER, "LISTBOX_USER");
  noPlayerText_ = page_->RequireGroup(ids::GRP_NEWPLAYER_TEXT, "GRP_NEWPLAYER_TEXT");
  delete_ = page_->Require<Button>(ids::BTN_DELETE, "BTN_DELETE");
  deleteTitle_ = page_->RequireValueText(ids::USERLIST_DELETE_TITLE, "USERLIST_DELETE_TITLE");
  deleteFormat_ = page_->RequireValueText(ids::USERLIST_DELETE, "USERLIST_DELETE");
  // The code below uses the controls without null checks, so a page that fails the check must stop
  // here.
  if (!CheckPage()) return;
  list_->SetAcceptDoubleClick(true);
  Fill(false);
  ShowNoPlayerText(false);
  UpdateDeleteButton();
}

void SelectPlayerDialog::Fill(bool afterNewPlayer) {
  list_->Clear();
  for (int i = 0; i < players_->GetCount(); ++i) {
    const PlayerListEntry* entry = players_->GetEntry(i);
    list_->AddItem(entry->name.CStr(), entry->id, entry->character);
  }
  // With four rows after a new player, row 3 is selected.
  list_->SetSelection(afterNewPlayer ? list_->GetCount() - 1 : players_->IndexOfCurrent());
}

void SelectPlayerDialog::ShowNoPlayerText(bool show) {
  if (noPlayerText_->visible == show) return;
  noPlayerText_->visible = show;
  Layer::RequestRedraw();
}

void SelectPlayerDialog::UpdateDeleteButton() {
  // This depends on the rows alone, not on the selection, so AskDelete still checks the row
  // itself.
  delete_->SetActive(list_->GetCount() > 0);
}

bool SelectPlayerDialog::OnCommand(int id) {
  if (failed_) return false;
  switch (id) {
    case ids::BTN_NEW:
      PushDialog(new NewPlayerDialog(), true, true, true);
      return true;
    case ids::BTN_DELETE:
      AskDelete();
      return true;
    case ids::BTN_OK:
      Choose();
      return true;
    default:
      return false;
  }
}

bool SelectPlayerDialog::OnDoubleClickCommand(int id) {
  if (failed_ || id != ids::LISTBOX_USER) return false;
  Choose();
  return true;
}

void SelectPlayerDialog::Choose() {
  const int row = list_->GetSelection();
  // Without a valid row the dialog stays open and only the text about the missing player appears.
  if (players_->GetCount() == 0 || row < 0 || row >= list_->GetCount()) {
    ShowNoPlayerText(true);
    return;
  }
  const int id = list_->GetItemData(row);
  players_->currentId = id;
  GetCurrentProfile().Load(id, list_->GetItemText(row).CStr(), list_->GetItemIcon(row));
  players_->Save();
  // All that is needed from the list has been read before the dialog closes. The notification goes
  // to the dialog returned here, and is skipped when that is null.
  if (Dialog* top = CloseTopDialog(true, 1)) {
    top->OnNotify(kMessagePlayerChosen, 0, ids::BTN_OK, 0);
  }
}

void SelectPlayerDialog::AskDelete() {
  const int row = list_->GetSelection();
  if (row < 0 || row >= list_->GetCount()) return;
  auto* confirm = new ConfirmDialog(kDeleteConfirmKind);
  // The answer names the player that was asked about.
  confirm->SetUserValue(list_->GetItemData(row));
  PushDialog(confirm, true, true, true);
  confirm->SetTitle(deleteTitle_.CStr());
  confirm->SetMessage(SafeFormat(deleteFormat_.CStr(), list_->GetItemText(row)).CStr());
}

void SelectPlayerDialog::DeletePlayer() {
  const int row = list_->GetSelection();
  if (row < 0 || row >= list_->GetCount()) return;
  players_->DeletePlayer(list_->GetItemData(row), &GetCurrentProfile(), &GetHighScoreTable());
  // Only this row goes, without a refill; the delete button is brought up to date by OnNotify
  // after this call.
  list_->RemoveAt(row);
}

void SelectPlayerDialog::OnNotify(int sourceId, int code, int a, int b) {
  if (failed_) return;
  if (sourceId == kMessagePlayerMade && code == 0) {
    Fill(true);
    ShowNoPlayerText(false);
  } else if (sourceId == kMessageAnswered && a == ids::BTN_YES) {
    const int row = list_->GetSelection();
    // The selection may have moved since the question: if it asked about id 7 and the selected row
    // now holds id 9, nothing is deleted.
    if (row >= 0 && row < list_->GetCount() && list_->GetItemData(row) == b) DeletePlayer();
  }
  UpdateDeleteButton();
}
