// The engine's frame cycle, pause count and window-state reactions, on a manual clock.
#include <gtest/gtest.h>

#include "tests/core/started_engine_fixture.h"

#include "engine/core/application_base.h"
#include "engine/core/engine.h"
#include "engine/core/main_window.h"
#include "graphics/display_state.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace {

// The expected period is 1000 divided by the rate, rounded down, with the rate first held between
// 60 and 100. So 85 gives 11, 50 counts as 60 and gives 16, and 120 counts as 100 and gives 10. An
// unknown rate of -1 falls to the lower bound too.
TEST(EngineFramePeriodTest, FollowsTheRefreshRateWithinSixtyToAHundredHertz) {
  struct Case {
    int rate, period;
  } cases[] = {{-1, 16}, {50, 16}, {60, 16}, {75, 13}, {85, 11}, {100, 10}, {120, 10}};
  for (const Case& c : cases) EXPECT_EQ(Engine::FramePeriodForRate(c.rate), c.period) << c.rate;
}

using EngineTest = StartedEngineTest;

TEST_F(EngineTest, TickSleepsToTheEndOfTheFramePeriodAndKeepsTime) {
  ASSERT_TRUE(engine_.IsRunning());
  clock_.Advance(5);
  engine_.Tick();
  EXPECT_EQ(engine_.GetTime(), 5u);
  EXPECT_EQ(clock_.Now(), kStartTime + 5 + 16);  // slept the whole period after the tick
  engine_.Tick();
  // The 5 ms of the first tick plus the 16 ms it slept.
  EXPECT_EQ(engine_.GetTime(), 21u);
}

TEST_F(EngineTest, TwoPausesNeedTwoResumesAndThePausedTimeIsLeftOut) {
  engine_.Tick();
  uint32_t before = engine_.GetTime();
  engine_.SetPaused(true);
  engine_.SetPaused(true);
  clock_.Advance(500);
  engine_.SetPaused(false);
  EXPECT_FALSE(engine_.IsRunning());
  engine_.SetPaused(false);
  EXPECT_TRUE(engine_.IsRunning());
  engine_.Tick();
  // The tick that set before also slept one period afterwards, so some time passes legitimately;
  // 40 leaves room for that yet is far below the 500 ms spent paused.
  EXPECT_LE(engine_.GetTime() - before, 40u);
}

TEST_F(EngineTest, MinimisingStopsTheClockWhateverTheOrderOfSizeMessages) {
  engine_.Tick();
  uint32_t before = engine_.GetTime();
  engine_.OnSize(platform::SIZE_MINIMIZED);
  engine_.OnSize(platform::SIZE_MAXHIDE);  // a second hiding message must not pause twice
  EXPECT_FALSE(engine_.IsRunning());
  clock_.Advance(10000);
  engine_.OnSize(platform::SIZE_RESTORED);
  ASSERT_TRUE(engine_.IsRunning());
  engine_.Tick();
  EXPECT_LE(engine_.GetTime() - before, 40u);
  engine_.OnSize(platform::SIZE_RESTORED);  // no pause is outstanding: nothing changes
  clock_.Advance(100);
  engine_.Tick();
  // The surplus restore must not unbalance the pause count, so this time the full 100 ms has to
  // show.
  EXPECT_GE(engine_.GetTime() - before, 100u);
}

TEST_F(EngineTest, FullScreenFocusLossStopsAndFocusReturnRestarts) {
  GetDisplayState().fullScreen = true;
  engine_.OnFocusChanged(false);
  EXPECT_FALSE(engine_.IsRunning());
  clock_.Advance(3000);
  engine_.OnFocusChanged(true);  // no size message comes in full screen
  EXPECT_TRUE(engine_.IsRunning());
  // GetTime changes only with a tick, so this still holds the time from before the 3000 ms and
  // would expose them in the next tick.
  uint32_t before = engine_.GetTime();
  engine_.Tick();
  EXPECT_LE(engine_.GetTime() - before, 40u);
  GetDisplayState().fullScreen = false;
}

TEST_F(EngineTest, SwitchingToWindowedModeOnAPaletteDesktopIsRefused) {
  GetDisplayState().fullScreen = true;
  GetDisplayState().desktopBitsPerPixel = 8;
  // The call returns true even though the mode stays as it was, so the flag checked next is what
  // proves the refusal.
  EXPECT_TRUE(engine_.SetFullscreen(false, true));
  EXPECT_TRUE(GetDisplayState().fullScreen);
  // The display state is global to the test process, so both fields go back to values later tests
  // can start from.
  GetDisplayState().fullScreen = false;
  GetDisplayState().desktopBitsPerPixel = 32;
}

}  // namespace
