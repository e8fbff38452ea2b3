// Match-three's bonus pieces and the end of a board: arrows that break the wood along their
// lines, the loss once neither a pair nor a bonus is left, and the tutorial round.
#include <gtest/gtest.h>

#include "game/game_ids.h"
#include "minigames/match3_grid.h"
#include "tile_board_fixture.h"

namespace {

const char* const kEmpty = "............";

TEST(Match3Bonus, AFiredLastBonusLeavesADeadBoardThatLoses) {
  // The bonus was the board's one move; once it has fired no pair and no bonus remain.
  BoardShape shape;
  ScriptedMatch3 grid;
  RecordingListener events;
  grid.SetListener(&events);
  LoadBoard(grid, shape, {kEmpty, ".6..........", kEmpty, "....0.1.....", kEmpty, kEmpty, kEmpty});
  Settle(grid);
  grid.SetPlaying(true);
  EXPECT_TRUE(grid.GetHasBonusPiece());
  grid.script = {2};
  grid.OnCellClick(1, 1);
  EXPECT_TRUE(grid.IsFiring());
  EXPECT_EQ(events.points, 500);
  EXPECT_EQ(events.Count(ids::IDR_OGG_M3_BONUS_OBJECT), 1);
  FlyArrows(grid, false);
  Settle(grid);
  EXPECT_FALSE(grid.IsFiring());
  EXPECT_EQ(grid.GetPiece(1, 1), 2);
  EXPECT_FALSE(grid.GetHasBonusPiece());
  EXPECT_EQ(events.lost, 1);
}

TEST(Match3Bonus, ABonusOfAnEarlierBoardDoesNotKeepTheNextAlive) {
  BoardShape shape;
  ScriptedMatch3 grid;
  LoadBoard(grid, shape, {kEmpty, ".7..........", kEmpty, kEmpty, kEmpty, kEmpty, kEmpty});
  ASSERT_TRUE(grid.GetHasBonusPiece());
  grid.script = {0, 1, 2};
  ASSERT_TRUE(grid.SetRound(1));
  ASSERT_TRUE(grid.StartLevel(false));
  EXPECT_FALSE(grid.GetHasBonusPiece());
}

TEST(Match3Bonus, ABonusAloneKeepsTheBoardPlayable) {
  BoardShape shape;
  ScriptedMatch3 grid;
  RecordingListener events;
  grid.SetListener(&events);
  LoadBoard(grid, shape, {kEmpty, ".6.1........", kEmpty, "....0.1.....", kEmpty, kEmpty, kEmpty});
  Settle(grid);
  grid.SetPlaying(true);
  grid.OnCellClick(1, 3);  // a miss: the board settles again untouched
  grid.StartIntro();
  Settle(grid);
  EXPECT_EQ(events.lost, 0);
}

TEST(Match3Bonus, TwoWayArrowsBreakTheWholeRowAndTheBoardCollapses) {
  ScriptedMatch3 grid;
  RecordingListener events;
  grid.SetListener(&events);
  LoadRound(grid, 3, {0, 1, 2, 3});  // every cell present, all wood
  grid.SetPiece(3, 5, Match3Grid::kBonus2Way);
  grid.OnCellClick(3, 5);
  FlyArrows(grid, false);
  Settle(grid);
  for (int c = 0; c < kTileColumns; ++c) EXPECT_TRUE(grid.IsWoodBroken(3, c)) << c;
  EXPECT_TRUE(grid.IsWoodBroken(3, 5));
  EXPECT_FALSE(grid.IsWoodBroken(2, 5));
  EXPECT_EQ(grid.GetWoodLeft(), 84 - 12);
  EXPECT_EQ(events.Count(ids::IDR_OGG_WOOD_BREAK), 12);
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) EXPECT_FALSE(grid.IsMarked(r, c));
  }
}

