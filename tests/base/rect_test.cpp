/*
 * Checks rectangle arithmetic on half-open rectangles, where right and bottom lie just outside.
 * Intersection and union write through an output pointer, and both give an all-zero rectangle when
 * nothing remains. Same compares the four edges exactly, so an empty result with leftover
 * coordinates does not pass.
 */
#include "engine/base/rect.h"

#include <gtest/gtest.h>

namespace {

bool Same(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Rect, IntersectKeepsTheOverlapAndZeroesNone) {
  struct Case {
    Rect a, b, want;
    bool overlaps;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, true},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},
      // Touching edges share no pixel: right and bottom are exclusive.
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {}, false},
      {{0, 0, 10, 10}, {30, 30, 40, 40}, {}, false},
      {{5, 5, 5, 9}, {0, 0, 10, 10}, {}, false},
  };
  for (const Case& c : cases) {
    // Preset to junk, so a call that returns false without clearing the output fails the
    // comparison with zeros.
    Rect out{1, 2, 3, 4};
    EXPECT_EQ(IntersectRect(&out, c.a, c.b), c.overlaps);
    EXPECT_TRUE(Same(out, c.want))
        << out.left << "," << out.top << "," << out.right << "," << out.bottom;
  }
  // The result may be written over one of the inputs.
  Rect a{0, 0, 10, 10};
  EXPECT_TRUE(IntersectRect(&a, a, Rect{4, -5, 30, 6}));
  EXPECT_TRUE(Same(a, Rect{4, 0, 10, 6}));
}

TEST(Rect, UnionIgnoresEmptyRectangles) {
  struct Case {
    Rect a, b, want;
  };
  // {3, 3, 2, 9} has its right edge below its left and counts as empty, just like zero width.
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {0, 0, 20, 20}},
      {{}, {5, 5, 20, 20}, {5, 5, 20, 20}},
      {{0, 0, 10, 10}, {50, 50, 50, 60}, {0, 0, 10, 10}},
      {{7, 7, 7, 7}, {3, 3, 2, 9}, {}},
  };
  for (const Case& c : cases) {
    Rect out{1, 2, 3, 4};
    UnionRect(&out, c.a, c.b);
    EXPECT_TRUE(Same(out, c.want))
        << out.left << "," << out.top << "," << out.right << "," << out.bottom;
  }
}

TEST(Rect, PointsOnTheRightAndBottomEdgesAreOutside) {
  const Rect r{10, 20, 30, 40};
  EXPECT_TRUE(PtInRect(r, 10, 20));
  // The last point inside: one less than right and bottom.
  EXPECT_TRUE(PtInRect(r, 29, 39));
  EXPECT_FALSE(PtInRect(r, 30, 25));
  EXPECT_FALSE(PtInRect(r, 15, 40));
  EXPECT_FALSE(PtInRect(r, 9, 25));
  Rect moved = r;
  OffsetRect(&moved, -10, 5);
  EXPECT_TRUE(Same(moved, Rect{0, 25, 20, 45}));
}

}  // namespace
