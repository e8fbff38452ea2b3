// The pairs game's rules without a screen: the deal of each round, the face draw, clicks, the
// comparison times, the hint coin (also while two cards wait for their comparison), the hit test
// against the drawn places, and the board's record in the level save byte by byte with its
// checks.
#include "minigames/memory_game.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/save_archive.h"
#include "game/game_ids.h"

namespace {

// Counts what the game reports, so a test can check how often something happened instead of
// hooking into the game. Start, or the test itself, hands it to the game before the round is set
// and the cards are dealt, because the coin count is already reported by then. Each entry of
// counts keeps the number of coins and the pop flag, and back() is the latest report.
struct Recorder : MemoryListener {
  int pairs = 0, won = 0, half = 0, over = 0, twoLeft = 0, spins = 0, breaks = 0;
  std::vector<std::pair<int, bool>> counts;
  void OnMemorySound(int id) override {
    spins += id == ids::IDR_OGG_MINIGAME_TILE_SPIN;
    breaks += id == ids::IDR_OGG_WOOD_BREAK;
  }
  void OnMemoryPair(IntPoint, IntPoint) override { ++pairs; }
  void OnMemoryWon() override { ++won; }
  void OnMemoryRevealHalf() override { ++half; }
  void OnMemoryRevealOver() override { ++over; }
  void OnMemoryTwoPairsLeft() override { ++twoLeft; }
  void OnMemoryHintCount(int n, bool pop) override { counts.push_back({n, pop}); }
};

constexpr IntPoint kOrigin{106, 66};

class MemoryGameTest : public ::testing::Test {
 protected:
  // Brings the game to the first moment a card can be clicked. The fixed seed gives the same deal
  // on each run. A failed ASSERT here leaves only Start, not the test that called it.
  void Start(int round) {
    SeedRandom(7);
    game.SetListener(&rec);
    ASSERT_TRUE(game.SetRound(round));
    game.SetGeometry(kOrigin, 70, 64, 60, 60);
    game.DealCards();
    game.RestartReveal();
    // The reveal runs 2500 ms and is held 1500 ms at its middle, so 4000 ms in all; the extra 100
    // ms puts the clock clearly past its end.
    Run(2500 + 1500 + 100);
    ASSERT_TRUE(game.IsPlaying());
  }
  // Moves the game in 10 ms steps, each with the clock as it stands after the step. A time that is
  // no multiple of 10 is rounded up: 25 runs three steps.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 10) game.Update(10, now += 10);
  }
  // Clicks 5 pixels inside the card's drawn corner, so the click goes through the hit test and its
  // result tells whether the game took it.
  bool ClickCell(int r, int c) {
    const IntPoint p = game.CardPosition(r, c);
    return game.Click(p.x + 5, p.y + 5);
  }
  // Two cells of one face and a cell of another, all face down.
  void FindCells(int* a, int* b, int* other) {
    // The map is ordered by face, so a and b come from the lowest face still down and other from
    // the next one. At least two different faces must be down, or the second entry does not exist;
    // the last pair of a round has to be found another way.
    std::map<int, std::vector<int>> byFace;
    for (int i = 0; i < MemoryGame::kCells; ++i)
      if (!game.IsMatched(i / 8, i % 8)) byFace[game.GetFace(i / 8, i % 8)].push_back(i);
    *a = byFace.begin()->second[0];
    *b = byFace.begin()->second[1];
    *other = (++byFace.begin())->second[0];
  }
  MemoryGame game;
  Recorder rec;
  // The test's clock in ms. It goes on through all Run calls of a test and is also the time given
  // to UseHintCoin, so both share one time line.
  int now = 0;
};

