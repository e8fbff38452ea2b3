// Sprite sheets: tile geometry, the three modes with their loops and delays, movement with its
// limit actions, and the pause clock.
#include "engine/ui/sprite_animation.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/base/random.h"
#include "tests/ui/animation_test_host.h"

namespace {

using namespace element_test;

class SpriteAnimationTest : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    SeedRandom(1);
    sprite_ = Add(new SpriteAnimation);
    sprite_->SetSheet(0, 0, 600, 12, 4);
  }
  // Updates once a period (100 ms) and records the tile after each step.
  std::vector<int> Play(int steps) {
    std::vector<int> tiles;
    for (int i = 0; i < steps; ++i) {
      UpdateAt(sprite_, now_ + 100);
      tiles.push_back(sprite_->IsRunning() ? sprite_->GetTile() : -1);
    }
    return tiles;
  }
  SpriteAnimation* sprite_ = nullptr;
};

TEST_F(SpriteAnimationTest, SheetGeometryKeepsTwoPixelGutters) {
  SpriteAnimation::Sheet sheet = SpriteAnimation::MakeSheet(206, 148, 12, 4);
  EXPECT_EQ(sheet.tileWidth, 50);
  EXPECT_EQ(sheet.tileHeight, 48);
  EXPECT_EQ(sheet.rows, 3);
  Rect tile = sheet.Tile(5);
  EXPECT_EQ(tile.left, 52);
  EXPECT_EQ(tile.top, 50);
  EXPECT_EQ(tile.right, 102);
  EXPECT_EQ(tile.bottom, 98);
  // No columns given: one row; a partial last row still counts; nothing at all stays sane.
  EXPECT_EQ(SpriteAnimation::MakeSheet(58, 10, 3, 0).tileWidth, 18);
  EXPECT_EQ(SpriteAnimation::MakeSheet(100, 100, 5, 2).rows, 3);
  EXPECT_EQ(SpriteAnimation::MakeSheet(0, 0, 0, 0).columns, 1);
}

TEST_F(SpriteAnimationTest, LoopPlaysItsLoopsAndStops) {
  SetTime(1000);
  sprite_->SetModeLoop(100, 2, 0, true, 0, true);
  UpdateAt(sprite_, 1000);
  std::vector<int> expected;
  for (int loop = 0; loop < 2; ++loop) {
    for (int t = 1; t < 12; ++t) expected.push_back(t);
    expected.push_back(0);
  }
  expected.back() = -1;  // the last arrival at tile 0 ends it
  EXPECT_EQ(Play(24), expected);
  EXPECT_FALSE(sprite_->IsRunning());
}

TEST_F(SpriteAnimationTest, LoopWithADelayWaitsBeforeEachCycle) {
  SetTime(1000);
  sprite_->SetModeLoop(100, 2, 3000, true, 0, true);
  UpdateAt(sprite_, 1000);
  EXPECT_EQ(sprite_->GetDelay(), 3000);
  EXPECT_FALSE(UpdateAt(sprite_, 3999));
  EXPECT_EQ(sprite_->GetTile(), 0);
  UpdateAt(sprite_, 4000);  // the wait is over; steps start from here
  EXPECT_EQ(sprite_->GetDelay(), 0);
  Play(24);
  EXPECT_TRUE(sprite_->IsRunning());
  EXPECT_EQ(sprite_->GetDelay(), 3000);  // waiting again, on tile 0
  EXPECT_EQ(sprite_->GetTile(), 0);
}

TEST_F(SpriteAnimationTest, StepsForWholePeriodsAndDropsTheRest) {
  SetTime(1000);
  sprite_->SetModeLoop(100, SpriteAnimation::kEndless, 0, true, 0, false);
  UpdateAt(sprite_, 1000);
  EXPECT_FALSE(UpdateAt(sprite_, 1099));
  EXPECT_TRUE(UpdateAt(sprite_, 1350));
  EXPECT_EQ(sprite_->GetTile(), 3);
  UpdateAt(sprite_, 1449);  // 99 ms after the last step: the 50 ms left over were dropped
  EXPECT_EQ(sprite_->GetTile(), 3);
}

TEST_F(SpriteAnimationTest, RandomStartsStayBelowTheLastTile) {
  std::set<int> starts;
  for (int i = 0; i < 200; ++i) {
    sprite_->SetModeLoop(100, 1, 0, true, SpriteAnimation::kRandomValue, true);
    starts.insert(sprite_->GetTile());
  }
  EXPECT_EQ(*starts.begin(), 0);
  EXPECT_EQ(*starts.rbegin(), 10);
}

TEST_F(SpriteAnimationTest, ForwardAndBackWaitsAtTheFarEnd) {
  SetTime(1000);
  sprite_->SetModeForwardBack(100, SpriteAnimation::kEndless, 0, 500, true, 0, false);
  UpdateAt(sprite_, 1000);
  Play(11);
  EXPECT_EQ(sprite_->GetTile(), 11);
  Play(1);  // turns at the last tile and waits there
  EXPECT_EQ(sprite_->GetTile(), 11);
  EXPECT_FALSE(sprite_->IsForward());
  EXPECT_EQ(sprite_->GetDelay(), 500);
  UpdateAt(sprite_, now_ + 500);
  std::vector<int> back = Play(12);
  EXPECT_EQ(back, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}));
  EXPECT_TRUE(sprite_->IsForward());
}