TEST(Match3Bonus, FourWayArrowsBreakRowAndColumn) {
  ScriptedMatch3 grid;
  LoadRound(grid, 3, {0, 1, 2, 3});
  grid.SetPiece(2, 0, Match3Grid::kBonus4Way);
  grid.OnCellClick(2, 0);
  FlyArrows(grid, true);
  Settle(grid);
  EXPECT_EQ(grid.GetWoodLeft(), 84 - 12 - 6);
  for (int r = 0; r < kTileRows; ++r) EXPECT_TRUE(grid.IsWoodBroken(r, 0)) << r;
}

TEST(Match3Bonus, ALeftArrowFromColumnZeroHitsNothing) {
  ScriptedMatch3 grid;
  LoadRound(grid, 3, {0, 1, 2, 3});
  grid.SetPiece(0, 0, Match3Grid::kBonus2Way);
  grid.OnCellClick(0, 0);
  FlyArrows(grid, false);
  Settle(grid);
  EXPECT_EQ(grid.GetWoodLeft(), 84 - 12);  // the right arrow's eleven and the bonus cell
}

// On the real round shapes an arrow crossing a gap can let every column timer end before its
// next hit: the board collapses, firing ends, and the later hit breaks that cell's wood while
// its piece stays. This is what players of these boards see, so the rules keep it.
TEST(Match3Bonus, AnArrowAcrossAGapOfRoundSixBreaksWoodAfterTheCollapse) {
  ScriptedMatch3 grid;
  LoadRound(grid, 6, {0, 1, 2, 3});  // row 0: "X-XXXXXXXX-X"
  grid.SetPiece(0, 3, Match3Grid::kBonus2Way);
  const int pieceAtEnd = grid.GetPiece(0, 11);
  grid.OnCellClick(0, 3);
  // The right arrow's seventh step is the gap at column 10 while the left one has left the grid.
  ArrowFlight flight(grid, false);
  flight.RunTo(1330);
  EXPECT_FALSE(grid.IsFiring());
  EXPECT_FALSE(grid.IsWoodBroken(0, 11));
  flight.RunTo(4000);
  Settle(grid);
  EXPECT_TRUE(grid.IsWoodBroken(0, 11));
  EXPECT_TRUE(grid.IsMarked(0, 11));
  EXPECT_EQ(grid.GetPiece(0, 11), pieceAtEnd);
}

TEST(Match3Grid, AGroupOnBrokenClickedWoodBreaksItsMiddleWoodFirst) {
  struct Explodes : RecordingListener {
    std::vector<IntPoint> at;
    void OnTileExplode(int engine, IntPoint p) override {
      if (engine == 0) at.push_back(p);
    }
  };
  BoardShape shape;
  ScriptedMatch3 grid;
  Explodes events;
  grid.SetListener(&events);
  LoadBoard(grid, shape, {kEmpty, ".a000.......", kEmpty, kEmpty, kEmpty, kEmpty, "..........23"});
  Settle(grid);
  grid.SetPlaying(true);
  grid.OnCellClick(1, 1);
  ASSERT_EQ(events.at.size(), 1u);
  const IntPoint middle = grid.CellCentre(1, 3);
  EXPECT_EQ(events.at[0].x, middle.x);
  EXPECT_EQ(events.at[0].y, middle.y);
  EXPECT_EQ(grid.GetWoodLeft(), 2);
}

TEST(Match3Grid, BreakingTheLastWoodWinsOnce) {
  BoardShape shape;
  ScriptedMatch3 grid;
  RecordingListener events;
  grid.SetListener(&events);
  LoadBoard(grid, shape, {kEmpty, ".00a........", kEmpty, kEmpty, kEmpty, kEmpty, kEmpty});
  Settle(grid);
  grid.SetPlaying(true);
  grid.OnCellClick(1, 1);
  EXPECT_EQ(grid.GetWoodLeft(), 0);
  EXPECT_EQ(events.won, 1);
  EXPECT_FALSE(grid.IsPlaying());
}

