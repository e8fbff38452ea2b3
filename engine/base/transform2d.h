#pragma once
// Transform2D: the 3x3 affine matrix every transformed drawing is described with. Row-major m[0]
// to m[8]; a point maps to x' = m0*x + m1*y + m2, y' = m3*x + m4*y + m5, and the third row stays
// (0, 0, 1). Every composing operation pre-multiplies (M = O x M), so a point goes through the
// operations in the order they were called. On the screen (y down) a positive angle turns
// clockwise.
#include "engine/base/rect.h"

struct PointF {
  float x = 0;
  float y = 0;

  void Add(const PointF& other) {
    x += other.x;
    y += other.y;
  }
};

class Transform2D {
 public:
  Transform2D() { SetIdentity(); }
  // Copies the matrix pointed to, or the identity for null.
  explicit Transform2D(const Transform2D* other);

  void SetIdentity();
  void Assign(const Transform2D& other);

  void Translate(float tx, float ty);
  void Scale(float sx, float sy);
  void FlipX() { Scale(-1, 1); }
  void FlipY() { Scale(1, -1); }
  void Rotate(float degrees);
  void RotateRadians(float radians);
  void Skew(float degrees_x, float degrees_y);
  void SkewRadians(float ax, float ay);

  // out = this x right. out may be this or right.
  void Multiply(Transform2D* out, const Transform2D& right) const;

  PointF* TransformPoint(PointF* out, const PointF& in) const;
  // The bounding box of the mapped corners (see the .cpp for the clamping of its start).
  void TransformRect(Rect* out, const Rect& in) const;
  void GetAffineDoubles(double out[6]) const;

  // No rotation, scale or skew; the translation is not looked at.
  bool IsIdentity() const;
  // Not a plain copy: IsIdentity fails or the translation is not whole pixels.
  bool NeedsResample() const;
  // Collapses the plane onto a line in x or y.
  bool IsDegenerate() const;

  float m[9];

 private:
  void PreMultiply(const float o[9]);
};
