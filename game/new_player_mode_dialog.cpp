/*
 * Turns the name received from the previous page and the selected radio button into a player. OK
 * and a double click both end in CreatePlayer, which adds the player to the list and then closes
 * the dialog.
 */
#include "game/new_player_mode_dialog.h"

#include "engine/core/services.h"
#include "engine/ui/radio_button_group.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_messages.h"
#include "game/new_player_dialog.h"
#include "game/player_list.h"
#include "game/player_profile.h"

NewPlayerModeDialog::NewPlayerModeDialog(const char* name) : name_(name ? name : "") {}

NewPlayerModeDialog::~NewPlayerModeDialog() = default;

void NewPlayerModeDialog::OnCreate() {
  AddPage("Data\\NewPlayerDlg2.xml");
  family_ = page_->RequireRadioGroup(ids::RADIO_BUTTON_FAMILY, "RADIO_BUTTON_FAMILY");
  CentreOkWithoutCancel(page_);
  if (!CheckPage()) return;
  family_->SelectIndex(0, true);
  family_->SetAcceptDoubleClick(true);
}

bool NewPlayerModeDialog::OnCommand(int id) {
  if (failed_) return false;
  if (id == ids::BTN_OK) {
    CreatePlayer();
    return true;
  }
  if (id == ids::BTN_CANCEL) {
    CloseTopDialog(true, 1);
    return true;
  }
  return false;
}

bool NewPlayerModeDialog::OnDoubleClickCommand(int id) {
  // The id is not looked at: CreatePlayer reads the selection from the group instead.
  if (failed_) return false;
  CreatePlayer();
  return true;
}

void NewPlayerModeDialog::CreatePlayer() {
  int character = family_->GetSelectedIndex();
  // An index that is no valid character falls back to the first one.
  if (!IsValidCharacter(character)) character = 0;
  GetPlayerList().CreatePlayer(name_.CStr(), character, &GetCurrentProfile(), &GetHighScoreTable());
  // Closing comes last because name_ and family_ belong to this dialog. Nobody is told when no
  // dialog is returned.
  if (Dialog* top = CloseTopDialog(true, 1)) top->OnNotify(kMessagePlayerMade, 0, 0, 0);
}