TEST_F(MemoryGameTest, EachRoundDealsItsAreaInPairsWithItsHintCoins) {
  struct Case {
    int round, firstRow, rows, firstColumn, columns, coins;
  };
  // The area grows with the round: round 0 deals rows 1-3 and columns 1-6, 18 cells or 9 pairs,
  // and round 13 deals all 40 cells. Rounds 3 and 13 come without coins.
  for (const Case& c : {Case{0, 1, 3, 1, 6, 3}, Case{3, 1, 3, 1, 6, 0}, Case{5, 1, 3, 0, 8, 2},
                        Case{8, 0, 5, 1, 6, 2}, Case{11, 0, 5, 0, 8, 2}, Case{13, 0, 5, 0, 8, 0}}) {
    SeedRandom(static_cast<unsigned>(c.round) + 1);
    MemoryGame g;
    Recorder r;
    g.SetListener(&r);
    ASSERT_TRUE(g.SetRound(c.round));
    g.DealCards();
    std::map<int, int> faces;
    int dealt = 0;
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 8; ++col) {
        const bool in = row >= c.firstRow && row < c.firstRow + c.rows && col >= c.firstColumn &&
                        col < c.firstColumn + c.columns;
        // Cells outside the area count as matched and have face -1, so code that looks for
        // unmatched cells passes over them without knowing the area.
        EXPECT_EQ(g.IsMatched(row, col), !in) << c.round << " " << row << "," << col;
        if (!in) {
          EXPECT_EQ(g.GetFace(row, col), -1);
          continue;
        }
        ++dealt;
        // Dealt faces are multiples of 4; a record with a face such as 5 is refused on reading.
        EXPECT_EQ(g.GetFace(row, col) % 4, 0);
        ++faces[g.GetFace(row, col)];
      }
    }
    EXPECT_EQ(dealt, c.rows * c.columns) << c.round;
    // Only an even count is asked for, so a face dealt to four cells passes as two pairs.
    for (auto& [face, n] : faces) EXPECT_EQ(n % 2, 0) << c.round << " face " << face;
    EXPECT_EQ(g.GetHintCoins(), c.coins);
    ASSERT_FALSE(r.counts.empty());
    // The deal reports the coins with pop false; spending a coin reports them with pop true.
    EXPECT_EQ(r.counts.back(), std::make_pair(c.coins, false));
  }
  // Round 13 is the last one, and a higher number is refused through the return value.
  EXPECT_FALSE(MemoryGame().SetRound(14));
}

TEST_F(MemoryGameTest, TheShuffleStaysInsideAnAreaThatDoesNotStartAtTheCorner) {
  // Round 0's area starts at row 1, column 1: every dealt cell keeps a face after the shuffle,
  // and the cells outside keep none, whatever the draw.
  for (unsigned seed = 1; seed < 40; ++seed) {
    SeedRandom(seed);
    // No SetRound call is made: a new game stands at round 0.
    MemoryGame g;
    g.DealCards();
    for (int col = 0; col < 8; ++col) EXPECT_EQ(g.GetFace(0, col), -1) << seed;
    for (int row = 1; row < 4; ++row) {
      EXPECT_EQ(g.GetFace(row, 0), -1) << seed;
      EXPECT_EQ(g.GetFace(row, 7), -1) << seed;
      for (int col = 1; col < 7; ++col) EXPECT_GE(g.GetFace(row, col), 0) << seed;
    }
  }
}

TEST_F(MemoryGameTest, TheRevealHoldsAtItsMiddleAndThenPlayStarts) {
  game.SetListener(&rec);
  game.SetGeometry(kOrigin, 70, 64, 60, 60);
  game.DealCards();
  game.RestartReveal();
  // Half of 2500 ms is 1250, so 1240 ms stops one step short of the middle and the next 20 ms
  // cross it.
  Run(1240);
  EXPECT_EQ(rec.half, 0);
  Run(20);
  EXPECT_EQ(rec.half, 1);
  EXPECT_EQ(game.GetRevealLeft(), 1250);
  for (int r = 0; r < 5; ++r) EXPECT_TRUE(game.RevealRow(r).open) << r;
  // Now at 2740 ms. The hold lasts from 1250 to 2750, so the time left has not moved, and the
  // click below is still refused.
  Run(1480);
  EXPECT_EQ(game.GetRevealLeft(), 1250);  // the hold
  EXPECT_FALSE(game.Click(game.CardPosition(1, 1).x + 5, game.CardPosition(1, 1).y + 5));
  // At 4040 ms the second half, 2750 to 4000, is over as well.
  Run(1300);
  EXPECT_EQ(rec.over, 1);
  EXPECT_TRUE(game.IsPlaying());
  EXPECT_EQ(rec.spins, 6);  // rows 1-3 hold cards, once in each half
}

