// The demo's widget art, drawn with a small canvas: shapes are tested at 4 by 4 points per
// pixel, so their edges come out smooth, and painted over what is there.
#include "tests/demo/demo_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr float kPi = 3.14159265f;

// Parts run from 0 to 1, and the colour is not multiplied by its alpha. A value-initialised Colour
// is all zeros, which is fully clear.
struct Colour {
  float r, g, b, a;
};

// The colour parts are given from 0 to 255 but alpha from 0 to 1, so an alpha of 255 would be far
// out of range.
Colour Rgb(int r, int g, int b, float a = 1.0f) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// Gives p at t = 0 and q at t = 1. The clamp is needed because the gradients below pass shares
// outside that range for pixels beyond their ends.
Colour Mix(const Colour& p, const Colour& q, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
          p.a + (q.a - p.a) * t};
}

using Inside = std::function<bool(float x, float y)>;
using Paint = std::function<Colour(float x, float y)>;

// Holds the picture in floats while shapes are laid over each other, so rounding to bytes happens
// just once, in Take. Later fills cover earlier ones, which is why the drawing functions go from
// back to front.
class Canvas {
 public:
  // The pixels start out fully clear. The width is widened before the multiplication, so the
  // product is not computed in int.
  Canvas(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

  // Paints colour over every pixel of the box (x0, y0)-(x1, y1) by the share of its points that
  // lie inside the shape.
  void Fill(float x0, float y0, float x1, float y1, const Inside& inside, const Paint& paint) {
    // The box only picks the pixels to look at, rounded outwards and cut to the canvas. With
    // fractional bounds, parts of the shape just outside the box can still be painted; with whole
    // numbers it clips exactly.
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(width_, static_cast<int>(std::ceil(x1)));
    const int bottom = std::min(height_, static_cast<int>(std::ceil(y1)));
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy) {
          for (int sx = 0; sx < 4; ++sx) {
            // The points lie at 1/8, 3/8, 5/8 and 7/8 of the pixel in both directions, so none
            // falls on the pixel's own edge.
            if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
          }
        }
        if (hits == 0) continue;
        // The paint is asked once, at the pixel's centre, even if that centre lies outside the
        // shape, so a paint has to give a usable colour slightly beyond its shape.
        Colour c = paint(x + 0.5f, y + 0.5f);
        // A pixel with 8 of its 16 points inside gets half the paint's alpha. Two shapes that
        // share an edge therefore let a little of the background through along it.
        c.a *= hits / 16.0f;
        Over(x, y, c);
      }
    }
  }

  // Writes the rows from the top down, four bytes a pixel in the order r, g, b, a. The canvas is
  // left unchanged.
  DemoArtImage Take(const char* name) const {
    DemoArtImage image{name, width_, height_, {}};
    image.rgba.reserve(pixels_.size() * 4);
    for (const Colour& c : pixels_) {
      for (float v : {c.r, c.g, c.b, c.a}) {
        // The value is clamped before the cast, since a number outside 0 to 255 would wrap in a
        // byte. Rounding to nearest turns 0.5 into 127.5 and then 128.
        image.rgba.push_back(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
      }
    }
    return image;
  }

  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  // Lays c over the pixel with alpha kept separate from colour. Half-clear red over opaque blue
  // gives alpha 1 and an even mix; over a clear pixel it gives alpha 0.5 and still pure red,
  // because the division by a takes the weight out again.
  void Over(int x, int y, const Colour& c) {
    Colour& d = pixels_[static_cast<size_t>(y) * width_ + x];
    const float a = c.a + d.a * (1 - c.a);
    // Both colours are fully clear here, and going on would divide by zero.
    if (a <= 0) return;
    d.r = (c.r * c.a + d.r * d.a * (1 - c.a)) / a;
    d.g = (c.g * c.a + d.g * d.a * (1 - c.a)) / a;
    d.b = (c.b * c.a + d.b * d.a * (1 - c.a)) / a;
    // Alpha is stored last, as the three lines above still need the old one.
    d.a = a;
  }

  int width_;
  int height_;
  std::vector<Colour> pixels_ = {};
};

// ---- shapes ----

