/*
 * Shows a hint page and reports how it was left. With click-through on, the page is a
 * HintPopupPanel that passes clicks inside its rectangle to ForwardClick; otherwise it is a plain
 * Layer. Both OK and a passed click close the dialog before they notify the others, unless OK
 * leads on to the relaxed-mode offer.
 */
#include "game/hint_popup_dialog.h"

#include "engine/core/services.h"
#include "engine/ui/anim_keyframe.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/particle_engine.h"
#include "game/game_globals.h"
#include "game/game_ids.h"
#include "game/player_profile.h"
#include "game/relaxed_mode_dialog.h"

namespace {

// The pulse loops from key 1 on.
constexpr AnimKeyframe kPulseKeys[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 0},
    {0, 0, 1.5f, 1.5f, 0, 0, 0, 255, 1, 200},
    {0, 0, 0.9f, 0.9f, 0, 0, 0, 255, 1, 300},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 100},
};

}  // namespace

HintPopupPanel::HintPopupPanel(const char* layoutPath, HintPopupDialog* popup)
    : Layer(layoutPath), popup_(popup) {}

void HintPopupPanel::OnCreate() {
  SubscribeMouseButtons(true);
}

void HintPopupPanel::OnLoaded() {
  GetLayoutRect(&clickRect_, ids::RECT_HINT_CLICK);
  if (auto* glint = dynamic_cast<ParticleEngine*>(FindElement(ids::PARTICLE_COIN_GLINT))) {
    glint->SetPosition(clickRect_.left + 8, clickRect_.top + 7);
    glint->SetRunning(true, false);
  }
}

bool HintPopupPanel::OnLButtonDown(int keys, int x, int y) {
  if (x < clickRect_.left || x >= clickRect_.right || y < clickRect_.top ||
      y >= clickRect_.bottom) {
    return false;
  }
  // Adds the panel's own position: with the panel at 100, 50 a click at 20, 10 is passed on as
  // 120, 60.
  popup_->ForwardClick(x_ + x, y_ + y);
  return true;
}

HintPopupDialog::HintPopupDialog(const char* layoutPath, Layer* notifyTarget, bool clickThrough)
    : Dialog(0, 0),
      layoutPath_(layoutPath),
      notifyTarget_(notifyTarget),
      clickThrough_(clickThrough) {}

void HintPopupDialog::OnCreate() {
  if (clickThrough_)
    page_ = new HintPopupPanel(layoutPath_.CStr(), this);
  else
    page_ = new Layer(layoutPath_.CStr());
  AddLayer(page_, 0, 0);
  // Silence comes first, or it would cut off the pop-up's own sound.
  StopAllSoundsExcept(-1);
  PlaySoundEffect(ids::IDR_OGG_HINT_POPUP, false);
}

void HintPopupDialog::StartHintPulse() {
  // page_ is set in OnCreate, so a call before that starts nothing.
  auto* pulse = page_ ? dynamic_cast<AnimationEffect*>(page_->FindElement(ids::ANI_HINT)) : nullptr;
  if (pulse == nullptr) return;
  pulse->SetLoop(true);
  pulse->SetKeyframes(kPulseKeys, 4, true);
  pulse->Start();
}

void HintPopupDialog::ForwardClick(int x, int y) {
  // Copied first, so that no member is read once the dialog is closed.
  Layer* target = notifyTarget_;
  if (Dialog* top = CloseTopDialog(true, 1)) top->OnNotify(kMessageClosed, 0, kMessageClosed, 0);
  // A click at 300, 200 travels as 300 + 65536 * 200 = 13107500.
  if (target) target->OnNotify(kMessageClosed, 0, kMessageClosed, x + 65536 * y);
}

bool HintPopupDialog::OnCommand(int id) {
  if (id != ids::BTN_OK) return false;
  if (offerRelaxed_ && !GetCurrentProfile().relaxed) {
    // The offer takes this dialog's place, and no kMessageClosed is sent from here.
    ReplaceTopDialog(new RelaxedModeDialog(), true, true);
    return true;
  }
  Layer* target = notifyTarget_;
  if (Dialog* top = CloseTopDialog(true, 1)) top->OnNotify(kMessageClosed, 0, ids::BTN_OK, 0);
  if (target) target->OnNotify(kMessageClosed, 0, ids::BTN_OK, 0);
  return true;
}