TEST_F(MemoryGameTest, DifferentCardsTurnBackAfter400MsAndEqualOnesGoAfter100) {
  Start(0);
  int a, b, other;
  FindCells(&a, &b, &other);
  ASSERT_TRUE(ClickCell(a / 8, a % 8));
  EXPECT_FALSE(ClickCell(a / 8, a % 8));  // the same card again
  ASSERT_TRUE(ClickCell(other / 8, other % 8));
  EXPECT_FALSE(ClickCell(b / 8, b % 8));  // two cards are open
  // After 300 ms the second card is fully open and the comparison time has just been set, with
  // nothing of it used up yet.
  Run(300);
  EXPECT_EQ(game.GetSlot(1).state, MemoryGame::kSlotOpen);
  EXPECT_EQ(game.GetCompareLeft(), 400);
  // 390 of the 400 ms pass and both cards stay open; the 20 ms after that cross the limit and
  // start the turn back.
  Run(390);
  EXPECT_EQ(game.GetSlot(0).state, MemoryGame::kSlotOpen);
  Run(20);
  EXPECT_EQ(game.GetSlot(0).state, MemoryGame::kSlotClosing);
  Run(400);
  EXPECT_EQ(game.GetSlot(0).state, MemoryGame::kSlotNone);

  ASSERT_TRUE(ClickCell(a / 8, a % 8));
  ASSERT_TRUE(ClickCell(b / 8, b % 8));
  Run(300);
  EXPECT_EQ(game.GetCompareLeft(), 100);
  // The pair goes in the last of these ten steps, which is why the match time below equals now
  // exactly. A longer run would break that check.
  Run(100);
  EXPECT_TRUE(game.IsMatched(a / 8, a % 8));
  EXPECT_TRUE(game.IsMatched(b / 8, b % 8));
  EXPECT_EQ(rec.pairs, 1);
  // Both cards of a pair share one breaking sound.
  EXPECT_EQ(rec.breaks, 1);
  EXPECT_FALSE(ClickCell(a / 8, a % 8));  // a matched cell
  EXPECT_EQ(game.GetLastMatchTime(), now);
}

TEST_F(MemoryGameTest, AHintCoinDuringAComparisonKeepsTheFoundPair) {
  Start(0);
  int a, b, other;
  FindCells(&a, &b, &other);
  ASSERT_TRUE(ClickCell(a / 8, a % 8));
  ASSERT_TRUE(ClickCell(b / 8, b % 8));
  Run(300);
  ASSERT_GT(game.GetCompareLeft(), 0);
  // The coin does not wait for the 100 ms to run out: it settles the open pair first, frees the
  // slots and then starts the reveal. Otherwise the reveal would cost the player a pair already
  // found.
  ASSERT_TRUE(game.UseHintCoin(now));
  EXPECT_TRUE(game.IsMatched(a / 8, a % 8));
  EXPECT_TRUE(game.IsMatched(b / 8, b % 8));
  EXPECT_EQ(game.GetCompareLeft(), 0);
  EXPECT_EQ(game.GetSlot(0).state, MemoryGame::kSlotNone);
  EXPECT_EQ(game.GetHintCoins(), 2);
  EXPECT_EQ(rec.counts.back(), std::make_pair(2, true));
  EXPECT_TRUE(game.IsRevealing());
  EXPECT_FALSE(game.UseHintCoin(now));  // not again until the reveal is over
  // A whole reveal takes 4000 ms, and the next coin is accepted only after it. Round 0 gives three
  // coins, so the third use leaves none.
  Run(4100);
  EXPECT_TRUE(game.UseHintCoin(now));
  Run(4100);
  EXPECT_TRUE(game.UseHintCoin(now));
  Run(4100);
  EXPECT_FALSE(game.UseHintCoin(now));  // none left
  EXPECT_EQ(game.GetHintCoins(), 0);
}