TEST_F(SpriteAnimationTest, OscillationSwingsAboutTheCentreWithinTheSheet) {
  SetTime(1000);
  sprite_->SetModeOscillate(100, 6, 2, 2, 0, SpriteAnimation::kEndless, 0, true);
  UpdateAt(sprite_, 1000);
  std::set<int> seen;
  int turns = 0;
  bool forward = sprite_->IsForward();
  for (int tile : Play(400)) {
    ASSERT_GE(tile, 0);
    ASSERT_LT(tile, 12);
    seen.insert(tile);
    if (sprite_->IsForward() != forward) ++turns;
    forward = sprite_->IsForward();
  }
  EXPECT_TRUE(seen.count(6));
  EXPECT_GT(turns, 0);

  // Offsets beyond the sheet turn at its ends instead of running off.
  sprite_->SetModeOscillate(100, 6, 40, 40, 0, SpriteAnimation::kEndless, 0, true);
  for (int tile : Play(200)) {
    ASSERT_GE(tile, 0);
    ASSERT_LT(tile, 12);
  }
}

TEST_F(SpriteAnimationTest, MovementLimitActions) {
  const Rect bounds{0, 0, 100, 50};
  struct Case {
    int limit;
    float x;  // after five steps of 30 from 60 towards the right edge at 100
    int direction;
    int mirror;
    bool running;
  } cases[] = {
      {SpriteAnimation::kLimitReverse | SpriteAnimation::kLimitMirror, 10, 1, 1, true},
      {SpriteAnimation::kLimitReverse, 10, 1, 0, true},
      {SpriteAnimation::kLimitRepeat, 90, 0, 0, true},  // 90, 100 wrapped to 0, 30, 60, 90
      {SpriteAnimation::kLimitStop, 100, 0, 0, false},
  };
  for (const Case& c : cases) {
    auto* sprite = Add(new SpriteAnimation);
    sprite->SetSheet(60, 20, 600, 4, 4);
    sprite->SetMovement(&bounds, 0, 0, 30, 0, c.limit, SpriteAnimation::kLimitReverse);
    SetTime(1000);
    sprite->SetModeLoop(100, SpriteAnimation::kEndless, 0, true, 0, false);
    UpdateAt(sprite, 1000);
    for (int i = 1; i <= 5; ++i) UpdateAt(sprite, 1000 + 100 * i);
    EXPECT_FLOAT_EQ(sprite->GetX(), c.x) << c.limit;
    EXPECT_EQ(sprite->GetXDirection(), c.direction) << c.limit;
    EXPECT_EQ(sprite->GetMirror(), c.mirror) << c.limit;
    EXPECT_EQ(sprite->IsRunning(), c.running) << c.limit;
  }
}

TEST_F(SpriteAnimationTest, PopupAlternatesMovingAndPlayingInPlace) {
  const Rect bounds{0, 0, 100, 50};
  sprite_->SetSheet(80, 10, 600, 4, 4);
  sprite_->SetMovement(&bounds, 0, 0, 10, 0, SpriteAnimation::kLimitReverse,
                       SpriteAnimation::kLimitReverse);
  SetTime(1000);
  sprite_->SetModeLoop(100, 1, 200, true, 0, true);
  sprite_->SetPopup(true, 50);
  UpdateAt(sprite_, 1000);
  UpdateAt(sprite_, 1200);  // the first wait
  struct Step {
    int time;
    float x;
    int tile;
  } steps[] = {
      // Moving at 50 ms a step; 100 is on the edge, the next step goes beyond it.
      {1250, 90, 0},
      {1300, 100, 0},
      {1350, 100, 1},
      // Then a cycle of tiles in place at the tiles' own period,
      {1450, 100, 2},
      {1550, 100, 3},
      {1650, 100, 0},
      // and moving again, back from the edge.
      {1700, 90, 0},
  };
  for (const Step& s : steps) {
    UpdateAt(sprite_, s.time);
    EXPECT_FLOAT_EQ(sprite_->GetX(), s.x) << s.time;
    EXPECT_EQ(sprite_->GetTile(), s.tile) << s.time;
  }
}

TEST_F(SpriteAnimationTest, PauseHoldsTheStepClock) {
  SetTime(1000);
  sprite_->SetModeLoop(100, SpriteAnimation::kEndless, 0, true, 0, false);
  UpdateAt(sprite_, 1000);
  UpdateAt(sprite_, 1150);
  EXPECT_EQ(sprite_->GetTile(), 1);
  sprite_->SetPaused(true);
  EXPECT_FALSE(UpdateAt(sprite_, 5000));
  sprite_->SetPaused(false);
  UpdateAt(sprite_, 5099);
  EXPECT_EQ(sprite_->GetTile(), 1);
  UpdateAt(sprite_, 5150);
  EXPECT_EQ(sprite_->GetTile(), 2);
}

TEST_F(SpriteAnimationTest, APeriodOfNothingStillAdvancesSafely) {
  SetTime(1000);
  sprite_->SetModeLoop(0, SpriteAnimation::kEndless, 0, true, 0, false);
  UpdateAt(sprite_, 1000);
  EXPECT_TRUE(UpdateAt(sprite_, 1005));
  EXPECT_EQ(sprite_->GetTile(), 5);
}

}  // namespace
