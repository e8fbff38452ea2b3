// The level countdown: warnings, expiry, pauses, gradual adjustments and the drain, on an engine
// clock the test moves by hand.
#include "engine/ui/countdown_timer.h"

#include <gtest/gtest.h>

#include "tests/ui/animation_test_host.h"

namespace {

using namespace element_test;

class CountdownTimerTest : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    timer_ = Add(new CountdownTimer);
  }
  // Updates every 50 ms from the current time up to and including end.
  void RunTo(int end) {
    while (now_ < end) UpdateAt(timer_, std::min(end, now_ + 50));
  }
  CountdownTimer* timer_ = nullptr;
};

TEST_F(CountdownTimerTest, WarnsAtEachStepThenExpires) {
  SetTime(1000);
  timer_->Start(90, 30, 10, false);
  RunTo(1000 + 91000);
  std::vector<ElementNote> warnings = layer_.Notes(kNotifyCountdownWarning);
  ASSERT_EQ(warnings.size(), 3u);
  const int thresholds[] = {30000, 20000, 10000};
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(warnings[i].a, thresholds[i]);
    EXPECT_GT(warnings[i].a, thresholds[i] - 250);  // reports come at most 250 ms apart
  }
  EXPECT_EQ(layer_.Notes(kNotifyCountdownExpired).size(), 1u);
  EXPECT_FALSE(timer_->IsRunning());
  EXPECT_EQ(timer_->GetRemainingMs(), 0);
  EXPECT_EQ(timer_->GetProgress(), 1000);
}

TEST_F(CountdownTimerTest, PauseAndInactiveOwnerFreezeTheTime) {
  SetTime(0);
  timer_->Start(90, 30, 10, false);
  RunTo(40000);
  EXPECT_EQ(timer_->GetRemainingMs(), 50000);

  timer_->SetPaused(true);
  RunTo(60000);
  EXPECT_EQ(timer_->GetRemainingMs(), 50000);
  timer_->SetPaused(false);
  EXPECT_EQ(timer_->GetRemainingMs(), 50000);

  // The owner going inactive holds the clock without any pause call.
  layer_.SetActive(false);
  RunTo(80000);
  EXPECT_EQ(timer_->GetRemainingMs(), 50000);
  layer_.SetActive(true);
  RunTo(81000);
  EXPECT_EQ(timer_->GetRemainingMs(), 49000);
}

TEST_F(CountdownTimerTest, AddedTimeClimbsGraduallyAndRestartsTheWarnings) {
  SetTime(0);
  timer_->Start(90, 30, 10, false);
  RunTo(50000);  // 40 s left; the 30 s warning has not come yet
  timer_->AddTime(120, 120 * 2000 / 3);
  RunTo(50750);
  int halfway = timer_->GetRemainingMs();
  EXPECT_GT(halfway, 80000);
  EXPECT_LT(halfway, 120000);
  RunTo(52000);
  EXPECT_EQ(timer_->GetPendingAdjustment(), 0);
  EXPECT_NEAR(timer_->GetRemainingMs(), 158000, 100);  // 40 + 120 - 2 s of running

  layer_.notes.clear();
  RunTo(52000 + 128000 + 200);
  std::vector<ElementNote> warnings = layer_.Notes(kNotifyCountdownWarning);
  ASSERT_FALSE(warnings.empty());
  EXPECT_LE(warnings[0].a, 30000);
  EXPECT_GT(warnings[0].a, 29750);
}

TEST_F(CountdownTimerTest, RemovedTimeRunsDownAndExpires) {
  SetTime(0);
  timer_->Start(90, 30, 10, false);
  RunTo(70000);  // 20 s left
  timer_->AddTime(-30, 30 * 2000 / 3);
  RunTo(71600);
  EXPECT_EQ(timer_->GetRemainingMs(), 0);
  EXPECT_EQ(layer_.Notes(kNotifyCountdownExpired).size(), 1u);
  EXPECT_FALSE(timer_->IsRunning());
}

TEST_F(CountdownTimerTest, OppositeAdjustmentsRunAtTheirOwnSpeed) {
  SetTime(0);
  timer_->Start(90, 0, 0, false);
  timer_->AddTime(-2, 2000 * 2 / 3);
  RunTo(100);
  timer_->AddTime(10, 10 * 2000 / 3);  // now +8 s or so remain pending, at the new speed
  RunTo(1600);
  EXPECT_EQ(timer_->GetPendingAdjustment(), 0);
  EXPECT_NEAR(timer_->GetDurationMs(), 98000, 400);
}

