// Keyframe animation: interpolation, keyframe notifications, loops, pauses, speed, alignment
// and the things an effect carries (a particle engine, a countdown).
#include "engine/ui/animation_effect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/countdown_timer.h"
#include "engine/ui/font.h"
#include "engine/ui/particle_engine.h"
#include "tests/ui/animation_test_host.h"
#include "tests/ui/font_test_support.h"

namespace {

using namespace element_test;

// x, y, scale x, scale y, rotation, skew x, skew y, alpha, visible, duration.
const AnimKeyframe kFadeIn[] = {
    {0, 0, 1, 1, 0, 0, 0, 0, 1, 0},
    {0, 0, 1, 1, 0, 0, 0, 255, 1, 500},
};

// Each entry lasts 100 ms: a hold at (0, 0) until 100, x moving to 100 by 200, then y moving to
// 100 by 300. As one axis moves at a time, a mapped point tells which segment is running.
const AnimKeyframe kThreeSteps[] = {
    {0, 0, 1, 1, 0, 0, 0, 255, 1, 100},
    {100, 0, 1, 1, 0, 0, 0, 255, 1, 100},
    {100, 100, 1, 1, 0, 0, 0, 255, 1, 100},
};

// Judges a matrix by where it sends a point. Mapping (0, 0) gives the translation alone; turning
// and skewing need a point away from the origin.
PointF Map(const Transform2D& m, float x, float y) {
  PointF out;
  m.TransformPoint(&out, PointF{x, y});
  return out;
}

class AnimationEffectTest : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    effect_ = Add(new AnimationEffect);
  }
  // An image of w by h pixels, its size taken from the source rectangle.
  void GiveImage(int w, int h) {
    Rect src{0, 0, w, h};
    effect_->SetImage(500, &src);
  }
  AnimationEffect* effect_ = nullptr;
};

TEST_F(AnimationEffectTest, FadesAndNotifiesEachKeyframeOnceDrawn) {
  for (bool drawnFirst : {true, false}) {
    layer_.notes.clear();
    // Both passes use the same effect, and the first one has drawn it. SetKeyframes must forget
    // that draw, or the second pass would record notes too.
    effect_->SetKeyframes(kFadeIn, 2, true);
    if (drawnFirst) effect_->DrawNow();
    SetTime(1000);
    effect_->Start();
    if (drawnFirst) {
      // Keyframe 0 is reported by Start itself, before any Update. The last two fields are the
      // keyframe index and whether it is the last one, so the end of the fade gives 1, 1.
      ASSERT_EQ(layer_.notes.size(), 1u);
      EXPECT_EQ(layer_.notes[0], (ElementNote{7, kNotifyKeyframe, 0, 0}));
    }
    UpdateAt(effect_, 1000);
    EXPECT_EQ(effect_->GetCurrentAlpha(), 0);
    UpdateAt(effect_, 1250);
    EXPECT_EQ(effect_->GetCurrentAlpha(), 128);  // 127.5 rounds up
    EXPECT_TRUE(effect_->IsPlaying());
    UpdateAt(effect_, 1500);
    EXPECT_EQ(effect_->GetCurrentAlpha(), 255);
    EXPECT_FALSE(effect_->IsPlaying());
    EXPECT_TRUE(effect_->IsStarted());
    if (drawnFirst) {
      ASSERT_EQ(layer_.notes.size(), 2u);
      EXPECT_EQ(layer_.notes[1], (ElementNote{7, kNotifyKeyframe, 1, 1}));
    } else {
      EXPECT_TRUE(layer_.notes.empty());
    }
  }
}

TEST_F(AnimationEffectTest, KeyframeHandlerMayReplaceTheTable) {
  // A derived effect hears every keyframe; one that drops its table from the handler stops
  // there safely.
  class Dropping : public AnimationEffect {
   public:
    void OnKeyframe(int index, bool isLast) override {
      reached.push_back(index);
      // This call comes from inside Update, while the effect is stepping through the same table.
      // Once the handler returns, the effect must not go on with the old keyframes or their count.
      if (index == 1) SetKeyframes(nullptr, 0, false);
    }
    std::vector<int> reached;
  };
  auto* effect = Add(new Dropping, 9);
  effect->SetKeyframes(kThreeSteps, 3, true);
  effect->DrawNow();
  SetTime(0);
  effect->Start();
  for (int t = 0; t <= 400; t += 50) UpdateAt(effect, t);
  EXPECT_EQ(effect->reached, (std::vector<int>{0, 1}));
  // The override does not call the base OnKeyframe, yet the layer hears both keyframes, so its
  // notes do not depend on the handler.
  EXPECT_EQ(layer_.Notes(kNotifyKeyframe).size(), 2u);
  EXPECT_FALSE(effect->IsPlaying());
  effect->DrawNow();
}