Inside RoundRect(float x0, float y0, float x1, float y1, float radius) {
  return [=](float x, float y) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    // Finds the nearest point of the rectangle shrunk by the radius; the test point is inside if
    // it is no further than the radius from it. For a box from 0 to 10 with radius 4, (1, 1) is
    // measured from (4, 4): 9 + 9 is more than 16, so the corner is cut off there. The radius must
    // not exceed half of either side, or std::clamp gets its bounds the wrong way round.
    const float cx = std::clamp(x, x0 + radius, x1 - radius);
    const float cy = std::clamp(y, y0 + radius, y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
}

Inside Ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    // A flat ellipse holds no points, and this also keeps the divisions below away from zero.
    if (rx <= 0 || ry <= 0) return false;
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1;
  };
}

Inside Circle(float cx, float cy, float r) {
  return Ellipse(cx, cy, r, r);
}

Inside Ring(float cx, float cy, float outer, float inner) {
  return [=](float x, float y) {
    // This is the squared distance, compared with squared radii, so no root is needed.
    const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d <= outer * outer && d >= inner * inner;
  };
}

// A stroke of width w from (ax, ay) to (bx, by) with round ends.
Inside Segment(float ax, float ay, float bx, float by, float w) {
  return [=](float x, float y) {
    const float dx = bx - ax, dy = by - ay;
    // Despite its name this is the squared length, which is what the projection below has to be
    // divided by.
    const float length = dx * dx + dy * dy;
    // The share of the way along the stroke at which the point lies closest. Clamping it to the
    // two ends is what makes them round, and a stroke of no length becomes a dot of width w.
    const float t =
        length > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length, 0.0f, 1.0f) : 0.0f;
    const float px = ax + t * dx - x, py = ay + t * dy - y;
    // A quarter of w squared is the square of half the width, the distance from the middle line to
    // the edge.
    return px * px + py * py <= w * w / 4;
  };
}

// Even-odd polygon.
Inside Polygon(std::vector<float> points) {
  // The points are x, y pairs, and the function keeps its own copy, so it can outlive the caller's
  // list.
  return [points](float x, float y) {
    bool in = false;
    const size_t n = points.size() / 2;
    // Starting j at the last point includes the closing edge, so the first point need not be
    // repeated.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const float xi = points[2 * i], yi = points[2 * i + 1];
      const float xj = points[2 * j], yj = points[2 * j + 1];
      // An edge counts if exactly one of its ends lies below y and it crosses to the right of x.
      // Level edges never pass the first test, so the division can't be by zero, and a corner
      // shared by two edges is not counted twice on a way through.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}

// A star of n points about (cx, cy), the first pointing up.
Inside Star(float cx, float cy, int n, float outer, float inner, float turn = 0) {
  std::vector<float> points;
  for (int i = 0; i < 2 * n; ++i) {
    // The 2 * n corners alternate between the outer and the inner radius. For five points they are
    // 36 degrees apart.
    const float angle = turn + i * kPi / n;
    const float r = i % 2 ? inner : outer;
    points.push_back(cx + r * std::sin(angle));
    // Y grows downwards, so the cosine is subtracted: with no turn the first corner is at (cx, cy
    // - outer).
    points.push_back(cy - r * std::cos(angle));
  }
  return Polygon(points);
}

Paint Solid(const Colour& c) {
  return [c](float, float) { return c; };
}

// The two heights must differ. Above y0 and below y1 the end colours simply go on, thanks to the
// clamp in Mix.
Paint Vertical(float y0, float y1, const Colour& top, const Colour& bottom) {
  return [=](float, float y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); };
}

// The radius must not be zero; beyond it the edge colour goes on. The centre need not be the
// shape's own, and several callers move it up and to the left for a highlight.
Paint Radial(float cx, float cy, float r, const Colour& centre, const Colour& edge) {
  return [=](float x, float y) {
    return Mix(centre, edge, std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r);
  };
}

// Looks at every pixel of the canvas, so nothing stops a shape from spilling into the next frame
// of a strip. Callers with strips either stay well inside the frame or use Fill with the frame as
// its box.
void FillShape(Canvas* c, const Inside& shape, const Paint& paint) {
  c->Fill(0, 0, static_cast<float>(c->Width()), static_cast<float>(c->Height()), shape, paint);
}

// ---- strips ----

// The left edge of frame i of a strip of frames of that width.
float FrameLeft(int i, int frameWidth) {
  // Two clear pixels separate neighbouring frames: for a width of 22 the frames start at 0, 24, 48
  // and 72. Whoever cuts the strip up has to use the same gap.
  return static_cast<float>(i * (frameWidth + 2));
}

int StripWidth(int frames, int frameWidth) {
  // There is no gap after the last frame, so four frames of 22 make 88 + 6 = 94.
  return frames * frameWidth + 2 * (frames - 1);
}

struct Tones {
  Colour top, bottom, border;
};

// A raised, rounded face with a border and a light top edge.
void Face(Canvas* c, float x0, float y0, float x1, float y1, float radius, const Tones& t,
          bool sunken) {
  // The border is a full shape with the face painted over it 2 pixels further in, so the order
  // matters. The inner radius shrinks by the same 2, which keeps the border evenly wide round the
  // corners and needs a radius of at least 2.
  c->Fill(x0, y0, x1, y1, RoundRect(x0, y0, x1, y1, radius), Solid(t.border));
  // Swapping the ends puts the dark tone at the top, which makes the face look pressed in.
  const Colour top = sunken ? t.bottom : t.top, bottom = sunken ? t.top : t.bottom;
  c->Fill(x0, y0, x1, y1, RoundRect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, radius - 2),
          Vertical(y0 + 2, y1 - 2, top, bottom));
  if (!sunken) {
    const Colour shine = Mix(top, Rgb(255, 255, 255), 0.45f);
    // The line of light is 1.5 high with a radius of 0.7, just under half its height, as RoundRect
    // requires. It starts and ends where the corners do.
    c->Fill(x0, y0, x1, y1, RoundRect(x0 + radius, y0 + 3, x1 - radius, y0 + 4.5f, 0.7f),
            Solid(shine));
  }
}

