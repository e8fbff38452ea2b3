/*
 * Checks the integer helpers of win_arith.h against fixed results: scaled division, 16-bit
 * packing, differences of wrapping 32-bit times and conversions to int that saturate. The tests
 * share no state and can run in any order.
 */
#include "engine/base/win_arith.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

TEST(WinArith, MulDivRoundsHalfAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  };
  // Halves go away from zero: 5*1/2 = 2.5 gives 3 and -2.5 gives -3. A zero divisor or a quotient
  // past INT_MAX gives -1. INT_MAX*INT_MAX/INT_MAX fits again, so the product has to be held wider
  // than int.
  const Case cases[] = {
      {5, 1, 2, 3},
      {-5, 1, 2, -3},
      {5, -1, 2, -3},
      {5, 1, -2, -3},
      {-5, -1, -2, -3},
      {7, 1, 4, 2},
      {5, 1, 4, 1},
      {-7, 1, 4, -2},
      {2, 1, 3, 1},
      {1, 1, 3, 0},
      {50, 33, 100, 17},
      {255, 128, 255, 128},
      {1, 1, 0, -1},
      {INT_MAX, 2, 1, -1},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, 1, 1, -1},
      {65536, 65536, 65536, 65536},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
  }
}

TEST(WinArith, WordsAndPackedCoordinates) {
  EXPECT_EQ(LoWord(0x12345678u), 0x5678);
  EXPECT_EQ(HiWord(0x12345678u), 0x1234);
  EXPECT_EQ(MakeLong(0x15678, 0x1234), 0x12345678u);
  // -3 is kept as its low 16 bits, FFFD, so the getter has to sign-extend to return it.
  intptr_t lp = MakeLParam(-3, 600);
  EXPECT_EQ(lp, 0x0258FFFD);
  EXPECT_EQ(GetXLParam(lp), -3);
  EXPECT_EQ(GetYLParam(lp), 600);
  EXPECT_EQ(GetYLParam(MakeLParam(0, -32768)), -32768);
  EXPECT_EQ(HiWord(static_cast<uint32_t>(MakeLParam(0, -1))), 0xFFFF);
}

TEST(WinArith, TimeDifferencesWrap) {
  EXPECT_EQ(TimeDiff(150, 100), 50u);
  EXPECT_EQ(TimeDiff(10, 0xFFFFFFF6u), 20u);  // across the wrap
  EXPECT_EQ(SignedTimeDiff(10, 0xFFFFFFF6u), 20);
  EXPECT_EQ(SignedTimeDiff(100, 150), -50);
  EXPECT_EQ(SignedTimeDiff(0xFFFFFFF6u, 10), -20);
}

TEST(WinArith, SaturatingConversionsHoldAtTheIntRange) {
  struct Case {
    double value;
    int expected;
  };
  const Case reals[] = {
      {0.0, 0},
      {-2.75, -2},
      {2147483646.9, 2147483646},
      {2147483648.0, INT_MAX},
      {-2147483649.0, INT_MIN},
      {1e300, INT_MAX},
      {-1e300, INT_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : reals) EXPECT_EQ(SaturateToInt(c.value), c.expected) << c.value;
  // Widening to int64_t before adding 1 keeps the sum itself from overflowing.
  EXPECT_EQ(SaturateToInt(int64_t{INT_MAX} + 1), INT_MAX);
  EXPECT_EQ(SaturateToInt(int64_t{INT_MIN} - 1), INT_MIN);
  EXPECT_EQ(SaturateToInt(int64_t{-123}), -123);
}

}  // namespace
