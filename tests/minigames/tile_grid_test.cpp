// The tile grid shared by the two tile games: the round shapes, the fresh fill, the cell
// geometry with the half-cell shifts, and the timing of the column timers and the falls.
#include "minigames/tile_grid.h"

#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "game/game_ids.h"
#include "minigames/match3_grid.h"
#include "tile_board_fixture.h"

namespace {

int CountCodes(const int32_t* codes, int code) {
  int n = 0;
  for (int i = 0; i < kTileCells; ++i) n += codes[i] == code;
  return n;
}

TEST(TileRoundLayouts, TablesHoldTheRoundShapes) {
  struct Case {
    int kind, round, wood, open;
  };
  const Case cases[] = {
      {kTileMatch3, 0, 50, 0},   {kTileMatch3, 3, 84, 0},  {kTileMatch3, 9, 74, 0},
      {kTileMatch3, 14, 66, 0},  {kTileSimilar, 0, 33, 0}, {kTileSimilar, 13, 72, 5},
      {kTileSimilar, 14, 77, 0},
  };
  for (const Case& c : cases) {
    const int32_t* codes = GetTileRoundLayout(c.kind, c.round);
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(CountCodes(codes, kTileWoodCell), c.wood) << c.kind << " " << c.round;
    EXPECT_EQ(CountCodes(codes, kTileOpenCell), c.open) << c.kind << " " << c.round;
  }
  // Round 9 of match-three: "XXXX-X-XXXXX" in row 3.
  const int32_t* r9 = GetTileRoundLayout(kTileMatch3, 9);
  EXPECT_EQ(r9[3 * 12 + 4], kTileNoCell);
  EXPECT_EQ(r9[3 * 12 + 5], kTileWoodCell);
  EXPECT_EQ(r9[3 * 12 + 6], kTileNoCell);
}

TEST(TileRoundLayouts, KindsAndRoundsOutsideTheTablesHaveNoShape) {
  EXPECT_EQ(GetTileRoundLayout(kTileMatch3, -1), nullptr);
  EXPECT_EQ(GetTileRoundLayout(kTileMatch3, 15), nullptr);
  EXPECT_EQ(GetTileRoundLayout(3, 0), nullptr);
  Match3Grid grid;
  EXPECT_FALSE(grid.SetRound(15));
  EXPECT_FALSE(grid.StartLevel(false));
}

TEST(TileGrid, EveryFreshMatch3BoardOpensWithAPair) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SeedRandom(seed);
    Match3Grid grid;
    grid.SetGeometry(Rect{106, 60, 106 + 588, 60 + 336});
    ASSERT_TRUE(grid.SetRound(static_cast<int>(seed % 15)));
    ASSERT_TRUE(grid.StartLevel(false));
    EXPECT_TRUE(grid.HasAdjacentPair()) << seed;
    for (int r = 0; r < kTileRows; ++r) {
      for (int c = 0; c < kTileColumns; ++c) {
        const int p = grid.GetPiece(r, c);
        if (grid.IsPresent(r, c)) {
          EXPECT_TRUE(p >= 0 && p < grid.GetKinds());
        } else {
          EXPECT_EQ(p, -1);
        }
      }
    }
  }
}

TEST(TileGrid, FillThatKeepsMissingIsCappedAndStillGivesAPair) {
  // Three kinds in turn over rows of ten never put two equal pieces side by side or one above
  // the other: the fill gives up after its cap and makes a pair itself.
  ScriptedMatch3 grid;
  grid.script = {0, 1, 2};
  ASSERT_TRUE(grid.SetRound(0));
  ASSERT_TRUE(grid.StartLevel(false));
  EXPECT_EQ(grid.GetLastFillCount(), TileGrid::kMaxFills);
  EXPECT_TRUE(grid.HasAdjacentPair());
}

TEST(TileGrid, AShapeWithoutNeighboursEndsItsFill) {
  BoardShape shape;
  for (int i = 0; i < kTileCells; ++i) {
    const int r = i / 12, c = i % 12;
    shape.codes[i] = (r + c) % 2 == 0 ? kTileWoodCell : kTileNoCell;
  }
  ScriptedMatch3 grid;
  grid.SetLayout(shape.codes);
  ASSERT_TRUE(grid.StartLevel(false));
  EXPECT_EQ(grid.GetLastFillCount(), TileGrid::kMaxFills);
  EXPECT_FALSE(grid.HasAdjacentPair());
}

