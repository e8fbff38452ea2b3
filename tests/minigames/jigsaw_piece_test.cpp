// The jigsaw's pieces without a screen: the shape of each place by round, the list's orders
// (sorted insert, move to back, edges raised), the hit test through the cut image's pixels and
// its edges, the scatter around the solution and the save form of pieces and lists.
#include "minigames/jigsaw_piece.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/random.h"
#include "game/game_ids.h"

namespace {

// Next takes no piece, so the list itself holds the place of the walk; two walks over the same
// list must not be nested. The result runs from head to tail, which puts the topmost piece last.
std::vector<int> Order(JigsawPieceList& list) {
  std::vector<int> out;
  for (JigsawPiece* p = list.First(); p; p = list.Next()) out.push_back(p->Index());
  return out;
}

// Pushes row by row, so the list starts in index order, 0 to 27, where an index is row * 7 +
// column.
void FillGrid(JigsawPieceList& list, int w = 100, int h = 90) {
  for (int r = 0; r < kJigsawRows; ++r)
    for (int c = 0; c < kJigsawColumns; ++c) list.PushBack(new JigsawPiece(c, r, w, h, 0));
}

TEST(JigsawShape, ClassesAndVariantsFollowThePlaceAndTheRound) {
  struct Case {
    int column, row, parity, mask;
  };
  // In these cases a place has a knob when column + row + parity is odd and a hole when it is
  // even: (6, 3) with parity 1 gives 10, a hole, and (2, 3) with parity 0 gives 5, a knob.
  for (const Case& c :
       {Case{0, 0, 1, ids::MASK_TOPLEFT_KNOB}, Case{0, 0, 0, ids::MASK_TOPLEFT_HOLE},
        Case{6, 3, 1, ids::MASK_BOTTOMRIGHT_HOLE}, Case{6, 0, 1, ids::MASK_TOPRIGHT_KNOB},
        Case{3, 0, 1, ids::MASK_TOPSIDE_HOLE}, Case{0, 2, 0, ids::MASK_LEFTSIDE_HOLE},
        Case{6, 1, 1, ids::MASK_RIGHTSIDE_HOLE}, Case{2, 3, 0, ids::MASK_BOTTOMSIDE_KNOB},
        Case{3, 1, 1, ids::MASK_MIDDLE_KNOB}, Case{4, 1, 1, ids::MASK_MIDDLE_HOLE}}) {
    const JigsawShape s = JigsawShapeOf(c.column, c.row, c.parity);
    EXPECT_EQ(s.mask, c.mask) << c.column << "," << c.row << " parity " << c.parity;
    // The three id families must be numbered in the same order, so that one offset from a family's
    // first id picks the matching mask, overlay and shadow.
    EXPECT_EQ(s.overlay - ids::OVERLAY_TOPLEFT_KNOB, s.mask - ids::MASK_TOPLEFT_KNOB);
    EXPECT_EQ(s.shadow - ids::SHADOW_TOPLEFT_KNOB, s.mask - ids::MASK_TOPLEFT_KNOB);
  }
}

TEST(JigsawPieceList, SortedInsertMoveToBackSwapAndRemove) {
  JigsawPieceList list;
  list.InsertSorted(new JigsawPiece(0, 0, 1, 1, 0));  // sum 0
  list.InsertSorted(new JigsawPiece(2, 1, 1, 1, 0));  // sum 3
  list.InsertSorted(new JigsawPiece(1, 0, 1, 1, 0));  // sum 1
  list.InsertSorted(new JigsawPiece(0, 3, 1, 1, 0));  // sum 3, after the other 3
  // The larger column + row comes first. (2, 1) has index 1 * 7 + 2 = 9 and (0, 3) has 21.
  EXPECT_EQ(Order(list), (std::vector<int>{9, 21, 1, 0}));
  list.MoveToBack(list.At(0));
  EXPECT_EQ(Order(list), (std::vector<int>{21, 1, 0, 9}));
  EXPECT_TRUE(list.SwapAt(0, 3));
  // Swapping a place with itself, or with index 4 when the last one is 3, reports false and must
  // leave the order as it was.
  EXPECT_FALSE(list.SwapAt(1, 1));
  EXPECT_FALSE(list.SwapAt(0, 4));
  EXPECT_EQ(Order(list), (std::vector<int>{9, 1, 0, 21}));
  JigsawPiece outside(5, 2, 1, 1, 0);
  EXPECT_FALSE(list.Remove(&outside, false));
  EXPECT_TRUE(list.Remove(list.At(1), true));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Tail()->Index(), 21);
}

TEST(JigsawPieceList, RaisedEdgesPutCornersOnTopOfEdgesOnTopOfTheRest) {
  JigsawPieceList list;
  FillGrid(list);
  list.RaiseEdges();
  const std::vector<int> order = Order(list);
  ASSERT_EQ(order.size(), 28u);
  // Corners rank 2, the rest of the top row and left column 1, everything else 0. The right column
  // and bottom row count as edges only at their corners: piece 7 at (0, 1) ranks 1, piece 13 at
  // (6, 1) ranks 0.
  auto rank = [&](int p) {
    const int c = p % 7, r = p / 7;
    if ((r == 0 || r == 3) && (c == 0 || c == 6)) return 2;
    return r == 0 || c == 0 ? 1 : 0;
  };
  for (size_t i = 1; i < order.size(); ++i) EXPECT_LE(rank(order[i - 1]), rank(order[i])) << i;
  EXPECT_EQ(rank(order.back()), 2);
}

