/*
 * Builds up a 3x3 matrix step by step and maps points and rectangles through it. Each composing
 * call fills a small operation matrix and hands it to PreMultiply, which replaces m, so the order
 * of calls decides the result. The mapping and query methods read m without changing it.
 * TransformRect takes a shortcut when IsIdentity holds and otherwise sends the corners through
 * TransformPoint.
 */
#include "engine/base/transform2d.h"

#include <cmath>
#include <cstring>

#include "engine/base/win_arith.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

Transform2D::Transform2D(const Transform2D* other) {
  if (other) {
    Assign(*other);
  } else {
    SetIdentity();
  }
}

void Transform2D::SetIdentity() {
  for (float& v : m) v = 0;
  m[0] = m[4] = m[8] = 1;
}

void Transform2D::Assign(const Transform2D& other) {
  std::memcpy(m, other.m, sizeof m);
}

// The product is built in r because later rows still read the old m. Translate(10, 0) followed by
// Scale(2, 2) leaves m[2] at 20: the scale also acts on the earlier translation.
void Transform2D::PreMultiply(const float o[9]) {
  float r[9];
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      r[row * 3 + col] =
          o[row * 3] * m[col] + o[row * 3 + 1] * m[3 + col] + o[row * 3 + 2] * m[6 + col];
    }
  }
  std::memcpy(m, r, sizeof m);
}

void Transform2D::Translate(float tx, float ty) {
  const float o[9] = {1, 0, tx, 0, 1, ty, 0, 0, 1};
  PreMultiply(o);
}

void Transform2D::Scale(float sx, float sy) {
  const float o[9] = {sx, 0, 0, 0, sy, 0, 0, 0, 1};
  PreMultiply(o);
}

// The sign is flipped because RotateRadians turns the other way for a positive angle. Rotate(90)
// makes s about -1, so the point (1, 0) goes to about (0, 1), which is downwards on the screen.
void Transform2D::Rotate(float degrees) {
  float radians = degrees * -kRadiansPerDegree;
  RotateRadians(radians);
}

void Transform2D::RotateRadians(float radians) {
  auto c = static_cast<float>(std::cos(static_cast<long double>(radians)));
  auto s = static_cast<float>(std::sin(static_cast<long double>(radians)));
  const float o[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
  PreMultiply(o);
}

void Transform2D::Skew(float degrees_x, float degrees_y) {
  float ax = degrees_x * kRadiansPerDegree;
  float ay = degrees_y * kRadiansPerDegree;
  SkewRadians(ax, ay);
}

// Both shears share one matrix, so each reads the unsheared coordinates: x' = x + tan(ax) * y and
// y' = y + tan(ay) * x. Two separate calls would compound instead.
void Transform2D::SkewRadians(float ax, float ay) {
  auto tx = static_cast<float>(std::tan(static_cast<long double>(ax)));
  auto ty = static_cast<float>(std::tan(static_cast<long double>(ay)));
  const float o[9] = {1, tx, 0, ty, 1, 0, 0, 0, 1};
  PreMultiply(o);
}

// A point goes through right first and then through this. The local product is what allows out to
// be one of the operands.
void Transform2D::Multiply(Transform2D* out, const Transform2D& right) const {
  Transform2D product(&right);
  product.PreMultiply(m);
  out->Assign(product);
}

PointF* Transform2D::TransformPoint(PointF* out, const PointF& in) const {
  PointF p = in;  // out may be the same point
  out->x = m[0] * p.x + m[1] * p.y + m[2];
  out->y = m[3] * p.x + m[4] * p.y + m[5];
  return out;
}

// The box starts at (65535, 65535, 0, 0), so right and bottom never drop below 0 and left and
// top never rise above 65535; drawing code relies on these bounds.
void Transform2D::TransformRect(Rect* out, const Rect& in) const {
  // IsIdentity ignores the translation, so it is applied here, cut toward zero: 2.7 moves the box
  // by 2. The sums are doubles, so an extreme edge saturates instead of overflowing.
  if (IsIdentity()) {
    double dx = SaturateToInt(m[2]);
    double dy = SaturateToInt(m[5]);
    *out = Rect{SaturateToInt(in.left + dx), SaturateToInt(in.top + dy),
                SaturateToInt(in.right + dx), SaturateToInt(in.bottom + dy)};
    return;
  }
  Rect box{65535, 65535, 0, 0};
  const PointF corners[4] = {
      {static_cast<float>(in.left), static_cast<float>(in.top)},
      {static_cast<float>(in.left), static_cast<float>(in.bottom)},
      {static_cast<float>(in.right), static_cast<float>(in.top)},
      {static_cast<float>(in.right), static_cast<float>(in.bottom)},
  };
  // Rotation or a flip can make any corner the extreme one, so each is tested against every side.
  // Rounding goes outwards: (1, 1, 5, 5) scaled by 0.5 spans 0.5 to 2.5 and gives (0, 0, 3, 3).
  for (const PointF& corner : corners) {
    PointF p;
    TransformPoint(&p, corner);
    int left = SaturateToInt(std::floor(p.x));
    int right = SaturateToInt(std::ceil(p.x));
    int top = SaturateToInt(std::floor(p.y));
    int bottom = SaturateToInt(std::ceil(p.y));
    if (left < box.left) box.left = left;
    if (right > box.right) box.right = right;
    if (top < box.top) box.top = top;
    if (bottom > box.bottom) box.bottom = bottom;
  }
  *out = box;
}

void Transform2D::GetAffineDoubles(double out[6]) const {
  for (int i = 0; i < 6; ++i) out[i] = m[i];
}

// The comparison is exact: two FlipX calls restore the identity, but Rotate(360) leaves a tiny
// sine and fails it.
bool Transform2D::IsIdentity() const {
  return m[1] == 0 && m[3] == 0 && m[6] == 0 && m[7] == 0 && m[0] == 1.0f && m[4] == 1.0f &&
         m[8] == 1.0f;
}

bool Transform2D::NeedsResample() const {
  return !IsIdentity() || std::floor(m[2]) != m[2] || std::floor(m[5]) != m[5];
}

bool Transform2D::IsDegenerate() const {
  return (m[0] == 0 && m[1] == 0 && m[2] == 0) || (m[3] == 0 && m[4] == 0 && m[5] == 0);
}