TEST_F(AnimationEffectTest, OvershootCarriesIntoTheNextSegmentOneKeyframeAtATime) {
  effect_->SetKeyframes(kThreeSteps, 3, true);
  effect_->DrawNow();
  SetTime(0);
  effect_->Start();
  UpdateAt(effect_, 0);
  UpdateAt(effect_, 300);  // 300 ms into a 100 ms hold: only keyframe 0 is passed
  EXPECT_EQ(effect_->GetCurrentKeyframe(), 1);
  // The segment towards keyframe 1 began at 100, so at 300 it is complete.
  EXPECT_NEAR(Map(effect_->GetMatrix(), 0, 0).x, 100, 0.01);
  // This update passes keyframe 1, which was due at 200. The segment towards keyframe 2 therefore
  // counts from 200 to 300 and is complete at 301, only 1 ms after the previous update.
  UpdateAt(effect_, 301);
  EXPECT_EQ(effect_->GetCurrentKeyframe(), 2);
  EXPECT_NEAR(Map(effect_->GetMatrix(), 0, 0).y, 100, 0.01);
}

TEST_F(AnimationEffectTest, LoopRunsFromKeyframeZeroTowardsKeyframeOne) {
  effect_->SetKeyframes(kThreeSteps, 3, true);
  effect_->SetLoop(true);
  SetTime(0);
  effect_->Start();
  UpdateAt(effect_, 0);
  // One update passes at most one keyframe, so small steps keep the effect on schedule. At 300 the
  // current keyframe is 3, one past the last index.
  for (int t = 10; t <= 300; t += 10) UpdateAt(effect_, t);
  EXPECT_EQ(effect_->GetCurrentKeyframe(), 3);
  UpdateAt(effect_, 350);  // halfway from keyframe 0 (0, 0) to keyframe 1 (100, 0)
  PointF at = Map(effect_->GetMatrix(), 0, 0);
  EXPECT_NEAR(at.x, 50, 0.01);
  // y is 0 because the new round starts from keyframe 0, not from keyframe 2, where y was 100. The
  // 100 ms hold of keyframe 0 is left out, or x would still be 0 at 350.
  EXPECT_NEAR(at.y, 0, 0.01);
  EXPECT_TRUE(effect_->IsPlaying());
}

TEST_F(AnimationEffectTest, PausingResumesAtTheSamePoint) {
  effect_->SetKeyframes(kThreeSteps, 3, true);
  SetTime(0);
  effect_->Start();
  UpdateAt(effect_, 0);
  UpdateAt(effect_, 150);
  float before = Map(effect_->GetMatrix(), 0, 0).x;
  EXPECT_NEAR(before, 50, 0.01);
  effect_->SetPaused(true);
  // UpdateAt moves the engine clock to 2150 although the paused effect does not advance.
  // SetPaused(false) reads that clock, so 2000 ms drop out and 2175 counts as 175, which is 75 ms
  // into the move.
  EXPECT_FALSE(UpdateAt(effect_, 2150));
  effect_->SetPaused(false);
  UpdateAt(effect_, 2150);
  EXPECT_NEAR(Map(effect_->GetMatrix(), 0, 0).x, before, 0.01);
  UpdateAt(effect_, 2175);
  EXPECT_NEAR(Map(effect_->GetMatrix(), 0, 0).x, 75, 0.01);
}

TEST_F(AnimationEffectTest, StartDelayHoldsKeyframeZero) {
  effect_->SetKeyframes(kFadeIn, 2, true);
  effect_->SetStartDelay(1000);
  SetTime(0);
  effect_->Start();
  EXPECT_FALSE(UpdateAt(effect_, 0));
  EXPECT_FALSE(UpdateAt(effect_, 999));
  EXPECT_EQ(effect_->GetCurrentAlpha(), 0);
  // The 500 ms fade runs from 1000, so 1250 is its middle. Without the delay it would have ended
  // at 500 with alpha 255.
  UpdateAt(effect_, 1250);
  EXPECT_EQ(effect_->GetCurrentAlpha(), 128);
}