const Tones kNormal{Rgb(196, 122, 54), Rgb(138, 74, 28), Rgb(82, 42, 14)};
const Tones kHover{Rgb(232, 158, 76), Rgb(178, 102, 40), Rgb(110, 56, 18)};
const Tones kPressed{Rgb(150, 84, 34), Rgb(104, 54, 20), Rgb(64, 32, 10)};
const Tones kDisabled{Rgb(176, 168, 158), Rgb(142, 134, 126), Rgb(112, 106, 100)};
// The order is that of the frames in a strip. The array copies the four tones when the program
// starts, so they have to be defined above it.
const Tones kStates[4] = {kNormal, kHover, kPressed, kDisabled};

// Normal, hover, pressed and disabled.
DemoArtImage ButtonStrip(const char* name, int frameWidth, int frameHeight) {
  Canvas c(StripWidth(4, frameWidth), frameHeight);
  for (int i = 0; i < 4; ++i) {
    const float x = FrameLeft(i, frameWidth);
    // Frame 2 is the pressed one, drawn sunken as well as in darker tones.
    Face(&c, x, 0, x + frameWidth, static_cast<float>(frameHeight), 9, kStates[i], i == 2);
  }
  return c.Take(name);
}

// The list's scroll buttons: a face with a cream arrow.
DemoArtImage ArrowStrip(const char* name, bool up) {
  const int size = 22;
  Canvas c(StripWidth(4, size), size);
  for (int i = 0; i < 4; ++i) {
    const float x = FrameLeft(i, size);
    Face(&c, x, 0, x + size, size, 5, kStates[i], i == 2);
    // The arrow down is the arrow up mirrored about the middle of the 22 pixels: 22 - 6.5 = 15.5
    // and 22 - 14.5 = 7.5.
    const float tip = up ? 6.5f : 15.5f, base = up ? 14.5f : 7.5f;
    // On the pressed face the arrow moves one pixel right and down along with it.
    const float shift = i == 2 ? 1.0f : 0.0f;
    c.Fill(x, 0, x + size, size,
           Polygon({x + 11 + shift, tip + shift, x + 17 + shift, base + shift, x + 5 + shift,
                    base + shift}),
           Solid(i == 3 ? Rgb(210, 204, 196) : Rgb(255, 244, 216)));
  }
  return c.Take(name);
}

const Colour kInk = Rgb(82, 52, 26);
const Colour kCream = Rgb(255, 250, 236);
const Colour kTick = Rgb(44, 120, 44);

