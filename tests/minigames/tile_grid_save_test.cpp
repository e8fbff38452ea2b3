// The tile board's record in the level save: its bytes, a save taken in the middle of a move,
// and each reason a record is refused, with the board left as it was.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/save_archive.h"
#include "minigames/match3_grid.h"
#include "tile_board_fixture.h"

namespace {

const char* const kEmpty = "............";

// Serialize works in both directions; the way the archive was opened decides which. The bytes are
// copied out before Close, so the result doesn't depend on the archive's buffer.
std::vector<uint8_t> Record(TileGrid& grid) {
  SaveArchive archive;
  archive.OpenWriteMemory();
  EXPECT_TRUE(grid.Serialize(archive));
  std::vector<uint8_t> bytes(archive.GetWriteData(),
                             archive.GetWriteData() + archive.GetWriteLength());
  archive.Close();
  return bytes;
}

// Returns Serialize's own verdict, which the refusal cases rely on.
bool Read(TileGrid& grid, const std::vector<uint8_t>& bytes) {
  SaveArchive archive;
  archive.OpenReadMemory(bytes.data(), static_cast<int>(bytes.size()));
  return grid.Serialize(archive);
}

TEST(TileGridSave, RecordIsWoodFlagAndPiecePerCellRowMajor) {
  BoardShape shape;
  ScriptedMatch3 grid;
  LoadBoard(grid, shape, {kEmpty, ".01a........", kEmpty, kEmpty, kEmpty, kEmpty, "...........7"});
  Settle(grid);
  const std::vector<uint8_t> bytes = Record(grid);
  // The record has no header or trailer: 7 rows of 12 cells at 3 bytes each, 252 in all.
  ASSERT_EQ(bytes.size(), 84u * 3);
  std::vector<uint8_t> expected;
  // Indexes are row * 12 + column: the text ".01a" in row 1 puts its pieces at 13, 14 and 15, and
  // the last cell of row 6 is 83.
  for (int i = 0; i < kTileCells; ++i) {
    int broken = 0, piece = -1;
    if (i == 13) piece = 0;
    if (i == 14) piece = 1;
    if (i == 15) broken = 1, piece = 0;  // an open cell counts as broken wood
    if (i == 83) piece = 7;
    expected.push_back(static_cast<uint8_t>(broken));
    // The piece is a signed 16-bit value, high byte first, so the -1 of a cell without a piece
    // becomes FF FF.
    expected.push_back(static_cast<uint8_t>((piece >> 8) & 0xFF));
    expected.push_back(static_cast<uint8_t>(piece & 0xFF));
  }
  EXPECT_EQ(bytes, expected);
}

TEST(TileGridSave, ARecordReadsBackIntoTheSameRound) {
  ScriptedMatch3 grid;
  LoadRound(grid, 4, {0, 1, 2, 3, 1});
  // Firing a bonus leaves some wood broken and some whole, so the flags compared below are not all
  // alike.
  grid.SetPiece(3, 3, Match3Grid::kBonus4Way);
  grid.OnCellClick(3, 3);
  FlyArrows(grid, true);
  Settle(grid);
  const std::vector<uint8_t> bytes = Record(grid);

  ScriptedMatch3 resumed;
  resumed.SetGeometry(grid.GetBoardRect());
  // The round comes first, then the record, then StartLevel(true), which resumes from what was
  // read instead of filling afresh.
  ASSERT_TRUE(resumed.SetRound(4));
  ASSERT_TRUE(Read(resumed, bytes));
  ASSERT_TRUE(resumed.StartLevel(true));
  EXPECT_EQ(PiecesOf(resumed), PiecesOf(grid));
  EXPECT_EQ(resumed.GetWoodLeft(), grid.GetWoodLeft());
  for (int i = 0; i < kTileCells; ++i) {
    EXPECT_EQ(resumed.IsWoodBroken(i / 12, i % 12), grid.IsWoodBroken(i / 12, i % 12)) << i;
  }
}

TEST(TileGridSave, ASaveDuringAGroupsFallHoldsTheFinishedMove) {
  ScriptedMatch3 grid;
  RecordingListener events;
  grid.SetListener(&events);
  LoadRound(grid, 3, {0, 1, 2, 3});
  grid.SetPiece(3, 4, 2);
  grid.SetPiece(3, 5, 2);
  grid.SetPiece(2, 5, 2);
  // Fixes the kinds that drop in, so the refill is known.
  grid.script = {3, 0, 1};
  grid.OnCellClick(3, 5);
  ASSERT_GE(grid.GetGroupSize(), 3);
  grid.Tick(100);  // the group is shrinking: scored, its wood broken, its pieces still in place
  const size_t soundsBefore = events.sounds.size();
  const int pointsBefore = events.points;
  const std::vector<uint8_t> bytes = Record(grid);
  // The saving copy tells the screen nothing, and the live board is untouched.
  EXPECT_EQ(events.sounds.size(), soundsBefore);
  EXPECT_EQ(events.points, pointsBefore);
  EXPECT_TRUE(grid.IsMarked(3, 5));
  EXPECT_EQ(grid.GetPiece(3, 5), 2);

  Settle(grid);  // the live move goes on exactly as the saved copy finished it
  ScriptedMatch3 resumed;
  ASSERT_TRUE(resumed.SetRound(3));
  ASSERT_TRUE(Read(resumed, bytes));
  ASSERT_TRUE(resumed.StartLevel(true));
  EXPECT_EQ(PiecesOf(resumed), PiecesOf(grid));
  EXPECT_EQ(resumed.GetWoodLeft(), grid.GetWoodLeft());
}

TEST(TileGridSave, ASaveWhileArrowsFlyHoldsEveryCellTheyWouldBreak) {
  ScriptedMatch3 grid;
  LoadRound(grid, 3, {0, 1, 2, 3});
  grid.SetPiece(4, 6, Match3Grid::kBonus4Way);
  grid.OnCellClick(4, 6);
  ArrowFlight flight(grid, true);
  flight.RunTo(250);  // two steps out
  const std::vector<uint8_t> bytes = Record(grid);
  flight.RunTo(4000);
  Settle(grid);
  ScriptedMatch3 resumed;
  ASSERT_TRUE(resumed.SetRound(3));
  ASSERT_TRUE(Read(resumed, bytes));
  ASSERT_TRUE(resumed.StartLevel(true));
  // The arrows clear row 4 (12 cells) and the 6 other cells of column 6; the crossing counts once.
  // That leaves 66 of 84, though the save came after only two steps.
  EXPECT_EQ(resumed.GetWoodLeft(), 84 - 12 - 6);
  EXPECT_EQ(resumed.GetWoodLeft(), grid.GetWoodLeft());
  EXPECT_FALSE(resumed.HasBonusPiece());
}

// One way to spoil a good record. Each case changes a single thing, so a refusal can be traced to
// it.
struct Damage {
  const char* name;
  // Row-major index: 13 is row 1, column 1, inside round 0's shape; 0 lies in the empty row 0.
  int cell;  // the cell whose piece is rewritten, -1 for none
  int piece;
  bool breakAllWood;
  int cut;  // bytes cut off the end
};

class TileGridSaveRefused : public ::testing::TestWithParam<Damage> {};

TEST_P(TileGridSaveRefused, RefusedAndTheBoardKept) {
  const Damage& d = GetParam();
  ScriptedMatch3 grid;
  LoadRound(grid, 0, {0, 1, 2, 3});  // four kinds; row 0 has no cells
  std::vector<uint8_t> bytes = Record(grid);
  if (d.cell >= 0) {
    // Skips the cell's wood flag: for cell 13 the piece is in bytes 40 and 41, and -2 is stored as
    // FF FE.
    bytes[d.cell * 3 + 1] = static_cast<uint8_t>((d.piece >> 8) & 0xFF);
    bytes[d.cell * 3 + 2] = static_cast<uint8_t>(d.piece & 0xFF);
  }
  if (d.breakAllWood) {
    // Sets the flag of cells outside the shape too.
    for (int i = 0; i < kTileCells; ++i) bytes[i * 3] = 1;
  }
  bytes.resize(bytes.size() - d.cut);

  ScriptedMatch3 target;
  // The kinds run the other way round from the record's, so a piece taken over from a refused
  // record would show.
  LoadRound(target, 0, {3, 2, 1, 0});
  const std::string before = PiecesOf(target);
  const int woodBefore = target.GetWoodLeft();
  EXPECT_FALSE(Read(target, bytes));
  EXPECT_EQ(PiecesOf(target), before);
  // Resuming here would bring out wood flags that a refused read had kept for the next start.
  target.StartLevel(true);
  EXPECT_EQ(target.GetWoodLeft(), woodBefore);
}

INSTANTIATE_TEST_SUITE_P(Records, TileGridSaveRefused,
                         ::testing::Values(Damage{"KindAboveTheRoundsKinds", 13, 4, false, 0},
                                           Damage{"KindAboveTheBonuses", 13, 8, false, 0},
                                           Damage{"NegativeKindInACell", 13, -2, false, 0},
                                           Damage{"NoPieceInACell", 13, -1, false, 0},
                                           Damage{"PieceOutsideTheShape", 0, 1, false, 0},
                                           Damage{"AllWoodBroken", -1, 0, true, 0},
                                           Damage{"Truncated", -1, 0, false, 1}),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                           // gtest accepts only letters, digits and underscores in these names,
                           // and each must be unique.
                           return std::string(info.param.name);
                         });

// The control for the cases above: same round, same two boards, no damage. Without it, a reader
// that refused everything would pass them all.
TEST(TileGridSave, TheUndamagedRecordOfTheRefusedCasesIsTaken) {
  ScriptedMatch3 grid;
  LoadRound(grid, 0, {0, 1, 2, 3});
  const std::vector<uint8_t> bytes = Record(grid);
  ScriptedMatch3 target;
  LoadRound(target, 0, {3, 2, 1, 0});
  EXPECT_TRUE(Read(target, bytes));
  EXPECT_EQ(PiecesOf(target), PiecesOf(grid));
}

}  // namespace