TEST_F(CountdownTimerTest, DrainCountsTheRestDownAndReportsProgress) {
  SetTime(0);
  timer_->Start(90, 30, 10, false);
  RunTo(45000);
  timer_->Stop();
  layer_.notes.clear();
  EXPECT_EQ(timer_->StartDrain(30000), 45000);
  RunTo(46600);
  std::vector<ElementNote> steps = layer_.Notes(kNotifyDrainStep);
  ASSERT_FALSE(steps.empty());
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i].a, steps[i - 1].a);
  EXPECT_GE(steps.front().a, 500);
  EXPECT_EQ(layer_.notes.back().code, kNotifyDrainDone);
  EXPECT_EQ(layer_.Notes(kNotifyDrainDone).size(), 1u);
  EXPECT_FALSE(timer_->IsDraining());
  EXPECT_EQ(timer_->GetRemainingMs(), 0);
}

TEST_F(CountdownTimerTest, DrainStandsStillWhilePausedAndGoesOnAfter) {
  SetTime(0);
  timer_->Start(90, 30, 10, false);
  RunTo(45000);
  timer_->Stop();
  timer_->StartDrain(30000);
  RunTo(45500);
  int before = timer_->GetRemainingMs();
  EXPECT_NEAR(before, 30000, 100);
  timer_->SetPaused(true);
  RunTo(50000);
  EXPECT_EQ(timer_->GetRemainingMs(), before);
  timer_->SetPaused(false);
  RunTo(50100);
  // It goes on where it stopped: down, never back up by the time spent paused.
  EXPECT_LT(timer_->GetRemainingMs(), before);
  EXPECT_GT(timer_->GetRemainingMs(), before - 4000);

  // A drain started while paused begins when the pause ends.
  timer_->Start(90, 0, 0, false);
  RunTo(50200);
  timer_->Stop();
  timer_->SetPaused(true);
  RunTo(51000);
  int frozen = timer_->StartDrain(30000);
  RunTo(60000);
  EXPECT_EQ(timer_->GetRemainingMs(), frozen);
  timer_->SetPaused(false);
  RunTo(60100);
  EXPECT_EQ(timer_->GetRemainingMs(), frozen - 3000);
}

TEST_F(CountdownTimerTest, DrainOfNothingEndsAtOnce) {
  // A countdown of no length (and one whose rate cannot move) still reports the drain's end.
  struct Case {
    int seconds;
    int rate;
  } cases[] = {{0, 30000}, {10, 0}};
  for (const Case& c : cases) {
    layer_.notes.clear();
    SetTime(now_ + 1000);
    timer_->Start(c.seconds, 0, 0, false);
    timer_->Stop();
    timer_->StartDrain(c.rate);
    UpdateAt(timer_, now_ + 20);
    EXPECT_EQ(layer_.Notes(kNotifyDrainDone).size(), 1u) << c.seconds << " " << c.rate;
    EXPECT_FALSE(timer_->IsDraining());
  }
}

TEST_F(CountdownTimerTest, StartDropsAnAdjustmentStillPending) {
  SetTime(0);
  timer_->Start(90, 0, 0, false);
  timer_->AddTime(60, 40000);
  RunTo(500);
  timer_->Start(30, 0, 0, false);
  EXPECT_EQ(timer_->GetPendingAdjustment(), 0);
  RunTo(3000);
  EXPECT_EQ(timer_->GetDurationMs(), 30000);
  EXPECT_EQ(timer_->GetRemainingMs(), 27500);
}

TEST_F(CountdownTimerTest, RestoredRemainingTimeAndRestartOnExpiry) {
  class Repeating : public CountdownTimer {
   public:
    bool OnExpired() override { return ++expiries < 3; }
    int expiries = 0;
  };
  auto* repeating = Add(new Repeating, 9);
  SetTime(0);
  repeating->Start(10, 0, 0, true);
  repeating->SetRemainingMs(4000);
  EXPECT_EQ(repeating->GetRemainingMs(), 4000);
  EXPECT_EQ(repeating->GetProgress(), 600);
  for (int t = 50; t <= 30000; t += 50) UpdateAt(repeating, t);
  // Expired at 4 s and, restarted, at 14 s and 24 s; the third expiry stays.
  EXPECT_EQ(repeating->expiries, 3);
  EXPECT_FALSE(repeating->IsRunning());
}

}  // namespace
