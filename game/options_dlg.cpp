/*
 * Edits sound, display and play settings with two different timings. Slider changes reach the
 * volume at once, through OnNotify. The display check boxes only change the page until OK, when
 * Apply compares them with the current display state and makes at most one display switch. The
 * relaxed box does both: the owner hears of each click, but the profile is written on OK.
 */
#include "game/options_dlg.h"

#include "engine/core/app_settings.h"
#include "engine/core/services.h"
#include "engine/ui/check_box.h"
#include "engine/ui/slider.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/game_messages.h"
#include "game/notify_dlg.h"
#include "game/player_profile.h"
#include "graphics/display_check.h"
#include "graphics/display_state.h"

namespace {

constexpr int kSliderValueChanged = 2;

}  // namespace

OptionsDlg::OptionsDlg(Dialog* owner) : owner_(owner) {}

OptionsDlg::~OptionsDlg() = default;

// A missing box counts as unticked.
bool OptionsDlg::Checked(const CheckBox* box) const {
  return box != nullptr && box->IsChecked();
}

void OptionsDlg::OnCreate() {
  AddPage("Data\\OptionsDlg.xml");
  layer_ = page_->GetContent();
  music_ = page_->Require<Slider>(ids::SLIDER_MUSIC, "SLIDER_MUSIC");
  sound_ = page_->Require<Slider>(ids::SLIDER_SOUND, "SLIDER_SOUND");
  fullScreen_ = page_->Require<CheckBox>(ids::CHECKBOX_FULLSCREEN, "CHECKBOX_FULLSCREEN");
  wideScreen_ = page_->Require<CheckBox>(ids::CHECKBOX_WIDESCREEN, "CHECKBOX_WIDESCREEN");
  acceleration_ = page_->Require<CheckBox>(ids::CHECKBOX_3DACCELERATION, "CHECKBOX_3DACCELERATION");
  relaxed_ = page_->Require<CheckBox>(ids::CHECKBOX_RELAXEDMODE, "CHECKBOX_RELAXEDMODE");
  if (!CheckPage()) return;

  const AppSettings& settings = GetAppSettings();
  const DisplayState& display = GetDisplayState();
  music_->SetNotifyTargets(true, false);
  sound_->SetNotifyTargets(true, false);
  music_->SetValue(settings.musicVolume);
  sound_->SetValue(settings.soundsVolume);
  fullScreen_->SetChecked(display.fullScreen);
  wideScreen_->SetChecked(display.wideScreenSetting);
  acceleration_->SetChecked(display.use3D);
  relaxed_->SetChecked(GetCurrentProfile().relaxed);
  // On opening, the wide screen choice depends on the display as it is now; after a click,
  // UpdateWideScreenVisibility goes by the ticks instead.
  wideScreen_->SetVisible(display.fullScreen && display.displayIsWide && display.use3D);
}

void OptionsDlg::OnNotify(int sourceId, int code, int a, int b) {
  // For this code, a carries the slider's new value.
  if (failed_ || code != kSliderValueChanged) return;
  if (sourceId == ids::SLIDER_SOUND)
    SetSoundVolume(a);
  else if (sourceId == ids::SLIDER_MUSIC)
    SetMusicVolume(a);
}

// Uses the ticks, not the active mode, so the box appears or vanishes before anything has been
// applied.
void OptionsDlg::UpdateWideScreenVisibility() {
  wideScreen_->SetVisible(GetDisplayState().displayIsWide && Checked(fullScreen_) &&
                          Checked(acceleration_));
}

void OptionsDlg::ShowMessage(int titleId, const char* titleName, int messageId,
                             const char* messageName) {
  // The texts are values in this page's layout, so the message itself needs no layout of its own.
  auto* message = new NotifyDlg();
  message->SetTitle(page_->RequireValueText(titleId, titleName).CStr());
  message->SetMessage(page_->RequireValueText(messageId, messageName).CStr());
  PushDialog(message, true, true, true);
}

void OptionsDlg::OnAccelerationClicked() {
  // Without 3D support the tick is taken back and the error shown. With support, a warning appears
  // only when the box has just been ticked and the display check left an initialisation warning.
  if (!Is3DCapable()) {
    acceleration_->SetChecked(false);
    ShowMessage(ids::OPTIONS_3DACCEL_ERROR_TITLE, "OPTIONS_3DACCEL_ERROR_TITLE",
                ids::OPTIONS_3DACCEL_ERROR, "OPTIONS_3DACCEL_ERROR");
  } else if (Checked(acceleration_) && !GetDisplayCheckSettings().initWarning.empty()) {
    ShowMessage(ids::OPTIONS_3DACCEL_WARNING_TITLE, "OPTIONS_3DACCEL_WARNING_TITLE",
                ids::OPTIONS_3DACCEL_WARNING, "OPTIONS_3DACCEL_WARNING");
  }
  // Must follow the block above, which may have cleared the tick this depends on.
  UpdateWideScreenVisibility();
}

void OptionsDlg::Apply() {
  DisplayState& display = GetDisplayState();
  // A hidden wide screen box is not an answer from the player, so the stored setting is then left
  // alone.
  const bool wideShown = wideScreen_->IsVisible();
  // The order of the branches matters: if full screen and acceleration both changed, only this one
  // runs, and it carries the other choices along. The later branches handle a change that leaves
  // full screen as it was.
  if (Checked(fullScreen_) != display.fullScreen) {
    // One display re-initialisation covers all three choices.
    if (wideShown) display.wideScreenSetting = Checked(wideScreen_);
    // Stored before SetFullScreen, so that the switch finds the new values in place.
    display.hardwareAcceleration = Checked(acceleration_);
    SetFullScreen(Checked(fullScreen_), true);
  } else if (Checked(acceleration_) != display.use3D) {
    if (wideShown) display.wideScreenSetting = Checked(wideScreen_);
    SetHardwareAcceleration(Checked(acceleration_));
  } else if (wideShown && Checked(wideScreen_) != display.wideScreenSetting) {
    SetWideScreen(Checked(wideScreen_));
  }
  // Outside the chain, so it is saved even when the display stays the same.
  GetCurrentProfile().relaxed = Checked(relaxed_);
}

bool OptionsDlg::OnCommand(int id) {
  if (failed_) return false;
  switch (id) {
    case ids::CHECKBOX_FULLSCREEN:
      UpdateWideScreenVisibility();
      return true;
    case ids::CHECKBOX_3DACCELERATION:
      OnAccelerationClicked();
      return true;
    case ids::CHECKBOX_RELAXEDMODE:
      // Sends 1 for ticked and 0 for unticked.
      if (owner_) owner_->OnNotify(kMessageRelaxedSwitched, 0, Checked(relaxed_) ? 1 : 0, 0);
      return true;
    case ids::BTN_OK:
      // Apply reads the boxes, so it has to run before the dialog closes.
      Apply();
      CloseTopDialog(true, 1);
      return true;
    default:
      return false;
  }
}
