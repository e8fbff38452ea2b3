// The effects screen on a started engine: the layout's effects, particle engines and sprites run
// on the manual clock, and the countdown's warning and expiry reach the status line.
#include <string>

#include "engine/ui/animation_effect.h"
#include "engine/ui/countdown_timer.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/particle_engine.h"
#include "engine/ui/sprite_animation.h"
#include "tests/demo/demo_screen_fixture.h"

namespace {

class DemoEffectsTest : public DemoScreenTest {
 protected:
  void SetUp() override {
    DemoScreenTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so it is checked here
    // before a screen is opened.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Open("effects"));
  }
  // Null also when the element has another type, so callers assert before use. Panel() is not
  // checked here because SetUp has already asserted that Open found one.
  template <typename T>
  T* Element(const char* name) const {
    return dynamic_cast<T*>(Panel()->FindElement(Id(name)));
  }
};

TEST_F(DemoEffectsTest, EffectsParticlesAndSpritesRun) {
  for (const char* name :
       {"ANIEFFECT_DEMO_MEDAL", "ANIEFFECT_DEMO_TEXT", "ANIEFFECT_DEMO_NUMBER"}) {
    auto* effect = Element<AnimationEffect>(name);
    ASSERT_NE(effect, nullptr) << name;
    EXPECT_TRUE(effect->IsPlaying()) << name;
  }
  auto* coin = Element<SpriteAnimation>("IMG_DEMO_COIN");
  auto* bird = Element<SpriteAnimation>("IMG_DEMO_BIRD");
  ASSERT_NE(coin, nullptr);
  ASSERT_NE(bird, nullptr);
  const float birdX = bird->GetX();
  const uint32_t medalCentre = Rgb(78, 170);  // where the medal starts

  // Run steps by 16 ms, so this draws 63 frames and moves the clock by 1008 ms.
  Run(1000);
  for (const char* name :
       {"PARTICLES_DEMO_TRAIL", "PARTICLES_DEMO_FOUNTAIN", "PARTICLES_DEMO_RING"}) {
    auto* engine = Element<ParticleEngine>(name);
    ASSERT_NE(engine, nullptr) << name;
    ASSERT_NE(engine->GetEmitter(0), nullptr) << name;
    EXPECT_GT(engine->GetEmitter(0)->GetLiveCount(), 10) << name;
  }
  EXPECT_NE(coin->GetTile(), 0);
  EXPECT_NE(bird->GetX(), birdX);
  EXPECT_NE(Rgb(78, 170), medalCentre);  // the medal went on its way
  // The trail rides with the medal.
  IntPoint trail;
  Element<ParticleEngine>("PARTICLES_DEMO_TRAIL")->GetPosition(&trail);
  // 208 - 130 is 78, the same x at which the medal's starting pixel was sampled.
  EXPECT_NE(trail.x, 208 - 130);
}

TEST_F(DemoEffectsTest, TheCountdownWarnsAndStartsAgainWhenItRunsOut) {
  auto* clock = Element<AnimationEffect>("ANIEFFECT_DEMO_COUNTDOWN");
  ASSERT_NE(clock, nullptr);
  CountdownTimer* countdown = clock->GetCountdown();
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(std::string(clock->GetText().CStr()), "0:20");

  // The 700 ms become 44 steps, 704 ms, which takes the countdown from 10500 to below ten seconds.
  // The rfind at position 0 tests just the start of the status.
  countdown->SetRemainingMs(10500);
  Run(700);
  EXPECT_EQ(Status().rfind("countdown: warning (notification 9)", 0), 0u) << Status();

  // 32 steps make 512 ms: the 300 run out and about 212 ms of the new 20-second round pass,
  // leaving roughly 19788.
  countdown->SetRemainingMs(300);
  Run(500);
  EXPECT_EQ(Status(), "countdown: expired (notification 6), started again");
  EXPECT_GT(countdown->GetRemainingMs(), 19000);
}

}  // namespace