TEST(TileGrid, CountsAndShiftsFollowTheShape) {
  Match3Grid grid;
  grid.SetGeometry(Rect{0, 0, 480, 280});
  ASSERT_TRUE(grid.SetRound(0));  // columns 1-10, rows 1-5: ten columns, five rows
  ASSERT_TRUE(grid.StartLevel(false));
  EXPECT_EQ(grid.GetCellCount(), 50);
  EXPECT_EQ(grid.GetWoodCellCount(), 50);
  EXPECT_EQ(grid.GetWoodLeft(), 50);
  EXPECT_FALSE(grid.IsShiftX());  // 10 - 1 = 9 odd: an even span of columns sits on the grid
  EXPECT_FALSE(grid.IsShiftY());  // 5 - 1 = 4 even
  ASSERT_TRUE(grid.SetRound(3));  // the whole grid: 12 columns, 7 rows
  ASSERT_TRUE(grid.StartLevel(false));
  EXPECT_FALSE(grid.IsShiftX());
  EXPECT_FALSE(grid.IsShiftY());
  Match3Grid similar;
  similar.SetLayout(GetTileRoundLayout(kTileSimilar, 0));  // columns 1-9, rows 1-5
  ASSERT_TRUE(similar.StartLevel(false));
  EXPECT_TRUE(similar.IsShiftX());
  EXPECT_FALSE(similar.IsShiftY());
}

TEST(TileGrid, ShiftedCellsMapClicksAndPositions) {
  BoardShape shape;
  const BoardRows rows = {"............", "..000.......", "..000.......", "..000.......",
                          "............", "............", "............"};
  Match3Grid grid;
  LoadBoard(grid, shape, rows);   // 40 by 40 cells from (100, 100)
  ASSERT_TRUE(grid.IsShiftX());   // columns 2-4: three columns, centred by half a cell
  ASSERT_FALSE(grid.IsShiftY());  // rows 1-3: three rows, already centred
  int row = -1, column = -1;
  EXPECT_TRUE(grid.CellAt(100 + 2 * 40 + 20 + 1, 100 + 40 + 1, &row, &column));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 2);
  // Column 2's unshifted place now belongs to column 1, which is not in the shape.
  EXPECT_FALSE(grid.CellAt(100 + 2 * 40 + 10, 100 + 40 + 30, &row, &column));
  EXPECT_FALSE(grid.CellAt(99, 150, &row, &column));  // outside the board
  Settle(grid);
  const IntPoint p = grid.CellPosition(1, 2);
  EXPECT_EQ(p.x, 100 + 2 * 40 + 20);
  EXPECT_EQ(p.y, 100 + 40);
  const IntPoint centre = grid.CellCentre(1, 2);
  EXPECT_EQ(centre.x, p.x + 20);
  EXPECT_EQ(centre.y, p.y + 20);
}

TEST(TileGrid, HalfCellLeftOfColumnZeroMapsToColumnZero) {
  BoardShape shape;
  const BoardRows rows = {"0...........", "0...........", "0...........", "............",
                          "............", "............", "............"};
  Match3Grid grid;
  LoadBoard(grid, shape, rows);
  ASSERT_TRUE(grid.IsShiftX());
  int row = -1, column = -1;
  // x = left + 5: less half a cell is 15 pixels left of the board; -15 / 40 truncates to 0.
  EXPECT_TRUE(grid.CellAt(105, 100 + 20 + 5, &row, &column));
  EXPECT_EQ(column, 0);
}

TEST(TileGrid, ColumnTimerHoldsThenPiecesFallAndSpringBack) {
  BoardShape shape;
  const BoardRows rows = {"............", ".3..........", ".2..........", ".0..........",
                          ".0..........", "............", "............"};
  ScriptedMatch3 grid;
  RecordingListener events;
  grid.SetListener(&events);
  LoadBoard(grid, shape, rows);
  Settle(grid);
  EXPECT_EQ(events.introDone, 1);
  EXPECT_EQ(events.Count(ids::IDR_OGG_MINIGAME_TILE_LAND), 1);
  grid.SetPlaying(true);
  grid.script = {1, 2};
  grid.OnCellClick(4, 1);
  EXPECT_TRUE(grid.IsColumnBusy(1));
  EXPECT_FALSE(grid.IsColumnBusy(5));
  grid.Tick(290);
  EXPECT_EQ(grid.GetColumnTimer(1), 10);
  EXPECT_EQ(grid.GetPiece(4, 1), 0);  // held while the group shrinks
  grid.Tick(10);                      // the timer ends: the column collapses
  EXPECT_EQ(grid.GetPiece(4, 1), 2);
  EXPECT_EQ(grid.GetFall(4, 1), 2 * 40);
  EXPECT_TRUE(grid.IsColumnBusy(1));
  // Half a pixel per ms down to -15, a quarter below, landed below -30.
  grid.Tick(100);
  EXPECT_EQ(grid.GetFall(4, 1), 30);
  grid.Tick(90);
  EXPECT_EQ(grid.GetFall(4, 1), -15);
  EXPECT_EQ(grid.DrawnFall(4, 1), -15);
  grid.Tick(20);  // -15 is not below -15: half speed once more
  EXPECT_EQ(grid.GetFall(4, 1), -25);
  EXPECT_EQ(grid.DrawnFall(4, 1), -5);  // springing back
  grid.Tick(20);
  EXPECT_EQ(grid.GetFall(4, 1), -30);
  grid.Tick(4);
  EXPECT_EQ(grid.GetFall(4, 1), TileGrid::kSettled);
  EXPECT_EQ(grid.DrawnFall(4, 1), 0);
}

}  // namespace
