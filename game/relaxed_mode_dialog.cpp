/*
 * Builds a page with one check box and an OK button, and on OK passes the box's state to the
 * profile and the dialog underneath.
 */
#include "game/relaxed_mode_dialog.h"

#include "engine/core/services.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_messages.h"
#include "game/player_profile.h"

RelaxedModeDialog::RelaxedModeDialog() = default;

RelaxedModeDialog::~RelaxedModeDialog() = default;

void RelaxedModeDialog::OnCreate() {
  AddPage("Data\\GameRelaxedMode.xml");
  relaxed_ = page_->Require<CheckBox>(ids::CHECKBOX_RELAXEDMODE, "CHECKBOX_RELAXEDMODE");
  page_->Require<Button>(ids::BTN_OK, "BTN_OK");
  CheckPage();
}

bool RelaxedModeDialog::OnCommand(int id) {
  // On a failed page relaxed_ may be missing, so the code below must not run.
  if (failed_ || id != ids::BTN_OK) return false;
  const bool on = relaxed_->IsChecked();
  if (on) GetCurrentProfile().relaxed = true;
  if (Dialog* top = CloseTopDialog(true, 1)) top->OnNotify(kMessageRelaxedSwitched, 0, on, 0);
  return true;
}