TEST(JigsawPieceList, TheHitTestAsksTheCutImageAndStaysInsideThePiece) {
  JigsawPieceList list;
  auto* below = new JigsawPiece(0, 0, 50, 40, 0);
  auto* above = new JigsawPiece(1, 0, 50, 40, 0);
  below->x = 100, below->y = 100;
  above->x = 120, above->y = 110;
  list.PushBack(below);
  list.PushBack(above);
  std::vector<std::pair<int, int>> asked;
  // The cut image's cell of piece (1, 0) starts at x = 60; its top-left 5 x 5 is transparent.
  auto opaque = [&](int x, int y) {
    asked.push_back({x, y});
    return !(x >= 60 && x < 65 && y < 5);
  };
  // The point lies in both pieces and the tail wins. It is (5, 5) inside that piece, so the pixel
  // asked for is (65, 5), just past the transparent corner.
  EXPECT_EQ(list.HitTestWith(125, 115, 60, 50, opaque), above);
  EXPECT_EQ(list.HitTestWith(121, 111, 60, 50, opaque), below);  // a transparent corner
  // Offset (49, 39) is the last pixel of a 50 by 40 piece; one further in either direction is
  // outside.
  EXPECT_EQ(list.HitTestWith(169, 149, 60, 50, opaque), above);
  asked.clear();
  // The right and bottom edges belong to the next cell of the cut image: never read.
  EXPECT_EQ(list.HitTestWith(170, 130, 60, 50, opaque), nullptr);
  EXPECT_EQ(list.HitTestWith(130, 150, 60, 50, opaque), nullptr);
  for (auto [x, y] : asked) {
    EXPECT_LT(x, 60 + 50);
    EXPECT_LT(y, 40);
  }
  // The point is 10 across and 5 down from the origin of one piece and just as far from the
  // other's, so this tie goes to the piece nearer the tail.
  EXPECT_EQ(list.FindNearOrigin(110, 105), above);
  EXPECT_EQ(list.FindNearOrigin(500, 500), above);  // none there: the tail
  JigsawPieceList empty;
  EXPECT_EQ(empty.FindNearOrigin(0, 0), nullptr);
}

TEST(JigsawPieceList, TheScatterPutsTwelveLeftAndSixteenAboveInsideTheBounds) {
  const Rect bounds{0, 0, 800, 520};
  const int x0 = 240, y0 = 190, cell = 120;
  for (unsigned seed : {1u, 7u, 99u}) {
    // Seeding before the scatter makes each run repeatable, and the messages name the seed that
    // failed.
    SeedRandom(seed);
    JigsawPieceList list;
    FillGrid(list, 110, 100);
    list.Scatter(bounds, x0, y0, cell);
    int left = 0, above = 0;
    for (JigsawPiece* p = list.First(); p; p = list.Next()) {
      EXPECT_GE(p->x, bounds.left);
      EXPECT_GE(p->y, bounds.top);
      EXPECT_LE(p->x + p->width, bounds.right) << seed;
      EXPECT_LE(p->y + p->height, bounds.bottom) << seed;
      // None lies on the solution: each is left of it or above it.
      const bool isLeft = p->x + p->width <= x0, isAbove = p->y + p->height <= y0;
      EXPECT_TRUE(isLeft || isAbove) << seed;
      // A piece in the top-left corner is both left and above and counts twice, so the two totals
      // can exceed 28 and are checked as lower bounds.
      left += isLeft;
      above += isAbove;
    }
    EXPECT_GE(left, 12) << seed;
    EXPECT_GE(above, 16) << seed;
  }
}

// Writes to memory instead of a file and copies the bytes out while the archive that holds them
// still exists.
std::vector<uint8_t> Bytes(JigsawPieceList& list) {
  SaveArchive out;
  out.OpenWriteMemory();
  list.Serialize(&out);
  return std::vector<uint8_t>(out.GetWriteData(), out.GetWriteData() + out.GetWriteLength());
}

TEST(JigsawPieceList, TheSaveFormIsTheCountThenColumnRowAndPosition) {
  JigsawPieceList list;
  auto* a = new JigsawPiece(3, 2, 10, 10, 0);
  // The values show the byte order and the sign: 300 is stored as 01 2C, high byte first, and -2
  // as FF FE. Each piece takes 6 bytes, so two pieces and the count make 14.
  a->x = 300, a->y = -2;
  list.PushBack(a);
  auto* b = new JigsawPiece(6, 0, 10, 10, 0);
  b->x = 0x1234, b->y = 7;
  list.PushBack(b);
  const std::vector<uint8_t> bytes = Bytes(list);
  EXPECT_EQ(bytes,
            (std::vector<uint8_t>{0, 2, 3, 2, 0x01, 0x2C, 0xFF, 0xFE, 6, 0, 0x12, 0x34, 0, 7}));
  SaveArchive in;
  in.OpenReadMemory(bytes.data(), static_cast<int>(bytes.size()));
  JigsawPieceList back;
  back.Serialize(&in);
  EXPECT_FALSE(back.ReadFailed());
  // Writing the restored list again compares every saved field at once, including the order of the
  // pieces.
  EXPECT_EQ(Bytes(back), bytes);

  JigsawPieceList empty, emptyBack;
  const std::vector<uint8_t> none = Bytes(empty);
  EXPECT_EQ(none, (std::vector<uint8_t>{0, 0}));
  in.OpenReadMemory(none.data(), 2);
  emptyBack.Serialize(&in);
  EXPECT_TRUE(emptyBack.IsEmpty());
  EXPECT_FALSE(emptyBack.ReadFailed());

  // 29 is one more than the puzzle's 28 places. A refused list must also end up empty, not partly
  // filled.
  const std::vector<uint8_t> tooMany{0, 29};
  in.OpenReadMemory(tooMany.data(), 2);
  JigsawPieceList refused;
  refused.Serialize(&in);
  EXPECT_TRUE(refused.ReadFailed());
  EXPECT_TRUE(refused.IsEmpty());
}

}  // namespace
