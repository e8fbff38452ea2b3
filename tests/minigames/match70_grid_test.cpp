// Similar objects' rules: the strikes of a round, hits and misses, the hints a miss offers, the
// refill across holes, targets renewed from the board, and the board's extra save fields.
#include "minigames/match70_grid.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/save_archive.h"
#include "game/game_ids.h"
#include "tile_board_fixture.h"

namespace {

// Brings a grid from nothing to play: the seed comes first so the board can be repeated, then
// geometry, round, level and intro, and play is switched on once the pieces have landed. Cells are
// 40 by 40 pixels. A failed ASSERT here leaves only this helper, and the calling test goes on.
void StartRound(Match70Grid& grid, int round, unsigned seed = 7) {
  SeedRandom(seed);
  grid.SetGeometry(Rect{100, 100, 100 + 12 * 40, 100 + 7 * 40});
  ASSERT_TRUE(grid.SetRound(round));
  ASSERT_TRUE(grid.StartLevel(false));
  grid.StartIntro();
  Settle(grid);
  grid.SetPlaying(true);
}

void ExpectAllDifferent(const Match70Grid& grid) {
  std::set<int> kinds;
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      if (!grid.IsPresent(r, c)) continue;
      const int k = grid.GetPiece(r, c);
      EXPECT_TRUE(k >= 0 && k < Match70Grid::kKinds);
      // insert reports false for a kind already seen, which catches a duplicate anywhere on the
      // board.
      EXPECT_TRUE(kinds.insert(k).second) << "kind " << k << " twice";
    }
  }
}

// A present cell whose object is not a target and not of a target's family.
bool FindOther(const Match70Grid& grid, bool lookAlike, int* row, int* column) {
  // With lookAlike false this finds an object unrelated to all three targets; with true, one that
  // shares a family with at least one target without being a target. The first match in row order
  // wins, and the outputs are untouched if there is none.
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      if (!grid.IsPresent(r, c) || grid.IsTarget(grid.GetPiece(r, c))) continue;
      bool family = false;
      for (int b = 0; b < 3; ++b)
        family |=
            Match70Grid::Family(grid.GetTarget(b)) == Match70Grid::Family(grid.GetPiece(r, c));
      if (family == lookAlike) {
        *row = r;
        *column = c;
        return true;
      }
    }
  }
  return false;
}

// Finds the cell that holds the target of the given box. As no kind is on the board twice, there
// is at most one.
bool FindTarget(const Match70Grid& grid, int box, int* row, int* column) {
  for (int r = 0; r < kTileRows; ++r) {
    for (int c = 0; c < kTileColumns; ++c) {
      if (grid.IsPresent(r, c) && grid.GetPiece(r, c) == grid.GetTarget(box)) {
        *row = r;
        *column = c;
        return true;
      }
    }
  }
  return false;
}

TEST(Match70Grid, StrikesFallWithTheRound) {
  // One strike fewer after every three rounds, 10 - round / 3: round 4 allows 9 and round 14
  // allows 6.
  const int expected[15] = {10, 10, 10, 9, 9, 9, 8, 8, 8, 7, 7, 7, 6, 6, 6};
  for (int round = 0; round < 15; ++round)
    EXPECT_EQ(Match70Grid::StrikesForRound(round), expected[round]);
}

TEST(Match70Grid, AFreshBoardHoldsEveryKindOnceAndTargetsFromTheWood) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    Match70Grid grid;
    StartRound(grid, 14, seed);
    ExpectAllDifferent(grid);
    for (int b = 0; b < 3; ++b) {
      EXPECT_TRUE(grid.IsOnBoard(grid.GetTarget(b)));
      // Each target is compared with those before it, which covers all three pairs.
      for (int o = 0; o < b; ++o) EXPECT_NE(grid.GetTarget(o), grid.GetTarget(b));
    }
  }
}

