// Match-three's rules on boards written out cell by cell: which group a click takes, what it
// scores, what wood breaks, how the pieces above fall into its place and what refills them.
#include "minigames/match3_grid.h"

#include <gtest/gtest.h>

#include "game/game_ids.h"
#include "tile_board_fixture.h"

namespace {

// Each case holds a start board, a click, the refill script and the results expected at once and
// after the fall. The test loads the board, lets it settle, clicks one cell, and checks score,
// sound and wood before any time passes. It then settles again and compares the pieces with a
// second grid loaded from the after board. The script makes the refill predictable, so the final
// board can be written out exactly.
struct GroupCase {
  const char* name;
  BoardRows rows;
  int row, column;
  // Kinds for the refill, used column by column from the left and top down within a column. In
  // GroupOfThreeScoresFortyFive, {2, 3, 0} puts 2 and 3 into column 1 and 0 into column 2. A short
  // script starts again from its first kind.
  std::vector<int> script;
  int groupSize;
  int points;
  // One pop-up per piece up to a limit of twenty: the group of 25 expects 20, though its score
  // still counts all 25 pieces.
  int popups;
  int woodLeftAfter;
  BoardRows after;  // the pieces once everything has landed
};

class Match3Groups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(Match3Groups, ClickScoresBreaksFallsAndRefills) {
  const GroupCase& k = GetParam();
  ScriptedMatch3 grid;
  BoardShape shape;
  RecordingListener events;
  grid.SetListener(&events);
  LoadBoard(grid, shape, k.rows);
  Settle(grid);
  grid.SetPlaying(true);
  // Set just before the click, so the first piece that refills the board takes the first kind of
  // the script.
  grid.script = k.script;
  const int woodBefore = grid.GetWoodLeft();

