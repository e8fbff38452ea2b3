/*
 * Stacks a back layer with particles under an animated top layer, and starts the top layer's
 * effects once the transition is over. The yes command fades the music and opens the main menu.
 */
#include "game/win_dialog.h"

#include "engine/core/services.h"
#include "engine/ui/layer.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/particle_engine.h"
#include "game/game_ids.h"
#include "game/main_menu.h"
#include "game/win_top_layer.h"

WinDialog::WinDialog() : Dialog(0, 0) {}

WinDialog::~WinDialog() = default;

void WinDialog::OnCreate() {
  back_ = new Layer("Data\\Win.xml");
  AddLayer(back_, 0, 0);
  top_ = new WinTopLayer();
  AddLayer(top_, 0, 0);
  auto* particles = dynamic_cast<ParticleEngine*>(back_->FindElement(ids::PARTICLE_MAP_QUESTION));
  if (particles) {
    if (ParticleEmitter* first = particles->GetEmitter(0)) first->SetStartDelay(kParticleDelayMs);
    particles->SetRunning(true, false);
  }
}

void WinDialog::OnTransitionDone() {
  if (top_) top_->StartEffects();
}

bool WinDialog::OnCommand(int id) {
  // Every command ends here, so none reaches the layers below.
  if (id == ids::BTN_YES && !leaving_) {
    // Set before switching, so a second press cannot start another fade or create a second menu.
    leaving_ = true;
    FadeMusic(0, kMusicFadeMs);
    SwitchToDialog(new MainMenu());
  }
  return true;
}