TEST(Match70Grid, HitsScoreByTheWoodAndTheBoardRefillsWithNewKinds) {
  Match70Grid grid;
  RecordingListener events;
  grid.SetListener(&events);
  StartRound(grid, 4);
  // The boxes take turns as 0, 1, 2. The loop ends early if the hits finish the round.
  for (int hit = 0; hit < 40 && grid.IsPlaying(); ++hit) {
    int row = 0, column = 0;
    ASSERT_TRUE(FindTarget(grid, hit % 3, &row, &column));
    // Read before the click, because a hit breaks the wood and the same cell is then worth 50
    // instead of 100.
    const bool wood = !grid.IsWoodBroken(row, column);
    const int before = events.points;
    grid.OnCellClick(row, column);
    EXPECT_EQ(events.points - before, wood ? 100 : 50);
    EXPECT_TRUE(grid.IsColumnBusy(column));
    // A column refuses clicks while its pieces move, so each hit has to settle before the next.
    Settle(grid);
    ExpectAllDifferent(grid);
    for (int b = 0; b < 3; ++b) EXPECT_TRUE(grid.IsOnBoard(grid.GetTarget(b))) << hit;
  }
  EXPECT_EQ(grid.GetStrikesUsed(), 0);
}

TEST(Match70Grid, AClickInABusyColumnIsRefusedAndCostsNothing) {
  Match70Grid grid;
  RecordingListener events;
  grid.SetListener(&events);
  StartRound(grid, 4);
  int row = 0, column = 0;
  ASSERT_TRUE(FindTarget(grid, 0, &row, &column));
  grid.OnCellClick(row, column);
  const int points = events.points;
  // Any row of the column other than the clicked one will do: 2 if the hit was in row 1, otherwise
  // 1.
  const int other = row == 1 ? 2 : 1;
  grid.OnCellClick(other, column);
  EXPECT_EQ(grid.GetStrikesUsed(), 0);
  EXPECT_EQ(events.points, points);
}

TEST(Match70Grid, ObjectsSlideAcrossAHoleOfTheShape) {
  Match70Grid grid;
  StartRound(grid, 11);  // row 3: "XXXX---XXXX-": column 4 has no cell in row 3
  ASSERT_FALSE(grid.IsPresent(3, 4));
  const int r0 = grid.GetPiece(0, 4), r1 = grid.GetPiece(1, 4), r2 = grid.GetPiece(2, 4),
            r4 = grid.GetPiece(4, 4);
  // Making the object in row 5 a target turns the click into a hit, whatever the seed put there.
  grid.SetTarget(0, grid.GetPiece(5, 4));
  grid.OnCellClick(5, 4);
  // Long enough for the pieces to have their new cells, but too short for the fall to end.
  grid.Tick(300);
  EXPECT_EQ(grid.GetPiece(5, 4), r4);
  EXPECT_EQ(grid.GetPiece(4, 4), r2);
  // The piece moves from row 2 to row 4 past the missing row 3, so it has two cells of 40 pixels
  // to fall, 80 in all.
  EXPECT_EQ(grid.GetFall(4, 4), 2 * 40);
  EXPECT_EQ(grid.GetPiece(2, 4), r1);
  EXPECT_EQ(grid.GetPiece(1, 4), r0);
  // The top cell has nothing above it to take, so it gets a new object.
  EXPECT_NE(grid.GetPiece(0, 4), r0);
  ExpectAllDifferent(grid);
}