TEST_F(AnimationEffectTest, SpeedDividesDurationsAndRefusesNonPositiveFactors) {
  static const AnimKeyframe table[] = {
      {0, 0, 1, 1, 0, 0, 0, 255, 1, 0},
      {0, 0, 1, 1, 0, 0, 0, 255, 1, 333},
  };
  // 333 / 2 is 166.5, cut to 166 ms. The refused factors leave the speed at 1. NaN is listed
  // because it compares false with every number, so a plain test for zero or less would let it
  // through.
  struct Case {
    float factor;
    int duration;
  } cases[] = {{2.0f, 166}, {1.0f, 333}, {0.0f, 333}, {-1.0f, 333}, {std::nanf(""), 333}};
  for (const Case& c : cases) {
    AnimationEffect effect;
    effect.SetSpeed(c.factor);
    effect.SetKeyframes(table, 2, true);
    effect.Start();
    effect.Update(0);
    effect.Update(c.duration - 1);
    EXPECT_TRUE(effect.IsPlaying()) << c.factor;
    effect.Update(c.duration);
    EXPECT_FALSE(effect.IsPlaying()) << c.factor;
  }
}

TEST_F(AnimationEffectTest, AlignmentAnchorsScalingAndPlacement) {
  static const AnimKeyframe unscaled[] = {{0, 0, 1, 1, 0, 0, 0, 255, 1, 0}};
  static const AnimKeyframe doubled[] = {{0, 0, 2, 2, 0, 0, 0, 255, 1, 0}};
  // The image is 100 by 40 with its centre at (50, 20). Doubling about that centre moves the
  // corner by (-50, -20), and locking moves it by another (-50, -20), so both together take (200,
  // 100) to (100, 60).
  struct Case {
    const AnimKeyframe* table;
    bool locked;
    PointF topLeft;  // where the image's (0, 0) lands
  } cases[] = {
      {unscaled, false, {200, 100}},  // the top-left corner sits on the position
      {doubled, false, {150, 80}},    // grows about its centre (50, 20)
      {unscaled, true, {150, 80}},    // the centre sits on the position
      {doubled, true, {100, 60}},
  };
  for (const Case& c : cases) {
    GiveImage(100, 40);
    effect_->SetPosition(200, 100);
    effect_->SetAlign(kAlignCenter, c.locked);
    effect_->SetKeyframes(c.table, 1, true);
    effect_->Start();
    PointF at = Map(effect_->GetMatrix(), 0, 0);
    EXPECT_NEAR(at.x, c.topLeft.x, 0.01) << c.locked;
    EXPECT_NEAR(at.y, c.topLeft.y, 0.01) << c.locked;
  }
}

TEST_F(AnimationEffectTest, MovesRotatesAndSkewsTheContent) {
  static const AnimKeyframe table[] = {
      {0, 0, 1, 1, 0, 0, 0, 255, 1, 0},
      {40, -20, 1, 1, 90, 0, 0, 255, 1, 100},
      {40, -20, 1, 1, 0, 45, 0, 255, 1, 100},
  };
  GiveImage(10, 10);
  effect_->SetAlign(kAlignLeftTop, false);
  effect_->SetKeyframes(table, 3, true);
  SetTime(0);
  effect_->Start();
  UpdateAt(effect_, 0);
  UpdateAt(effect_, 100);  // turned 90 degrees clockwise about the top-left, moved by (40, -20)
  // With y pointing down, (1, 0) turns to (0, 1), and the move brings it to (40, -19). Later, with
  // no turn and the 45 degree skew, (0, 1) becomes (1, 1) and lands on (41, -19).
  PointF right = Map(effect_->GetMatrix(), 1, 0);
  EXPECT_NEAR(right.x, 40, 0.01);
  EXPECT_NEAR(right.y, -19, 0.01);
  UpdateAt(effect_, 200);  // skewed 45 degrees along x
  PointF down = Map(effect_->GetMatrix(), 0, 1);
  EXPECT_NEAR(down.x, 41, 0.01);
  EXPECT_NEAR(down.y, -19, 0.01);
}

TEST_F(AnimationEffectTest, StopHidesAndFreezesUntilTheNextStart) {
  effect_->SetKeyframes(kThreeSteps, 3, true);
  SetTime(0);
  effect_->Start();
  UpdateAt(effect_, 0);
  effect_->Stop();
  EXPECT_FALSE(UpdateAt(effect_, 150));
  // Start reads the engine clock, which the update above left at 150, and goes back to keyframe 0
  // instead of resuming.
  effect_->Start();
  EXPECT_EQ(effect_->GetCurrentKeyframe(), 0);
  EXPECT_TRUE(UpdateAt(effect_, 200));
}