// Unchecked, unchecked under the pointer, checked, checked under the pointer.
DemoArtImage CheckBoxStrip() {
  const int size = 22;
  Canvas c(StripWidth(4, size), size);
  for (int i = 0; i < 4; ++i) {
    const float x = FrameLeft(i, size);
    // The frame number holds both states: odd frames are under the pointer, and the upper two are
    // checked, so frame 3 is both.
    const bool hover = i % 2 == 1, checked = i >= 2;
    // A larger box and a smaller one on top leave a frame 2 pixels wide, from 1 to 3 on the left
    // and from 19 to 21 on the right.
    c.Fill(x, 0, x + size, size, RoundRect(x + 1, 1, x + 21, 21, 4),
           Solid(hover ? Rgb(206, 120, 40) : kInk));
    c.Fill(x, 0, x + size, size, RoundRect(x + 3, 3, x + 19, 19, 2.5f),
           Solid(hover ? Rgb(255, 246, 222) : kCream));
    if (checked) {
      // The tick is two strokes sharing the point (9.5, 15.5), where their round ends close the
      // corner.
      c.Fill(x, 0, x + size, size, Segment(x + 6, 11.5f, x + 9.5f, 15.5f, 3), Solid(kTick));
      c.Fill(x, 0, x + size, size, Segment(x + 9.5f, 15.5f, x + 16, 6.5f, 3), Solid(kTick));
    }
  }
  return c.Take("checkbox.png");
}

// Off, on.
DemoArtImage RadioStrip() {
  const int size = 22;
  Canvas c(StripWidth(2, size), size);
  for (int i = 0; i < 2; ++i) {
    const float x = FrameLeft(i, size);
    // The radii 10 and 8 leave a ring of 2 pixels. The circle stays a pixel inside its frame, so
    // filling over the whole canvas touches no neighbour.
    FillShape(&c, Circle(x + 11, 11, 10), Solid(kInk));
    FillShape(&c, Circle(x + 11, 11, 8), Solid(kCream));
    if (i == 1) FillShape(&c, Circle(x + 11, 11, 4.5f), Solid(kTick));
  }
  return c.Take("radio.png");
}

// The slider's thumb: normal and under the pointer.
DemoArtImage ThumbStrip() {
  const int width = 18, height = 28;
  Canvas c(StripWidth(2, width), height);
  for (int i = 0; i < 2; ++i) {
    const float x = FrameLeft(i, width);
    // Only the first two tones are used, so the frame number serves as the index here too.
    Face(&c, x, 0, x + width, height, 6, kStates[i], false);
    for (int line = 0; line < 3; ++line) {
      // The three grip lines lie at 10.5, 14 and 17.5, centred on the middle of the 28 pixels.
      const float y = 10.5f + line * 3.5f;
      c.Fill(x, 0, x + width, height, Segment(x + 6, y, x + 12, y, 1.2f),
             Solid(Rgb(90, 48, 18, 0.8f)));
    }
  }
  return c.Take("thumb.png");
}

DemoArtImage Track() {
  Canvas c(300, 10);
  FillShape(&c, RoundRect(0, 0, 300, 10, 5), Solid(Rgb(120, 86, 52)));
  // The dark end is at the top, the reverse of a raised face, so the track reads as a groove. Its
  // height of 7 allows the radius of 3.5 and no more.
  FillShape(&c, RoundRect(1.5f, 2, 298.5f, 9, 3.5f),
            Vertical(2, 9, Rgb(70, 46, 24), Rgb(150, 116, 80)));
  return c.Take("track.png");
}

// A sunken light field of that size.
DemoArtImage Field(const char* name, int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  FillShape(&c, RoundRect(0, 0, w, h, 4), Solid(Rgb(150, 118, 84)));
  FillShape(&c, RoundRect(1.5f, 1.5f, w - 1, h - 1, 3), Solid(Rgb(255, 253, 246)));
  // Painted last, this darker strip over the light field is the shade under the upper edge. It is
  // 2 high, so a radius of 1 is the largest it can take.
  FillShape(&c, RoundRect(1.5f, 1.5f, w - 1, 3.5f, 1), Solid(Rgb(214, 200, 180)));
  return c.Take(name);
}

