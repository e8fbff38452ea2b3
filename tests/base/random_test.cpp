/*
 * Pins the generator to a fixed sequence for seed 1, its range of 0 to 32767, and how Random
 * reduces a draw by its limit.
 */
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

TEST(Random, RuntimeSequence) {
  SeedRandom(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int value : expected) EXPECT_EQ(RandomNext(), value);
  SeedRandom(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) {
    int v = RandomNext();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
}

TEST(Random, ModuloOfTheNextValue) {
  SeedRandom(1);
  EXPECT_EQ(Random(0), 0);  // draws nothing
  EXPECT_EQ(Random(100), 41);
  EXPECT_EQ(Random(1), 0);
  // The third draw, 6334 % 1000: Random(1) could only return 0 but still used up 18467.
  EXPECT_EQ(Random(1000), 334);
  EXPECT_EQ(Random(-7), 26500 % 7);  // never negative
}

TEST(Random, SeedFromTickCount) {
  platform::ManualClock clock(1);
  platform::UseClock(&clock);
  SeedRandom(12345);
  SeedRandomFromTickCount();
  // Detached before the local clock goes out of scope.
  platform::UseClock(nullptr);
  EXPECT_EQ(RandomNext(), 41);
}

}  // namespace
