// The coins a fresh scene level gets: the fixed first levels, three coins later on, relaxed mode
// without time coins, at most one fast-find coin, and the caps at five held coins of a kind.
#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "game/hidden_object_board.h"

namespace {

int Total(const CoinCounts& c) {
  return c.hint + c.time120 + c.time300 + c.fastFind + c.score1000 + c.score2000;
}

CoinCounts Choose(int level, bool relaxed, int hint, int fastFind = 0, int time120 = 0,
                  int time300 = 0) {
  const int held[4] = {hint, fastFind, time120, time300};
  CoinCounts out;
  HiddenObjectBoard::ChooseCoinsFor(level, relaxed, held, &out);
  return out;
}

TEST(CoinChoiceTest, FirstLevels) {
  EXPECT_EQ(Total(Choose(0, false, 0)), 0);
  EXPECT_EQ(Choose(1, false, 0).hint, 3);
  EXPECT_EQ(Choose(1, false, 3).hint, 2);
  EXPECT_EQ(Total(Choose(1, false, 3)), 2);

  CoinCounts two = Choose(2, false, 4);
  EXPECT_EQ(two.hint, 1);
  EXPECT_EQ(two.time120, 1);
  EXPECT_EQ(Total(Choose(2, false, 5)), 1);
  EXPECT_EQ(Choose(2, true, 0).time120, 0);
  EXPECT_EQ(Choose(2, true, 0).hint, 2);

  CoinCounts three = Choose(3, false, 5);
  EXPECT_EQ(three.hint, 1);
  EXPECT_EQ(three.score1000, 1);
  EXPECT_EQ(three.score2000, 1);
  CoinCounts four = Choose(4, false, 4);
  EXPECT_EQ(four.fastFind, 1);
  EXPECT_EQ(four.hint, 1);
}

TEST(CoinChoiceTest, MoreThanFiveHeldNeverGivesANegativeCount) {
  for (int level : {2, 4, 5, 25, 45}) {
    for (int seed = 0; seed < 50; ++seed) {
      SeedRandom(seed);
      CoinCounts c = Choose(level, false, 9, 7, 8, 6);
      EXPECT_GE(c.hint, 0) << level;
      EXPECT_GE(c.fastFind, 0) << level;
      EXPECT_GE(c.time120, 0) << level;
      EXPECT_GE(c.time300, 0) << level;
    }
  }
}

TEST(CoinChoiceTest, LaterLevelsGetThreeCoinsAndRelaxedModeNoTimeCoins) {
  for (int seed = 0; seed < 200; ++seed) {
    for (int level : {5, 19, 20, 39, 40, 59}) {
      SeedRandom(seed);
      CoinCounts c = Choose(level, false, 0);
      EXPECT_EQ(Total(c), 3) << "level " << level << " seed " << seed;
      EXPECT_LE(c.fastFind, 1);
      SeedRandom(seed);
      CoinCounts relaxed = Choose(level, true, 0);
      EXPECT_EQ(relaxed.time120 + relaxed.time300, 0);
      EXPECT_EQ(Total(relaxed), 3);
      // The same draws: every time coin became a score coin of its rank.
      EXPECT_EQ(relaxed.score1000, c.score1000 + c.time120);
      EXPECT_EQ(relaxed.score2000, c.score2000 + c.time300);
    }
  }
}

TEST(CoinChoiceTest, ACapTurnsTheCutCoinsIntoOneScoreCoin) {
  // Levels 20-39 always give two hint coins; with four held one is cut: one score coin instead.
  for (int seed = 0; seed < 100; ++seed) {
    SeedRandom(seed);
    CoinCounts free = Choose(25, false, 0);
    SeedRandom(seed);
    CoinCounts capped = Choose(25, false, 5);
    EXPECT_EQ(capped.hint, 0);
    EXPECT_EQ(Total(capped), Total(free) - free.hint + 1) << seed;
  }
}

}  // namespace
