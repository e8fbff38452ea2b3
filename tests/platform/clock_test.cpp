#include "platform/clock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ClockTest, MonotonicReadingWrapsAt32Bits) {
  // 2^32 ms is 4294967 s and 296 ms.
  EXPECT_EQ(MonotonicMilliseconds(0, 999999), 0u);
  EXPECT_EQ(MonotonicMilliseconds(4294967, 295000000), 0xFFFFFFFFu);
  EXPECT_EQ(MonotonicMilliseconds(4294967, 296000000), 0u);
  EXPECT_EQ(MonotonicMilliseconds(4294967, 297999999), 1u);
  // Intervals across the wrap are still right as unsigned differences.
  const uint32_t before = MonotonicMilliseconds(4294967, 290000000);
  const uint32_t after = MonotonicMilliseconds(4294967, 310000000);
  EXPECT_EQ(after - before, 20u);
}

TEST(ClockTest, ManualClockDrivesTimeAndSleep) {
  ManualClock manual(0xFFFFFFF0u);
  UseClock(&manual);
  EXPECT_EQ(TimeGetTime(), 0xFFFFFFF0u);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
  Sleep(0x20);
  EXPECT_EQ(TimeGetTime(), 0x10u);  // wrapped
  EXPECT_EQ(manual.TotalSlept(), 0x20u);
  manual.Advance(5);
  EXPECT_EQ(GetTickCount(), 0x15u);
  EXPECT_EQ(manual.TotalSlept(), 0x20u);  // advancing is not sleeping
  UseClock(nullptr);
  Sleep(1);  // the system clock again: the manual one no longer moves
  EXPECT_EQ(manual.Now(), 0x15u);
  EXPECT_EQ(manual.TotalSlept(), 0x20u);
}

TEST(ClockTest, SystemSleepLetsTimePass) {
  UseClock(nullptr);
  const uint32_t start = TimeGetTime();
  Sleep(2);
  EXPECT_GE(TimeGetTime() - start, 2u);
}

}  // namespace
}  // namespace platform
