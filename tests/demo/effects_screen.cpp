// The effects screen: the animation effects, particle engines and sprite animations made by the
// layout Data\Demo\Effects.xml, set going with keyframe tables of this file; a countdown shown by
// one of the effects; the notifications of the number effect and of the countdown on the status
// line.
#include "engine/base/string.h"
#include "engine/data/id_registry.h"
#include "engine/ui/anim_keyframe.h"
#include "engine/ui/animation_effect.h"
#include "engine/ui/countdown_timer.h"
#include "engine/ui/layer.h"
#include "engine/ui/layer_element.h"
#include "engine/ui/particle_engine.h"
#include "tests/demo/demo_dialog.h"
#include "tests/demo/demo_screens.h"

namespace {

constexpr int kCountdownSeconds = 20;
constexpr int kWarnFromSeconds = 10;
constexpr int kScoreStep = 250;

//                                  x     y   scaleX scaleY rot  skewX skewY alpha vis  ms
// The medal: across, up and turning, skewed, small and faded below, and back.
const AnimKeyframe kMedalPath[] = {
    {-130, 10, 1.0f, 1.0f, 0, 0, 0, 255, 1, 300},  {0, -40, 1.4f, 1.4f, 180, 0, 0, 255, 1, 900},
    {130, 10, 1.0f, 1.0f, 360, 0, 0, 255, 1, 900}, {130, 10, 1.0f, 1.0f, 360, 30, 0, 255, 1, 350},
    {0, 50, 0.6f, 0.6f, 180, 0, 0, 90, 1, 900},    {-130, 10, 1.0f, 1.0f, 0, 0, 0, 255, 1, 900},
};

// The text: fades in, leans one way and the other, grows and fades out, then rests hidden.
const AnimKeyframe kTextLean[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 0, 1, 200},     {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 500},
    {0, 0, 1.0f, 1.0f, 0, -25, 0, 255, 1, 600}, {0, 0, 1.0f, 1.0f, 0, 25, 0, 255, 1, 1000},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 600},   {0, 0, 1.4f, 1.4f, 0, 0, 0, 0, 1, 700},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 0, 0, 400},
};

// The number: pops up from small, holds, rises and fades.
const AnimKeyframe kNumberPop[] = {
    {0, 0, 0.2f, 0.2f, 0, 0, 0, 0, 1, 150},   {0, 0, 1.5f, 1.5f, 0, 0, 0, 255, 1, 300},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 200}, {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 1200},
    {0, -30, 1.0f, 1.0f, 0, 0, 0, 0, 1, 600},
};

// The countdown stands still, and pulses once a second while it warns.
const AnimKeyframe kCountdownRest[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 0},
};
const AnimKeyframe kCountdownPulse[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 0},
    {0, 0, 1.5f, 1.5f, 0, 0, 0, 255, 1, 150},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 350},
};

template <size_t N>
constexpr int Count(const AnimKeyframe (&)[N]) {
  return static_cast<int>(N);
}

int Id(const char* name) {
  return IdRegistry::Lookup(name);
}

// Runs again whenever it runs out.
class RepeatingCountdown : public CountdownTimer {
 public:
  bool OnExpired() override { return true; }
};

class EffectsPanel : public Layer {
 public:
  explicit EffectsPanel(DemoDialog* page) : Layer("Data\\Demo\\Effects.xml"), page_(page) {}

  void OnLoaded() override {
    if (AnimationEffect* medal = Start("ANIEFFECT_DEMO_MEDAL", kMedalPath, Count(kMedalPath))) {
      if (auto* trail = dynamic_cast<ParticleEngine*>(FindElement(Id("PARTICLES_DEMO_TRAIL"))))
        medal->AttachParticleEngine(trail, 0, 0);
    }
    Start("ANIEFFECT_DEMO_TEXT", kTextLean, Count(kTextLean));
    if ((number_ = Start("ANIEFFECT_DEMO_NUMBER", kNumberPop, Count(kNumberPop))))
      number_->SetNotify(false, true);
    for (const char* name :
         {"PARTICLES_DEMO_TRAIL", "PARTICLES_DEMO_FOUNTAIN", "PARTICLES_DEMO_RING"}) {
      if (auto* engine = dynamic_cast<ParticleEngine*>(FindElement(Id(name))))
        engine->SetRunning(true, false);
    }
    clock_ = Start("ANIEFFECT_DEMO_COUNTDOWN", kCountdownRest, Count(kCountdownRest));
    if (clock_) {
      clock_->SetLoop(false);  // one pulse for each warning
      auto* countdown = new RepeatingCountdown;
      countdown->SetId(Id("COUNTDOWN_DEMO"));
      countdown->SetNotify(false, true);
      clock_->SetCountdown(countdown);
      countdown->Start(kCountdownSeconds, kWarnFromSeconds, 1, true);
    }
  }

  void OnNotify(int sourceId, int code, int a, int b) override {
    String status;
    if (number_ && sourceId == number_->GetId() && code == kNotifyKeyframe) {
      if (!b) return;  // only the last keyframe counts the score up
      number_->SetNumber(number_->GetNumber() + kScoreStep);
      status.Format("number effect: last keyframe reached (notification %d), score now %d", code,
                    number_->GetNumber());
    } else if (sourceId == Id("COUNTDOWN_DEMO") && code == kNotifyCountdownWarning) {
      if (clock_) {
        clock_->SetNumberFont(page_->GetFont(DemoFont::kAlert));
        clock_->SetKeyframes(kCountdownPulse, Count(kCountdownPulse), true);
        clock_->Start();
      }
      status.Format("countdown: warning (notification %d), %d ms left", code, a);
    } else if (sourceId == Id("COUNTDOWN_DEMO") && code == kNotifyCountdownExpired) {
      if (clock_) {
        clock_->SetNumberFont(page_->GetFont(DemoFont::kNumber));
        clock_->SetKeyframes(kCountdownRest, Count(kCountdownRest), true);
        clock_->Start();
      }
      status.Format("countdown: expired (notification %d), started again", code);
    } else {
      return;
    }
    page_->SetStatus(status.CStr());
  }

 private:
  AnimationEffect* Start(const char* name, const AnimKeyframe* table, int count) {
    auto* effect = dynamic_cast<AnimationEffect*>(FindElement(Id(name)));
    if (!effect) return nullptr;
    effect->SetKeyframes(table, count, true);
    effect->SetLoop(true);
    effect->Start();
    return effect;
  }

  DemoDialog* page_;
  AnimationEffect* number_ = nullptr;
  AnimationEffect* clock_ = nullptr;
};

}  // namespace

void BuildEffectsScreen(DemoDialog* dialog) {
  dialog->AddLayer(new EffectsPanel(dialog), 0, 0);
}
