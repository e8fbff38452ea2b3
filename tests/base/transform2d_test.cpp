/*
 * Checks a 3x3 transform built up by successive calls, where each new operation acts on the result
 * of those before it. Map sends single points through it, with tolerances where sines and cosines
 * are involved. Further tests compare a matrix product with the same steps made by calls, and
 * check the predicates and the integer bounds of a transformed rectangle.
 */
#include "engine/base/transform2d.h"

#include <gtest/gtest.h>

#include "engine/base/rect.h"

namespace {

PointF Map(const Transform2D& t, float x, float y) {
  PointF out;
  t.TransformPoint(&out, PointF{x, y});
  return out;
}

TEST(Transform2D, OperationsApplyInTheOrderCalled) {
  Transform2D t;
  t.Translate(10, 0);
  t.Rotate(90);
  // The origin moves to (10, 0) and then turns to (0, 10). In the opposite order it would end at
  // (10, 0).
  PointF p = Map(t, 0, 0);
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.y, 10, 1e-4);

  Transform2D r;
  r.Rotate(90);
  p = Map(r, 1, 0);
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);

  Transform2D s;
  s.Scale(2, 3);
  s.Translate(1, 1);
  p = Map(s, 1, 1);
  EXPECT_FLOAT_EQ(p.x, 3);
  EXPECT_FLOAT_EQ(p.y, 4);
}

TEST(Transform2D, FlipsAndSkew) {
  Transform2D f;
  f.FlipX();
  f.FlipY();
  PointF p = Map(f, 2, 3);
  EXPECT_FLOAT_EQ(p.x, -2);
  EXPECT_FLOAT_EQ(p.y, -3);

  Transform2D k;
  k.Skew(45, 0);
  p = Map(k, 0, 2);
  EXPECT_NEAR(p.x, 2, 1e-5);  // x moves by tan(45) per unit of y
  EXPECT_FLOAT_EQ(p.y, 2);
}

TEST(Transform2D, MultiplyAgreesWithComposition) {
  Transform2D a;
  a.Rotate(30);
  a.Translate(5, -2);
  Transform2D b;
  b.Scale(2, 0.5f);
  Transform2D product;
  a.Multiply(&product, b);  // b first, then a
  // Starts as a copy of b and then repeats the steps of a, which is the order the product stands
  // for.
  Transform2D composed(&b);
  composed.Rotate(30);
  composed.Translate(5, -2);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(product.m[i], composed.m[i], 1e-5) << i;
  // The output is also an input, so elements must not be overwritten while they are still needed.
  a.Multiply(&a, b);  // in place
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(a.m[i], composed.m[i], 1e-5) << i;

  Transform2D identity(nullptr);
  EXPECT_TRUE(identity.IsIdentity());
  double d[6];
  composed.GetAffineDoubles(d);
  EXPECT_EQ(d[2], static_cast<double>(composed.m[2]));
}

TEST(Transform2D, Tests) {
  Transform2D t;
  t.Translate(2.5f, 3);
  // IsIdentity ignores the translation. A caller that needs to know whether points move cannot
  // rely on it alone.
  EXPECT_TRUE(t.IsIdentity());
  EXPECT_TRUE(t.NeedsResample());
  Transform2D whole;
  whole.Translate(-4, 7);
  // A move by whole pixels maps pixels onto pixels; the half pixel above does not.
  EXPECT_FALSE(whole.NeedsResample());
  Transform2D scaled;
  scaled.Scale(1, 2);
  EXPECT_FALSE(scaled.IsIdentity());
  EXPECT_TRUE(scaled.NeedsResample());
  EXPECT_FALSE(scaled.IsDegenerate());
  Transform2D flat;
  flat.Scale(0, 1);
  EXPECT_TRUE(flat.IsDegenerate());
  flat.Translate(5, 0);  // every point lands on x = 5: a line, but not the test's degenerate
  EXPECT_FALSE(flat.IsDegenerate());
  Transform2D line;
  line.Scale(1, 0);
  EXPECT_TRUE(line.IsDegenerate());
}

TEST(Transform2D, TransformRect) {
  struct Case {
    const char* name;
    Transform2D t;
    Rect in, expected;
  };
  Transform2D translated;
  translated.Translate(2.5f, 3);
  Transform2D mirrored;
  mirrored.Scale(-1, 1);
  Transform2D rotated;
  rotated.Rotate(90);
  Transform2D far_left;
  far_left.Scale(1.5f, 1);
  // The rectangle spans 0 to 15 after scaling and -100 to -85 after the move, yet the expected
  // right edge is 0.
  far_left.Translate(-100, 0);
  const Case cases[] = {
      {"translation truncates", translated, {0, 0, 10, 10}, {2, 3, 12, 13}},
      {"mirror", mirrored, {0, 0, 10, 10}, {-10, 0, 0, 10}},
      // cos of the float quarter turn is -4e-8, which reaches just above the top edge.
      {"quarter turn", rotated, {0, 0, 10, 20}, {-20, -1, 0, 10}},
      {"right edge never below 0", far_left, {0, 0, 10, 10}, {-100, 0, 0, 10}},
  };
  for (const Case& c : cases) {
    Rect out;
    c.t.TransformRect(&out, c.in);
    EXPECT_EQ(out.left, c.expected.left) << c.name;
    EXPECT_EQ(out.top, c.expected.top) << c.name;
    EXPECT_EQ(out.right, c.expected.right) << c.name;
    EXPECT_EQ(out.bottom, c.expected.bottom) << c.name;
  }
}

}  // namespace