TEST_F(MemoryGameTest, TheHitTestFindsTheCardDrawnUnderThePoint) {
  game.SetGeometry(kOrigin, 70, 64, 60, 60);
  struct Case {
    int dx, dy, row, column;
  };
  // Each card's own corners, including column 7 (drawn 5 pixels left of 75 * 7) and row 4
  // (1 pixel lower), map to that card; the gaps map to none.
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 8; ++c) {
      const IntPoint p = game.CardPosition(r, c);
      // A card is 70 by 64 pixels, so offsets 0, 0 and 69, 63 are its first and last pixels.
      // Column 6 covers 450 to 519 from the origin and column 7 starts at 520, with no gap between
      // them.
      for (const Case& k : {Case{0, 0, r, c}, Case{69, 63, r, c}}) {
        int row = -1, column = -1;
        ASSERT_TRUE(game.CardAt(p.x + k.dx, p.y + k.dy, &row, &column)) << r << "," << c;
        EXPECT_EQ(row, k.row);
        EXPECT_EQ(column, k.column);
      }
    }
  }
  EXPECT_EQ(game.CardPosition(0, 7).x, kOrigin.x + 75 * 7 - 5);
  EXPECT_EQ(game.CardPosition(4, 0).y, kOrigin.y + 68 * 4 + 1);
  int row, column;
  // Offsets 70 to 74 lie between the first card and the second, which starts at 75.
  EXPECT_FALSE(game.CardAt(game.CardPosition(0, 0).x + 71, kOrigin.y + 5, &row, &column));
  EXPECT_FALSE(game.CardAt(kOrigin.x - 1, kOrigin.y + 5, &row, &column));
}

TEST_F(MemoryGameTest, TheLastPairWinsAndTwoPairsLeftAreReportedInRoundZero) {
  Start(0);
  for (int pair = 0; pair < 9; ++pair) {
    int a, b, other;
    // For the ninth pair only one face is down, so FindCells has no other card to give and the two
    // cells left are collected directly.
    if (pair < 8) {
      FindCells(&a, &b, &other);
    } else {
      std::vector<int> left;
      for (int i = 0; i < 40; ++i)
        if (!game.IsMatched(i / 8, i % 8)) left.push_back(i);
      ASSERT_EQ(left.size(), 2u);
      a = left[0];
      b = left[1];
    }
    ASSERT_TRUE(ClickCell(a / 8, a % 8));
    ASSERT_TRUE(ClickCell(b / 8, b % 8));
    // 300 ms to turn the second card and 100 ms to compare leave time to spare, so the next click
    // finds both slots free.
    Run(500);
    // Pair 6 is the seventh found of nine, which leaves two.
    if (pair == 6) {
      EXPECT_EQ(rec.twoLeft, 1);
    }
  }
  EXPECT_EQ(rec.pairs, 9);
  EXPECT_EQ(rec.won, 1);
  EXPECT_TRUE(game.IsWon());
  EXPECT_FALSE(game.IsPlaying());
  EXPECT_TRUE(game.AllMatched());
}

// Serialize works in both directions; the way the archive was opened decides whether the board is
// written or read.
std::vector<uint8_t> Write(MemoryGame& g) {
  SaveArchive out;
  out.OpenWriteMemory();
  g.Serialize(out);
  return std::vector<uint8_t>(out.GetWriteData(), out.GetWriteData() + out.GetWriteLength());
}

bool Read(MemoryGame& g, const std::vector<uint8_t>& bytes) {
  SaveArchive in;
  in.OpenReadMemory(bytes.data(), static_cast<int>(bytes.size()));
  return g.Serialize(in);
}