TEST(Match70Grid, MissesCostStrikesAndOfferTheirHints) {
  Match70Grid grid;
  RecordingListener events;
  events.acceptHints = false;  // every offer is recorded, none shown
  grid.SetListener(&events);
  StartRound(grid, 12);
  ASSERT_EQ(grid.GetStrikesAllowed(), 6);
  // Make a look-alike of target 0: a cell with the same family.
  int row = 0, column = 0;
  ASSERT_TRUE(FindOther(grid, false, &row, &column));
  const int target = grid.GetTarget(0);
  // Takes the next member of the target's family of four, wrapping at the end: target 10 gives 11,
  // and target 11 gives 8.
  const int lookAlike = Match70Grid::Family(target) * 4 + (target % 4 + 1) % 4;
  // Placed only if it is not there already, since a kind may be on the board only once.
  if (!grid.IsOnBoard(lookAlike)) grid.SetPiece(row, column, lookAlike);
  int lr = 0, lc = 0;
  ASSERT_TRUE(FindOther(grid, true, &lr, &lc));
  grid.OnCellClick(lr, lc);
  ASSERT_EQ(events.hints, (std::vector<int>{2048, 1024}));  // strikes first, then the look-alike
  events.hints.clear();
  // Searched again because the cell found before may now hold the look-alike.
  ASSERT_TRUE(FindOther(grid, false, &row, &column));
  // Misses two to four hit an unrelated object, so only the strike hint is offered. A miss leaves
  // the object in place, and the same cell can be clicked again at once.
  for (int i = 0; i < 3; ++i) grid.OnCellClick(row, column);
  EXPECT_EQ(events.hints, (std::vector<int>{2048, 2048, 2048}));
  events.hints.clear();
  grid.OnCellClick(row, column);  // the fifth: one strike left
  // With one strike left, 4096 is offered in place of 2048.
  EXPECT_EQ(events.hints, std::vector<int>{4096});
  EXPECT_EQ(events.lost, 0);
  grid.OnCellClick(row, column);  // the sixth loses
  EXPECT_EQ(grid.GetStrikesUsed(), 6);
  EXPECT_EQ(events.lost, 1);
  EXPECT_EQ(events.Count(ids::IDR_OGG_BAD_CLICK), 6);
}

TEST(Match70Grid, ATargetThatLeftTheBoardIsReplacedAndTheOthersStay) {
  Match70Grid grid;
  StartRound(grid, 4);
  // Noted before the click, since the hit replaces the target of box 0.
  const int keep1 = grid.GetTarget(1), keep2 = grid.GetTarget(2), gone = grid.GetTarget(0);
  int row = 0, column = 0;
  ASSERT_TRUE(FindTarget(grid, 0, &row, &column));
  grid.OnCellClick(row, column);
  // Stops while the box is still flipping: the new target already counts, but the old one is still
  // drawn.
  grid.Tick(300);
  EXPECT_FALSE(grid.IsOnBoard(gone));
  EXPECT_NE(grid.GetTarget(0), gone);
  EXPECT_TRUE(grid.IsOnBoard(grid.GetTarget(0)));
  EXPECT_EQ(grid.GetShownKind(0), gone);  // shown while the box flips
  EXPECT_TRUE(grid.IsFlipping(0));
  EXPECT_EQ(grid.GetTarget(1), keep1);
  EXPECT_EQ(grid.GetTarget(2), keep2);
}

// The bytes are copied out before the archive that holds them is closed. Serialize both writes and
// reads, depending on how the archive was opened.
std::vector<uint8_t> Record(TileGrid& grid) {
  SaveArchive archive;
  archive.OpenWriteMemory();
  grid.Serialize(archive);
  std::vector<uint8_t> bytes(archive.GetWriteData(),
                             archive.GetWriteData() + archive.GetWriteLength());
  archive.Close();
  return bytes;
}

// Passes on the grid's verdict: false means the record was refused.
bool Read(TileGrid& grid, const std::vector<uint8_t>& bytes) {
  SaveArchive archive;
  archive.OpenReadMemory(bytes.data(), static_cast<int>(bytes.size()));
  return grid.Serialize(archive);
}