// A panel lighter than the page, with a soft border and a shadow.
DemoArtImage Panel(const char* name, int width, int height) {
  Canvas c(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The shadow goes first and is moved 3 right and 4 down. The panel ends that much short of the
  // canvas, so a 376 by 500 image has a panel of 373 by 496, and a layout should allow for the
  // difference.
  FillShape(&c, RoundRect(3, 4, w, h, 12), Solid(Rgb(60, 36, 14, 0.25f)));
  FillShape(&c, RoundRect(0, 0, w - 3, h - 4, 12), Solid(Rgb(150, 112, 70)));
  FillShape(&c, RoundRect(2, 2, w - 5, h - 6, 10),
            Vertical(2, h - 6, Rgb(250, 241, 222), Rgb(240, 226, 198)));
  return c.Take(name);
}

// The dark stage of the effects screen, split into four areas.
DemoArtImage Stage() {
  const int width = 768, height = 420;
  Canvas c(width, height);
  const float w = width, h = height;
  FillShape(&c, RoundRect(0, 0, w, h, 14), Solid(Rgb(46, 30, 16)));
  FillShape(&c, RoundRect(3, 3, w - 3, h - 3, 11),
            Vertical(3, h - 3, Rgb(22, 30, 62), Rgb(44, 24, 58)));
  const Colour line = Rgb(120, 130, 190, 0.35f);
  // The two lines stop 14 pixels from the edges and cross in the middle. Both are partly clear, so
  // the crossing shows more of the line colour: 1 - 0.65 * 0.65, about 0.58 instead of 0.35.
  FillShape(&c, Segment(w / 2, 14, w / 2, h - 14, 1.5f), Solid(line));
  FillShape(&c, Segment(14, h / 2, w - 14, h / 2, 1.5f), Solid(line));
  return c.Take("stage.png");
}

// Six faces of the players' list.
DemoArtImage Icons() {
  const int size = 20;
  const Colour colours[6] = {Rgb(210, 60, 50),  Rgb(230, 150, 30), Rgb(70, 160, 60),
                             Rgb(40, 150, 160), Rgb(60, 90, 200),  Rgb(150, 70, 180)};
  Canvas c(StripWidth(6, size), size);
  for (int i = 0; i < 6; ++i) {
    const float x = FrameLeft(i, size);
    // The rim is the icon's own colour darkened by a third or so, and 1.5 pixels of it stay
    // visible round the lighter disc.
    FillShape(&c, Circle(x + 10, 10, 9.5f), Solid(Mix(colours[i], Rgb(0, 0, 0), 0.35f)));
    FillShape(&c, Circle(x + 10, 10, 8),
              Radial(x + 8, 7, 10, Mix(colours[i], Rgb(255, 255, 255), 0.35f), colours[i]));
    FillShape(&c, Circle(x + 7, 8, 1.4f), Solid(Rgb(255, 255, 255)));
    FillShape(&c, Circle(x + 13, 8, 1.4f), Solid(Rgb(255, 255, 255)));
    c.Fill(
        x, 0, x + size, size,
        [x](float px, float py) {
          const float dx = px - (x + 10), dy = py - 10;
          const float d = std::sqrt(dx * dx + dy * dy);
          // The mouth is the lower part of a ring: distances between 3.6 and 5.4 from the centre,
          // and only from 1.5 below it.
          return dy > 1.5f && d > 3.6f && d < 5.4f;
        },
        Solid(Rgb(255, 255, 255)));
  }
  return c.Take("icons.png");
}

DemoArtImage Tooltip() {
  Canvas c(240, 34);
  FillShape(&c, RoundRect(0, 0, 240, 34, 9), Solid(Rgb(140, 100, 30, 0.95f)));
  // Both layers are slightly clear, yet together they hide nearly everything: 0.96 + 0.95 * 0.04
  // is about 0.998, while the border alone stays at 0.95.
  FillShape(&c, RoundRect(1.5f, 1.5f, 238.5f, 32.5f, 7.5f), Solid(Rgb(255, 242, 196, 0.96f)));
  return c.Take("tooltip.png");
}

// The link: a globe at the left and an underline under the caption's place.
DemoArtImage Link() {
  Canvas c(250, 30);
  const Colour blue = Rgb(30, 80, 170);
  FillShape(&c, Circle(13, 14, 11), Solid(blue));
  FillShape(&c, Circle(13, 14, 9.5f), Radial(10, 10, 14, Rgb(150, 200, 255), Rgb(60, 130, 220)));
  const Colour grid = Rgb(30, 80, 170, 0.8f);
  c.Fill(
      0, 0, 26, 28,
      [](float x, float y) {
        const float u = (x - 13) / 4.8f, v = (y - 14) / 9.5f;
        const float d = u * u + v * v;
        // The curved grid line is the band between two ellipses. The inner one has 0.72 of the
        // squared size, so the band is about 0.7 pixels thick at the sides and 1.4 at the top.
        return d <= 1.0f && d >= 0.72f;
      },
      Solid(grid));
  FillShape(&c, Segment(3, 14, 23, 14, 1.2f), Solid(grid));
  FillShape(&c, Segment(13, 4.5f, 13, 23.5f, 1.2f), Solid(grid));
  // Starts at 30, clear of the globe, whose right edge is at 24.
  FillShape(&c, Segment(30, 26, 246, 26, 1.5f), Solid(Rgb(30, 80, 170, 0.8f)));
  return c.Take("link.png");
}

// A gold medal with a star.
DemoArtImage Medal() {
  Canvas c(72, 72);
  const Colour gold = Rgb(250, 200, 60), deep = Rgb(170, 110, 20);
  FillShape(&c, Circle(36, 36, 34), Solid(deep));
  FillShape(&c, Circle(36, 36, 31), Radial(28, 26, 40, Rgb(255, 240, 170), gold));
  FillShape(&c, Ring(36, 36, 26, 24), Solid(Rgb(200, 140, 30, 0.8f)));
  // A larger, darker star under the smaller one serves as its outline. The centre is a pixel below
  // the medal's, because a five-pointed star reaches 20 up but only about 16 down.
  FillShape(&c, Star(36, 37, 5, 20, 8.5f), Solid(Rgb(200, 60, 40)));
  FillShape(&c, Star(36, 37, 5, 17, 7), Radial(34, 32, 18, Rgb(255, 140, 110), Rgb(220, 70, 50)));
  return c.Take("medal.png");
}

// A four-point glint with a glow, in three tints.
DemoArtImage Spark(const char* name, const Colour& tint) {
  // The glow fades to the same tint with alpha 0, not to a clear black, so its outer pixels don't
  // turn dark. The star and the white core go on top of it.
  Canvas c(16, 16);
  FillShape(
      &c, Circle(8, 8, 7.5f),
      Radial(8, 8, 7.5f, Colour{tint.r, tint.g, tint.b, 0.7f}, Colour{tint.r, tint.g, tint.b, 0}));
  FillShape(&c, Star(8, 8, 4, 7.5f, 1.8f), Solid(Mix(tint, Rgb(255, 255, 255), 0.6f)));
  FillShape(&c, Circle(8, 8, 2), Solid(Rgb(255, 255, 255)));
  return c.Take(name);
}

// A coin turning about its upright axis, in eight steps.
DemoArtImage CoinSheet() {
  const int size = 40, tiles = 8;
  Canvas c(StripWidth(tiles, size), size);
  for (int i = 0; i < tiles; ++i) {
    const float x = FrameLeft(i, size);
    // The width follows the cosine of the turn: half is 17 in frame 0, about 12 in frame 2 and
    // would be 0 in frame 4, where the minimum of 2.5 keeps the coin's edge visible. Eight steps
    // make half a turn, after which the widths repeat, so the sheet can run in a loop.
    const float cx = x + 20, half = std::max(2.5f, 17 * std::fabs(std::cos(i * kPi / tiles)));
    c.Fill(x, 0, x + size, size, Ellipse(cx, 20, half + 1.5f, 18.5f), Solid(Rgb(150, 96, 16)));
    c.Fill(x, 0, x + size, size, Ellipse(cx, 20, half, 17),
           Radial(cx - half / 3, 14, 22, Rgb(255, 236, 150), Rgb(226, 170, 40)));
    // The star isn't narrowed with the coin, so it is drawn only where its radius of 8 fits.
    // Frames 3, 4 and 5 go without it.
    if (half > 8) {
      c.Fill(x, 0, x + size, size, Ellipse(cx, 20, half * 0.62f, 10.5f),
             Solid(Rgb(200, 140, 30, 0.7f)));
      c.Fill(x, 0, x + size, size, Star(cx, 20.5f, 5, 8, 3.5f), Solid(Rgb(255, 226, 120)));
    }
  }
  return c.Take("coin_sheet.png");
}

// A small bird flapping its wing, facing right, in four steps.
DemoArtImage BirdSheet() {
  const int width = 48, height = 36, tiles = 4;
  // Angles of the wing in radians. The middle position comes twice, so the wing passes through it
  // both ways and the last frame leads back to the first.
  const float flap[tiles] = {-0.9f, -0.3f, 0.4f, -0.3f};
  Canvas c(StripWidth(tiles, width), height);
  for (int i = 0; i < tiles; ++i) {
    const float x = FrameLeft(i, width);
    // Tail, body, head, beak, eye and belly are laid down in this order, and the wing comes last
    // to cover the body.
    c.Fill(x, 0, x + width, height, Polygon({x + 6, 17, x + 14, 14, x + 14, 22}),
           Solid(Rgb(40, 70, 140)));
    c.Fill(x, 0, x + width, height, Ellipse(x + 22, 19, 12, 7), Solid(Rgb(60, 110, 200)));
    c.Fill(x, 0, x + width, height, Circle(x + 33, 15, 6), Solid(Rgb(70, 125, 215)));
    c.Fill(x, 0, x + width, height, Polygon({x + 38, 13, x + 45, 16, x + 38, 18}),
           Solid(Rgb(240, 170, 40)));
    c.Fill(x, 0, x + width, height, Circle(x + 34.5f, 13.5f, 1.5f), Solid(Rgb(255, 255, 255)));
    c.Fill(x, 0, x + width, height, Ellipse(x + 22, 23, 8, 3.5f), Solid(Rgb(230, 230, 240)));
    // The wing turns about its root on the back.
    const float angle = flap[i];
    const float rootX = x + 24, rootY = 17;
    c.Fill(
        x, 0, x + width, height,
        [=](float px, float py) {
          const float dx = px - rootX, dy = py - rootY;
          // Turns the point into the wing's own axes, u along it and v across it, so that the test
          // below can be for an upright ellipse.
          const float u = dx * std::cos(angle) + dy * std::sin(angle);
          const float v = -dx * std::sin(angle) + dy * std::cos(angle);
          // The ellipse is centred 8 behind the root, so the wing swings about a point near its
          // front end. At -0.9 its centre lies about 5 left of the root and 6 below; at 0.4 it is
          // about 7 left and 3 above.
          const float eu = (u + 8) / 12, ev = v / 4.5f;
          return eu * eu + ev * ev <= 1;
        },
        Solid(Rgb(30, 60, 130)));
  }
  return c.Take("bird_sheet.png");
}

// The marker of an alignment point.
DemoArtImage Cross() {
  // The odd size gives the cross a true middle pixel, whose centre is at 5.5, so the marker sits
  // exactly on its point.
  Canvas c(11, 11);
  FillShape(&c, Segment(5.5f, 0.5f, 5.5f, 10.5f, 1.6f), Solid(Rgb(210, 40, 30)));
  FillShape(&c, Segment(0.5f, 5.5f, 10.5f, 5.5f, 1.6f), Solid(Rgb(210, 40, 30)));
  return c.Take("cross.png");
}

}  // namespace

// Draws every image anew on each call, so a caller should keep the result. The names are only
// labels here, as nothing is written to disk. A picture's size is fixed by its entry or its
// function, so a layout that shows it at its own size has to change along with it.
std::vector<DemoArtImage> DrawDemoArt() {
  return {
      ButtonStrip("button.png", 150, 40),
      ArrowStrip("up.png", true),
      ArrowStrip("down.png", false),
      CheckBoxStrip(),
      RadioStrip(),
      ThumbStrip(),
      Track(),
      Field("field.png", 308, 30),
      Field("list.png", 302, 194),
      Field("align_box.png", 344, 150),
      Panel("panel.png", 376, 500),
      Stage(),
      Icons(),
      Tooltip(),
      Link(),
      Medal(),
      Spark("spark0.png", Rgb(255, 220, 90)),
      Spark("spark1.png", Rgb(120, 220, 255)),
      Spark("spark2.png", Rgb(255, 140, 220)),
      CoinSheet(),
      BirdSheet(),
      Cross(),
  };
}