TEST_F(MemoryGameTest, TheRecordIsMatchedAndFaceOfEachCellThenTheHintCoins) {
  SeedRandom(11);
  game.DealCards();
  // A found pair: (1, 1) and its partner.
  for (int i = 0; i < 40; ++i) {
    // Cell 9 is (1, 1) itself, 1 * 8 + 1. Its partner is marked as well, since a record with one
    // card of a pair found alone is refused.
    if (i != 9 && game.GetFace(i / 8, i % 8) == game.GetFace(1, 1)) {
      game.SetCell(i / 8, i % 8, true, game.GetFace(1, 1));
      break;
    }
  }
  game.SetCell(1, 1, true, game.GetFace(1, 1));
  game.SetHintCoins(2);
  const std::vector<uint8_t> bytes = Write(game);
  ASSERT_EQ(bytes.size(), 40u * 3 + 1);
  for (int i = 0; i < 40; ++i) {
    const int face = game.GetFace(i / 8, i % 8);
    EXPECT_EQ(bytes[3 * i], game.IsMatched(i / 8, i % 8) ? 1 : 0) << i;
    // The face takes two bytes, high byte first: 276 would be 0x01, 0x14, and -1 is 0xFF, 0xFF.
    EXPECT_EQ(bytes[3 * i + 1], (face >> 8) & 0xFF) << i;
    EXPECT_EQ(bytes[3 * i + 2], face & 0xFF) << i;
  }
  EXPECT_EQ(bytes[0], 1);  // outside the area: matched, face -1
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(bytes[120], 2);
  MemoryGame back;
  ASSERT_TRUE(Read(back, bytes));
  // Writing the board again and comparing bytes covers all cells and the coins at once.
  EXPECT_EQ(Write(back), bytes);
  EXPECT_EQ(back.GetHintCoins(), 2);
}

TEST_F(MemoryGameTest, ARecordThatDoesNotFitTheRoundIsRefusedAndTheBoardKept) {
  SeedRandom(11);
  game.DealCards();
  const std::vector<uint8_t> good = Write(game);
  const int cell = 1 * 8 + 1;  // inside round 0's area
  // Returns a copy of the good record with one cell's face replaced; its matched byte stays as it
  // was.
  auto withFace = [&](int at, int face) {
    std::vector<uint8_t> b = good;
    b[3 * at + 1] = static_cast<uint8_t>((face >> 8) & 0xFF);
    b[3 * at + 2] = static_cast<uint8_t>(face & 0xFF);
    return b;
  };
  std::vector<uint8_t> outsideOpen = good;
  outsideOpen[0] = 0;
  std::vector<uint8_t> allFound = good;
  for (int i = 0; i < 40; ++i) allFound[3 * i] = 1;
  std::vector<uint8_t> tooManyCoins = good;
  // Round 0 gives three coins, so four is one too many. 0xFF in the next record is read as a
  // signed byte, -1.
  tooManyCoins[120] = 4;
  std::vector<uint8_t> negativeCoins = good;
  negativeCoins[120] = 0xFF;
  std::vector<uint8_t> oddFace = good;  // one card of a pair found alone
  oddFace[3 * cell] = 1;
  // Only the coin byte is gone, so all 40 cells can be read before the record turns out too short.
  std::vector<uint8_t> shortRecord(good.begin(), good.end() - 1);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  for (const Case& c :
       {Case{"face past the sheets", withFace(cell, 280)},
        Case{"face of no family", withFace(cell, 5)},
        Case{"dealt cell without a face", withFace(cell, -1)},
        Case{"face outside the area", withFace(0, 4)},
        Case{"open cell outside the area", outsideOpen}, Case{"nothing left to find", allFound},
        Case{"more coins than the round", tooManyCoins}, Case{"negative coins", negativeCoins},
        Case{"an unpaired card", oddFace}, Case{"short record", shortRecord}}) {
    MemoryGame g;
    g.DealCards();
    const std::vector<uint8_t> before = Write(g);
    EXPECT_FALSE(Read(g, c.bytes)) << c.what;
    // Reading must be all or nothing: even when the fault shows at the last byte, no cell may have
    // been changed.
    EXPECT_EQ(Write(g), before) << c.what;
  }
}

}  // namespace