TEST_F(AnimationEffectTest, CarriesAnAttachedParticleEngine) {
  static const AnimKeyframe spin[] = {
      {0, 0, 1, 1, 0, 0, 0, 255, 1, 0},
      {0, 0, 1, 1, 180, 0, 0, 255, 1, 1000},
  };
  auto* particles = Add(new ParticleEngine(0, nullptr), 8);
  GiveImage(100, 40);
  effect_->SetPosition(300, 200);
  effect_->SetAlign(kAlignCenter, false);
  effect_->AttachParticleEngine(particles, 5, -3);
  effect_->SetKeyframes(spin, 2, true);
  SetTime(0);
  effect_->Start();
  UpdateAt(effect_, 0);
  UpdateAt(effect_, 500);
  IntPoint at;
  particles->GetPosition(&at);
  // At 500 the image is turned by 90 degrees, but about its centre, which stays at (350, 220). The
  // offset (5, -3) is not turned with it; if it were, the result would be (353, 225).
  EXPECT_EQ(at.x, 300 + 50 + 5);
  EXPECT_EQ(at.y, 200 + 20 - 3);
}

TEST_F(AnimationEffectTest, CountdownShowsItsTimeFromTheStart) {
  auto* countdown = new CountdownTimer;
  SetTime(0);
  countdown->Start(90, 30, 10, false);
  effect_->SetCountdown(countdown);
  EXPECT_EQ(countdown->GetOwner(), &layer_);
  EXPECT_STREQ(effect_->GetText().CStr(), "1:30");
  EXPECT_EQ(effect_->GetNumber(), 90);

  // The effect runs the countdown's clock and hands on its owner's inactivity.
  UpdateAt(effect_, 1000);
  EXPECT_EQ(countdown->GetRemainingMs(), 89000);
  effect_->SetOwnerInactive(true);
  // The 4000 ms since the last update fall in the inactive time and must not be taken off, or
  // 85000 would remain.
  UpdateAt(effect_, 5000);
  effect_->SetOwnerInactive(false);
  EXPECT_EQ(countdown->GetRemainingMs(), 89000);
}

TEST_F(AnimationEffectTest, DrawsTextAndNumbersThroughTheFontAsTheyMove) {
  static const AnimKeyframe slide[] = {
      {0, 0, 1, 1, 0, 0, 0, 0, 1, 0},
      {40, 0, 1, 1, 0, 0, 0, 200, 1, 100},
  };
  Font font;
  ASSERT_TRUE(font.LoadFromResource(font_test::kDigitsImage, font_test::kDigitsText, nullptr));
  font_test::RecordingSink sink;
  font.SetGlyphSink(&sink);

  effect_->SetFontText(&font, 0);
  effect_->SetText("10");
  EXPECT_EQ(effect_->GetWidth(), font.TextWidth("10"));
  EXPECT_EQ(effect_->GetHeight(), font.GetHeight());
  effect_->SetAlign(kAlignLeftTop, false);
  effect_->SetPosition(100, 50);
  effect_->SetKeyframes(slide, 2, true);
  SetTime(0);
  effect_->Start();
  UpdateAt(effect_, 0);
  UpdateAt(effect_, 50);
  effect_->DrawNow();  // a first draw while running shows the current step, not keyframe 0
  // One draw for each digit. At 50 of 100 ms the alpha is half of 200 and the slide half of 40,
  // hence 100 and x 120.
  ASSERT_EQ(sink.draws.size(), 2u);
  EXPECT_EQ(sink.draws[0].alpha, 100);
  EXPECT_NEAR(sink.draws[0].X(), 120, 0.01);  // the position plus half the slide
  EXPECT_NEAR(sink.draws[0].Y(), 50, 0.01);

  sink.draws.clear();
  effect_->SetNumber(1234567);
  EXPECT_STREQ(effect_->GetText().CStr(), "1,234,567");
  EXPECT_EQ(effect_->GetNumber(), 1234567);
  effect_->DrawNow();
  EXPECT_EQ(sink.draws.size(), 9u);

  // Several lines take the widest line and the block's height.
  effect_->SetFontText(&font, 20);
  effect_->SetText("1\n2222");
  EXPECT_EQ(effect_->GetWidth(), font.TextWidth("2222"));
  EXPECT_EQ(effect_->GetHeight(), font.MultiLineHeight("1\n2222", 20));
}

}  // namespace