// Writes the high byte first, as the save does: 280 becomes 01 18 and -1 becomes FF FF.
void PutInt16(std::vector<uint8_t>& bytes, size_t at, int v) {
  bytes[at] = static_cast<uint8_t>((v >> 8) & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(v & 0xFF);
}

TEST(Match70GridSave, TargetsAndStrikesFollowTheCells) {
  Match70Grid grid;
  RecordingListener events;
  grid.SetListener(&events);
  StartRound(grid, 6);
  int row = 0, column = 0;
  ASSERT_TRUE(FindOther(grid, false, &row, &column));
  grid.OnCellClick(row, column);
  grid.OnCellClick(row, column);
  ASSERT_TRUE(FindTarget(grid, 1, &row, &column));
  grid.OnCellClick(row, column);  // saved mid-hit: the refill and a new target are in the save
  const std::vector<uint8_t> bytes = Record(grid);
  // After the 252 bytes of cells come three targets of two bytes each, from 252, and the strikes
  // at 258.
  ASSERT_EQ(bytes.size(), 84u * 3 + 8);
  for (int b = 0; b < 3; ++b) {
    const int t = static_cast<int16_t>((bytes[252 + 2 * b] << 8) | bytes[253 + 2 * b]);
    EXPECT_GE(t, 0);
  }
  EXPECT_EQ((bytes[258] << 8) | bytes[259], 2);

  Match70Grid resumed;
  // The round is set before reading, and StartLevel(true) follows it, keeping the strikes and
  // targets that were read.
  ASSERT_TRUE(resumed.SetRound(6));
  ASSERT_TRUE(Read(resumed, bytes));
  ASSERT_TRUE(resumed.StartLevel(true));
  EXPECT_EQ(resumed.GetStrikesUsed(), 2);
  for (int b = 0; b < 3; ++b) {
    EXPECT_TRUE(resumed.IsOnBoard(resumed.GetTarget(b)));
    EXPECT_EQ(resumed.GetShownKind(b), -1);  // the restored targets flip in
  }
  ExpectAllDifferent(resumed);
}

TEST(Match70GridSave, RecordsOutOfRangeAreRefused) {
  Match70Grid grid;
  StartRound(grid, 12);  // six strikes allowed
  const std::vector<uint8_t> good = Record(grid);
  int firstCell = 0;
  while (!grid.IsPresent(firstCell / 12, firstCell % 12)) ++firstCell;
  // Two different cells of the shape are needed to put one kind on the board twice.
  int secondCell = firstCell + 1;
  while (!grid.IsPresent(secondCell / 12, secondCell % 12)) ++secondCell;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Each case starts from its own copy of the good record, so exactly one thing is wrong in it.
  auto edit = [&](const char* what, auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    cases.push_back({what, b});
  };
  // A count equal to the allowance would be a round already lost, so only 0 to 5 can be resumed
  // here.
  edit("strikes at the allowance", [](auto& b) { PutInt16(b, 258, 6); });
  edit("strikes above it", [](auto& b) { PutInt16(b, 258, 9); });
  edit("negative strikes", [](auto& b) { PutInt16(b, 258, -1); });
  edit("a target beyond the kinds", [](auto& b) { PutInt16(b, 252, 280); });
  // Copies the first target over the second.
  edit("a target twice", [&](auto& b) { PutInt16(b, 254, (b[252] << 8) | b[253]); });
  edit("a target not on the board", [&](auto& b) {
    // Looks for the lowest kind that no cell holds. It is a valid kind, so only its absence from
    // the board can cause the refusal.
    std::set<int> on;
    for (int i = 0; i < 84; ++i)
      on.insert(static_cast<int16_t>((b[3 * i + 1] << 8) | b[3 * i + 2]));
    int k = 0;
    while (on.count(k)) ++k;
    PutInt16(b, 252, k);
  });
  edit("a kind twice on the board", [&](auto& b) {
    b[3 * secondCell + 1] = b[3 * firstCell + 1];
    b[3 * secondCell + 2] = b[3 * firstCell + 2];
  });
  edit("a kind beyond the kinds", [&](auto& b) { PutInt16(b, 3 * firstCell + 1, 300); });
  for (const Case& c : cases) {
    Match70Grid target;
    // Another seed gives this grid a board of its own, which the refused record must not touch.
    StartRound(target, 12, 99);
    const int strikes = target.GetStrikesUsed(), t0 = target.GetTarget(0);
    EXPECT_FALSE(Read(target, c.bytes)) << c.what;
    // Reading is all or nothing: after a refusal the strikes and the first target are as before.
    EXPECT_EQ(target.GetStrikesUsed(), strikes) << c.what;
    EXPECT_EQ(target.GetTarget(0), t0) << c.what;
  }
  Match70Grid target;
  StartRound(target, 12, 99);
  // The unedited record is accepted, which shows that the refusals above come from the edits.
  EXPECT_TRUE(Read(target, good));
  EXPECT_EQ(target.GetTarget(0), grid.GetTarget(0));
}

}  // namespace
