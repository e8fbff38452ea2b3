#pragma once
// Integer rectangle and point of the logical screen, shared by every layer of the engine, with
// the rectangle rules of the platform the engine was written against, one helper each.

// A rectangle with left/top inclusive and right/bottom exclusive, as the engine's hit tests use.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct IntPoint {
  int x = 0;
  int y = 0;
};

// Empty when it holds no pixel: right <= left or bottom <= top.
inline bool IsRectEmpty(const Rect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

inline bool PtInRect(const Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

inline void OffsetRect(Rect* r, int dx, int dy) {
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}

// The overlap of a and b; when they do not overlap, *out is the all-zero rectangle and the
// result false. out may be a or b.
inline bool IntersectRect(Rect* out, const Rect& a, const Rect& b) {
  const Rect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
               a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  *out = IsRectEmpty(r) ? Rect{} : r;
  return !IsRectEmpty(r);
}

// The smallest rectangle that holds both; an empty one adds nothing. out may be a or b.
inline void UnionRect(Rect* out, const Rect& a, const Rect& b) {
  if (IsRectEmpty(b)) {
    *out = IsRectEmpty(a) ? Rect{} : a;
    return;
  }
  if (IsRectEmpty(a)) {
    *out = b;
    return;
  }
  *out = Rect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
              a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}