TEST(Match3Grid, FreshRoundZeroOfANewTurnIsTheTutorial) {
  ScriptedMatch3 grid;
  RecordingListener events;
  grid.SetListener(&events);
  grid.SetTurnFlag(true);
  LoadRound(grid, 0, {3});
  EXPECT_TRUE(grid.IsFirstTime());
  EXPECT_EQ(grid.GetPiece(1, 5), 1);
  EXPECT_EQ(grid.GetPiece(2, 5), 1);
  EXPECT_EQ(grid.GetPiece(2, 6), 1);
  EXPECT_EQ(grid.GetPiece(3, 7), 2);
  grid.HoverTutorialGroup(0);
  EXPECT_EQ(grid.GetGroupSize(), 3);
  // A miss in the tutorial round offers its hint; the bad-click sound waits behind it.
  grid.OnCellClick(1, 4);
  ASSERT_EQ(events.hints.size(), 1u);
  EXPECT_EQ(events.hints[0], 128);

  ScriptedMatch3 later;
  RecordingListener laterEvents;
  later.SetListener(&laterEvents);
  LoadRound(later, 1, {0, 1, 2, 3});
  EXPECT_FALSE(later.IsFirstTime());
  later.SetPiece(1, 1, 3);
  later.SetPiece(1, 0, 0);
  later.SetPiece(0, 1, 0);
  later.SetPiece(2, 1, 0);
  later.SetPiece(1, 2, 0);
  later.OnCellClick(1, 1);
  EXPECT_TRUE(laterEvents.hints.empty());
}

TEST(Match3Grid, PulseTable) {
  EXPECT_EQ(Match3Grid::PulseFrame(0, 0), 0);
  EXPECT_EQ(Match3Grid::PulseFrame(2, 10), 10);
  EXPECT_EQ(Match3Grid::PulseFrame(0, 19), 1);
  EXPECT_EQ(Match3Grid::PulseFrame(1, 0), 5);
  EXPECT_EQ(Match3Grid::PulseFrame(5, 15), 0);
  EXPECT_EQ(Match3Grid::PulseFrame(3, 19), 4);
}

}  // namespace

namespace {

TEST(TileGridIdleHint, APlayableWoodCellFirstElseTheFirstWood) {
  struct Case {
    const char* name;
    BoardRows rows;
    bool found;
    int row, column;
  };
  const char* const e = "............";
  const Case cases[] = {
      {"PlayableWoodBeforeEarlierWood",
       {e, ".0123.......", ".b.....44...", e, e, e, e},
       true,
       2,
       7},
      {"OpenCellsAreNoWood", {e, ".aa.........", "...3........", e, e, e, e}, true, 2, 3},
      {"ABonusIsPlayable", {e, ".01.6.......", e, e, e, e, e}, true, 1, 4},
      {"NoWoodLeft", {e, ".ab.........", e, e, e, e, e}, false, -1, -1},
  };
  for (const Case& k : cases) {
    BoardShape shape;
    ScriptedMatch3 grid;
    LoadBoard(grid, shape, k.rows);
    int row = -1, column = -1;
    EXPECT_EQ(grid.FindIdleHintCell(&row, &column), k.found) << k.name;
    if (!k.found) continue;
    EXPECT_EQ(row, k.row) << k.name;
    EXPECT_EQ(column, k.column) << k.name;
  }
}

TEST(Match3Grid, AResumedRoundZeroIsNoTutorial) {
  ScriptedMatch3 grid;
  grid.SetTurnFlag(true);
  grid.script = {3};
  ASSERT_TRUE(grid.SetRound(0));
  ASSERT_TRUE(grid.StartLevel(true));
  EXPECT_FALSE(grid.IsFirstTime());
  EXPECT_NE(grid.GetPiece(1, 5), 1);  // no preset block written over the restored pieces
}

}  // namespace