  grid.OnCellClick(k.row, k.column);
  // These results must stand as soon as the click returns, while the pieces above still have to
  // fall.
  EXPECT_EQ(grid.GetGroupSize(), k.groupSize);
  EXPECT_EQ(events.points, k.points);
  EXPECT_EQ(events.popupCount, k.popups);
  if (k.groupSize >= 2) {
    // The number shown is 5 * n and the score 5 * n * n: a group of three shows 15 and scores 45.
    EXPECT_EQ(events.popupNumber, 5 * k.groupSize);
    EXPECT_EQ(events.Count(ids::IDR_OGG_MINIGAME_MATCH), 1);
    // The grid stays busy until the fall ends, which is why the pieces are compared only after
    // Settle.
    EXPECT_TRUE(grid.IsBusy());
  } else {
    // A group of one is a miss: it plays the bad click sound and leaves the grid ready for the
    // next click at once.
    EXPECT_EQ(events.missed, 1);
    EXPECT_EQ(events.Count(ids::IDR_OGG_BAD_CLICK), 1);
    EXPECT_FALSE(grid.IsBusy());
  }
  // Wood breaks with the click, not with the landing, so it is counted before Settle.
  EXPECT_EQ(grid.GetWoodLeft(), k.woodLeftAfter) << "from " << woodBefore;
  Settle(grid);
  ScriptedMatch3 expected;
  BoardShape expectedShape;
  LoadBoard(expected, expectedShape, k.after);
  // Only pieces are compared. The after boards write broken cells with plain digits too, so wood
  // is covered by the count above alone.
  EXPECT_EQ(PiecesOf(grid), PiecesOf(expected));
}

// A row of twelve cells without a piece, used to fill boards up to seven rows.
const char* const kEmpty = "............";

// The 2 and 3 in the bottom row belong to no clicked group, so at least two wood cells remain in
// every case. A bonus takes the place of the piece drawn for the clicked cell, and that draw is
// still spent: with five in a row and script 1, 2, 3, the middle cell's 3 becomes the bonus 6 and
// the next cell gets 1 again. The lambda at the end names the tests, so each name must be unique
// and fit an identifier.
INSTANTIATE_TEST_SUITE_P(
    Boards, Match3Groups,
    ::testing::Values(
        GroupCase{"VerticalPairFallsAndRefillsFromTheTop",
                  {kEmpty, ".3..........", ".2..........", ".0..........", ".0..........",
                   ".1..........", "..........23"},
                  3,
                  1,
                  {1, 2},
                  2,
                  20,
                  2,
                  5,
                  {kEmpty, ".1..........", ".2..........", ".3..........", ".2..........",
                   ".1..........", "..........23"}},
        GroupCase{"PiecesSlideAcrossAHoleInTheShape",
                  {kEmpty, ".3..........", ".2..........", kEmpty, ".0..........", ".0..........",
                   "..........23"},
                  5,
                  1,
                  {1, 2},
                  2,
                  20,
                  2,
                  4,
                  {kEmpty, ".1..........", ".2..........", kEmpty, ".3..........", ".2..........",
                   "..........23"}},
        GroupCase{"GroupOfThreeScoresFortyFive",
                  {kEmpty, ".11.........", ".1..........", kEmpty, kEmpty, kEmpty, "..........23"},
                  1,
                  1,
                  {2, 3, 0},
                  3,
                  45,
                  3,
                  2,
                  {kEmpty, ".20.........", ".3..........", kEmpty, kEmpty, kEmpty, "..........23"}},
        GroupCase{"GroupOfFourLeavesNoBonus",
                  {kEmpty, ".0000.......", kEmpty, kEmpty, kEmpty, kEmpty, "..........23"},
                  1,
                  2,
                  {1, 2, 3},
                  4,
                  80,
                  4,
                  2,
                  {kEmpty, ".1231.......", kEmpty, kEmpty, kEmpty, kEmpty, "..........23"}},
        GroupCase{"GroupOfFiveLeavesATwoWayBonusInTheClickedCell",
                  {kEmpty, ".00000......", kEmpty, kEmpty, kEmpty, kEmpty, "..........23"},
                  1,
                  3,
                  {1, 2, 3},
                  5,
                  125,
                  5,
                  2,
                  {kEmpty, ".12612......", kEmpty, kEmpty, kEmpty, kEmpty, "..........23"}},
        GroupCase{"GroupOfEightLeavesAFourWayBonus",
                  {kEmpty, ".00000000...", kEmpty, kEmpty, kEmpty, kEmpty, "..........23"},
                  1,
                  1,
                  {1, 2, 3},
                  8,
                  320,
                  8,
                  2,
                  {kEmpty, ".72312312...", kEmpty, kEmpty, kEmpty, kEmpty, "..........23"}},
        GroupCase{"GroupOfTenScoresFiveHundred",
                  {kEmpty, ".0000000000.", kEmpty, kEmpty, kEmpty, kEmpty, "..........23"},
                  1,
                  10,
                  {1, 2, 3},
                  10,
                  500,
                  10,
                  2,
                  {kEmpty, ".1231231237.", kEmpty, kEmpty, kEmpty, kEmpty, "..........23"}},
        GroupCase{"GroupOfTwentyFiveShowsTwentyPopUps",
                  {kEmpty, ".00000......", ".00000......", ".00000......", ".00000......",
                   ".00000......", "..........23"},
                  5,
                  1,
                  {1, 2, 3},
                  25,
                  3125,
                  20,
                  2,
                  {kEmpty, ".13213......", ".21321......", ".32132......", ".13213......",
                   ".71321......", "..........23"}},
        GroupCase{"ASinglePieceIsAMissAndCostsNothing",
                  {kEmpty, ".01.........", ".10.........", kEmpty, kEmpty, kEmpty, "..........23"},
                  1,
                  1,
                  {},
                  1,
                  0,
                  0,
                  6,
                  {kEmpty, ".01.........", ".10.........", kEmpty, kEmpty, kEmpty, "..........23"}},
        GroupCase{"OpenCellsBreakNoWood",
                  {kEmpty, ".aa.........", kEmpty, kEmpty, kEmpty, kEmpty, "..........23"},
                  1,
                  1,
                  {3, 2},
                  2,
                  20,
                  2,
                  2,
                  {kEmpty, ".32.........", kEmpty, kEmpty, kEmpty, kEmpty, "..........23"}}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

}  // namespace
