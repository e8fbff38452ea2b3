/*
 * Draws the whole background picture of a scene with cairo and returns it as a new canvas.
 * PaintBackground derives a random seed from the scene's code, lays down either wall and floor or
 * a full sky, runs the description's features in their listed order, so that a later one covers an
 * earlier one, and finishes with grain and a vignette. The drawing methods share one palette, one
 * cairo context and one random stream. Adding, removing or moving a feature that draws random
 * numbers therefore changes the random details of what is painted after it.
 */
#include "content/scenes/generator/scene_painter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "content/art/glyphs.h"
#include "content/scenes/generator/dice.h"

namespace {

// Lives for one PaintBackground call and owns neither the scene nor the cairo context. It is
// filled by brace initialisation, so the order of the fields has to match the list given there.
struct Painter {
  const SceneDescription& scene;
  cairo_t* cr;
  int w, h;
  // Every random detail comes from this one stream, so an extra draw anywhere shifts all the draws
  // that follow.
  Dice dice;

  // The fallback counts only when the palette lacks the key. Callers pass different fallbacks for
  // one key, such as 0x7A4A26 for a shelf's wood and 0x5A3A1E for a beam's; a palette entry for
  // wood replaces them both.
  Rgba C(const char* key, uint32_t fallback) const { return Hex(scene.Colour(key, fallback)); }
  // Light and Shade are the two ends most surfaces are mixed towards, so changing these two
  // palette entries relights the whole picture.
  Rgba Light() const { return C("light", 0xFFE6B0); }
  Rgba Shade() const { return C("shade", 0x2A1C12); }

  // cairo_fill uses up the current path, so a shape that needs an outline as well has to be built
  // a second time or filled with cairo_fill_preserve.
  void Fill(Rgba c) {
    SetSource(cr, c);
    cairo_fill(cr);
  }
  // The gradient spans exactly the height of the box. The rectangle joins whatever path is
  // pending, so callers must have filled or stroked their earlier shapes first.
  void Box(double x, double y, double bw, double bh, Rgba top, Rgba bottom) {
    cairo_rectangle(cr, x, y, bw, bh);
    SetVertical(cr, y, y + bh, top, bottom);
    cairo_fill(cr);
  }
  // Strokes the current path and clears it. The line is centred on the path, so half its width
  // falls outside the shape.
  void Outline(double width, Rgba c) {
    cairo_set_line_width(cr, width);
    SetSource(cr, c);
    cairo_stroke(cr);
  }
  // A soft dark ellipse under something standing on the floor or ground.
  void ContactShadow(double cx, double cy, double rx, double ry, double alpha) {
    // Draws a unit circle under a scale of rx by ry, which turns the round gradient into an
    // ellipse too. Neither radius may be 0: cairo treats a zero scale as an error and ignores all
    // later drawing on the context.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    const Rgba s = Shade();
    cairo_pattern_add_color_stop_rgba(p, 0, s.r, s.g, s.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, s.r, s.g, s.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up just ours.
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  }
  // Paints without a shape of its own, over everything the current clip allows. Past r the last
  // stop, with alpha 0, carries on and adds nothing. The fall-off is steep near the middle: alpha
  // 0.5 is down to 0.175 at half the radius.
  void Glow(double x, double y, double r, Rgba c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, alpha * 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
  }

  // ---- rooms ----
  double WallBottom() const { return h * 0.66; }

  // Covers the image down to WallBottom, where Floor takes over; a height of 720 puts that line at
  // 475.2. A pattern name not matched below, such as plain, leaves the bare gradient.
  void Walls() {
    const Rgba wall = C("wall", 0x9C8468), wall2 = C("wall2", 0x86705A);
    const double bottom = WallBottom();
    Box(0, 0, w, bottom, Mix(wall, Light(), 0.15), Mix(wall, Shade(), 0.2));
    cairo_save(cr);
    // Keeps pattern pieces that run past the last row or column from spilling below the wall.
    cairo_rectangle(cr, 0, 0, w, bottom);
    cairo_clip(cr);
    SetSource(cr, Hex(0, 0));
    if (scene.pattern == "stripes") {
      // Each 44 pixel repeat holds an 18 pixel band, a gap of 4, a 2 pixel line and a gap of 20.
      for (double x = 0; x < w; x += 44) {
        cairo_rectangle(cr, x, 0, 18, bottom);
        SetSource(cr, {wall2.r, wall2.g, wall2.b, 0.45});
        cairo_fill(cr);
        cairo_rectangle(cr, x + 22, 0, 2, bottom);
        SetSource(cr, {wall2.r, wall2.g, wall2.b, 0.6});
        cairo_fill(cr);
      }
    } else if (scene.pattern == "damask") {
      // Odd rows start 26 pixels in, half of the 52 pixel spacing, so the motifs are staggered.
      // The extra 30 pixels on the right let a motif cut by the edge still be drawn.
      for (double y = 20, row = 0; y < bottom; y += 46, ++row) {
        for (double x = std::fmod(row, 2) * 26; x < w + 30; x += 52) {
          cairo_save(cr);
          cairo_translate(cr, x, y);
          cairo_move_to(cr, 0, -12);
          cairo_curve_to(cr, 9, -6, 9, 6, 0, 12);
          cairo_curve_to(cr, -9, 6, -9, -6, 0, -12);
          SetSource(cr, {wall2.r, wall2.g, wall2.b, 0.55});
          cairo_fill(cr);
          cairo_arc(cr, 0, 0, 2.5, 0, 2 * M_PI);
          SetSource(cr, {wall.r, wall.g, wall.b, 0.8});
          cairo_fill(cr);
          cairo_restore(cr);
        }
      }
    } else if (scene.pattern == "stone") {
      for (double y = 0, row = 0; y < bottom; y += 34, ++row) {
        // Odd rows start at -40, half a stone to the left, so joints do not line up from row to
        // row and the left edge stays covered.
        for (double x = -std::fmod(row, 2) * 40; x < w; x += 80) {
          // One draw per stone, so the image size decides how many numbers the wall takes from the
          // stream. The sign picks lighter or darker and the size says how much, at most 12
          // percent.
          const double t = dice.Range(-0.12, 0.12);
          RoundRectPath(cr, x + 2, y + 2, 76, 30, 5);
          SetSource(cr, Mix(wall, t > 0 ? Light() : Shade(), std::fabs(t)));
          // The path is kept for the joint line stroked next.
          cairo_fill_preserve(cr);
          Outline(1.5, {wall2.r, wall2.g, wall2.b, 0.8});
        }
      }
    } else if (scene.pattern == "panels") {
      // The frames run from 24 down to bottom - 36. Their lower ends vanish behind the wainscot,
      // which is painted later and starts at bottom - 70. The faint white copy, 3 pixels lower and
      // to the right, gives the frame relief.
      for (double x = 12; x < w; x += 100) {
        RoundRectPath(cr, x, 24, 84, bottom - 60, 4);
        Outline(3, {wall2.r, wall2.g, wall2.b, 0.7});
        RoundRectPath(cr, x + 3, 27, 84, bottom - 60, 4);
        Outline(1.5, {1, 1, 1, 0.12});
      }
    } else if (scene.pattern == "glass") {
      // Panes of a glasshouse with the sky behind them.
      Box(0, 0, w, bottom, C("sky", 0xBFE0F0), C("sky2", 0xF2F0DA));
      for (double x = 0; x < w; x += 66) {
        cairo_rectangle(cr, x, 0, 6, bottom);
        Fill(wall2);
      }
      for (double y = 40; y < bottom; y += 90) {
        cairo_rectangle(cr, 0, y, w, 5);
        Fill(wall2);
      }
      // Slanted reflections, 40 pixels wide at the top and 30 at the bottom, drawn after the bars
      // so that they lie across them as well.
      for (double x = 20; x < w; x += 132) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 40, 0);
        cairo_line_to(cr, x - 60, bottom);
        cairo_line_to(cr, x - 90, bottom);
        cairo_close_path(cr);
        SetSource(cr, {1, 1, 1, 0.12});
        cairo_fill(cr);
      }
    }
    // Drops the clip. A clip can only shrink until it is restored, so without this the floor,
    // which lies wholly below the wall, would not appear at all.
    cairo_restore(cr);
    // Wainscot and skirting.
    const Rgba trim = C("trim", 0x5C3A22);
    Box(0, bottom - 70, w, 70, Mix(trim, Light(), 0.12), Mix(trim, Shade(), 0.25));
    for (double x = 10; x < w; x += 80) {
      RoundRectPath(cr, x, bottom - 60, 68, 50, 3);
      Outline(2, Mix(trim, Shade(), 0.4));
    }
    // The rail straddles the top edge of the wainscot, from bottom - 74 to bottom - 68, and hides
    // the seam with the wall pattern.
    cairo_rectangle(cr, 0, bottom - 74, w, 6);
    Fill(Mix(trim, Light(), 0.3));
  }

  // The boards or tile joints fan out from the wall towards the viewer: each line ends at x on the
  // lower edge but starts at the wall, pulled in towards the middle vx.
  void Floor() {
    const Rgba floor = C("floor", 0x7A5232), floor2 = C("floor2", 0x5E3E26);
    const double top = WallBottom();
    Box(0, top, w, h - top, Mix(floor, Shade(), 0.25), Mix(floor, Light(), 0.08));
    const double vx = w / 2.0;
    cairo_save(cr);
    cairo_rectangle(cr, 0, top, w, h - top);
    cairo_clip(cr);
    // Any other value, the default planks among them, is drawn as boards.
    if (scene.floor == "tiles" || scene.floor == "stone") {
      // Starting far outside the image fills the upper corners. With w 1000 the line for x = -1000
      // meets the wall at 500 - 1500 * 0.35 = -25, just past the left edge.
      for (double x = -w; x < 2 * w; x += 70) {
        cairo_move_to(cr, vx + (x - vx) * 0.35, top);
        cairo_line_to(cr, x, h);
        Outline(1.5, {floor2.r, floor2.g, floor2.b, 0.8});
      }
      // Rows grow by 35 percent each towards the viewer, which gives the depth: joints lie 0, 12,
      // 28.2 and about 50 pixels below the wall.
      for (double y = top, step = 12; y < h; y += step, step *= 1.35) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        Outline(1.5, {floor2.r, floor2.g, floor2.b, 0.8});
      }
    } else {
      for (double x = -w; x < 2 * w; x += 46) {
        cairo_move_to(cr, vx + (x - vx) * 0.3, top);
        cairo_line_to(cr, x, h);
        Outline(2, {floor2.r, floor2.g, floor2.b, 0.9});
      }
      // Short horizontal strokes, 8 to 24 pixels long, break up the boards. This branch takes
      // random numbers while the tile branch takes none, so changing the floor also changes later
      // random details.
      for (int i = 0; i < 40; ++i) {
        const double y = dice.Range(top + 6, h);
        const double x = dice.Range(0, w);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + dice.Range(8, 24), y);
        Outline(1, {floor2.r, floor2.g, floor2.b, 0.6});
      }
    }
    cairo_restore(cr);
    // The corner where wall meets floor.
    cairo_rectangle(cr, 0, top, w, 10);
    SetVertical(cr, top, top + 10, {Shade().r, Shade().g, Shade().b, 0.5}, {0, 0, 0, 0});
    cairo_fill(cr);
  }

  // x and y are the top left corner of the glass; the frame reaches 10 pixels beyond it and the
  // sill 16. As in the other features, a value left out of the description takes the default given
  // to Get, or 0 where none is given.
  void Window(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), ww = f.Get(2, 150), wh = f.Get(3, 180);
    const Rgba wood = C("trim", 0x5C3A22);
    RoundRectPath(cr, x - 10, y - 10, ww + 20, wh + 24, 6);
    Fill(Mix(wood, Shade(), 0.2));
    Box(x, y, ww, wh, C("sky", 0x8EC4EA), C("sky2", 0xF6E6C4));
    cairo_save(cr);
    // The glow needs this clip. For the default width of 150 it has a radius of 90 around x + 105
    // and would reach x + 195, 45 pixels past the glass.
    cairo_rectangle(cr, x, y, ww, wh);
    cairo_clip(cr);
    // Hills behind the glass.
    cairo_move_to(cr, x, y + wh * 0.7);
    cairo_curve_to(cr, x + ww * 0.3, y + wh * 0.5, x + ww * 0.6, y + wh * 0.8, x + ww,
                   y + wh * 0.6);
    cairo_line_to(cr, x + ww, y + wh);
    cairo_line_to(cr, x, y + wh);
    Fill(Mix(C("hill", 0x7FA860), C("sky", 0x8EC4EA), 0.3));
    Glow(x + ww * 0.7, y + wh * 0.25, ww * 0.6, {1, 1, 0.9, 1}, 0.5);
    cairo_restore(cr);
    cairo_rectangle(cr, x + ww / 2 - 4, y, 8, wh);
    Fill(wood);
    cairo_rectangle(cr, x, y + wh * 0.45 - 4, ww, 8);
    Fill(wood);
    cairo_rectangle(cr, x - 16, y + wh + 6, ww + 32, 12);
    Fill(Mix(wood, Light(), 0.25));
    // The light falling in.
    cairo_move_to(cr, x, y + wh);
    // The beam widens on its way to the lower edge of the image: a 150 pixel window lights a strip
    // from x - 30 to x + 240. It tints what is already painted, so furniture meant to stand in
    // front of the light has to be listed after the window.
    cairo_line_to(cr, x + ww, y + wh);
    cairo_line_to(cr, x + ww * 1.6, h);
    cairo_line_to(cr, x - ww * 0.2, h);
    cairo_close_path(cr);
    const Rgba l = Light();
    SetVertical(cr, y + wh, h, {l.r, l.g, l.b, 0.16}, {l.r, l.g, l.b, 0.02});
    cairo_fill(cr);
  }

  // Stands books on the line y, from left to right, until fewer than about 14 pixels remain. A
  // width of 20 or less gets no books. The last one can end up to 2 pixels past the shelf.
  void Books(double x, double y, double width) {
    const Rgba colours[] = {Hex(0x8E2C20), Hex(0x2C5A7A), Hex(0x3C6E34), Hex(0xB08A2E),
                            Hex(0x5A3A6E), Hex(0x7A4A22), Hex(0x2E4A3A)};
    // There is no step here because each pass moves bx itself, by at least 10 pixels for a book or
    // a gap, which is what ends the loop.
    for (double bx = x + 6; bx < x + width - 14;) {
      const double bw = dice.Range(9, 16), bh = dice.Range(30, 48);
      // About one try in seven leaves a gap. The width and height drawn just above are then thrown
      // away but have still moved the random stream on.
      if (dice.Next() < 0.15) {
        bx += dice.Range(10, 26);
        continue;
      }
      // The remainder keeps the index inside the seven colours even for a draw of exactly 1, which
      // would otherwise give index 7.
      const Rgba c = colours[static_cast<int>(dice.Next() * 7) % 7];
      Box(bx, y - bh, bw, bh, Mix(c, Light(), 0.2), Mix(c, Shade(), 0.3));
      cairo_rectangle(cr, bx + 1, y - bh + 6, bw - 2, 2);
      Fill(Hex(0xE8C870, 0.7));
      bx += bw + 1;
    }
  }

  // y is the upper edge of the board, so the books rise up to 48 pixels above it. The board goes
  // on after the shadow and leaves visible only the part below it.
  void Shelf(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), sw = f.Get(2, 200);
    const Rgba wood = C("wood", 0x7A4A26);
    Books(x, y, sw);
    ContactShadow(x + sw / 2, y + 14, sw * 0.55, 10, 0.35);
    Box(x, y, sw, 12, Mix(wood, Light(), 0.3), Mix(wood, Shade(), 0.2));
    // Both brackets are 10 pixels wide, so the offsets 16 and 26 leave the same 16 pixel margin at
    // each end.
    for (double bx : {x + 16, x + sw - 26}) {
      cairo_move_to(cr, bx, y + 12);
      cairo_line_to(cr, bx + 10, y + 12);
      cairo_line_to(cr, bx + 10, y + 34);
      cairo_close_path(cr);
      Fill(Mix(wood, Shade(), 0.35));
    }
  }

  // y is the table top and y + th the floor. The legs start behind the cloth, which is painted
  // over their upper ends.
  void Table(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), tw = f.Get(2, 260), th = f.Get(3, 120);
    const Rgba wood = C("wood", 0x7A4A26), cloth = C("cloth", 0xE8DCC0);
    ContactShadow(x + tw / 2, y + th, tw * 0.6, 16, 0.45);
    for (double lx : {x + 16, x + tw - 30})
      Box(lx, y + 10, 14, th - 10, wood, Mix(wood, Shade(), 0.4));
    cairo_move_to(cr, x - 10, y);
    cairo_line_to(cr, x + tw + 10, y);
    cairo_line_to(cr, x + tw + 4, y + 34);
    cairo_line_to(cr, x - 4, y + 34);
    cairo_close_path(cr);
    SetVertical(cr, y, y + 34, Mix(cloth, Light(), 0.3), Mix(cloth, Shade(), 0.2));
    cairo_fill(cr);
    for (double sx = x; sx < x + tw; sx += 22) {
      // cairo's y axis points down, so the angles from 0 to pi trace the lower half of the circle.
      // At the default width of 260, twelve scallops end at x + 264, right where the cloth's lower
      // edge ends.
      cairo_arc(cr, sx + 11, y + 34, 11, 0, M_PI);
      Fill(Mix(cloth, Shade(), 0.15));
    }
  }

  // The order builds up the fire: stone, joints, dark opening, glow, flames, mantel, then a wide
  // glow that warms everything painted around it so far.
  void Fireplace(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), fw = f.Get(2, 220), fh = f.Get(3, 180);
    const Rgba stone = C("stone", 0x9A8E80);
    Box(x, y, fw, fh, Mix(stone, Light(), 0.15), Mix(stone, Shade(), 0.25));
    for (double by = y + 24; by < y + fh; by += 22) {
      cairo_move_to(cr, x, by);
      cairo_line_to(cr, x + fw, by);
      Outline(1.5, Mix(stone, Shade(), 0.4));
    }
    const double ox = x + fw * 0.2, oy = y + fh * 0.35, ow = fw * 0.6, oh = fh * 0.65;
    cairo_move_to(cr, ox, oy + oh);
    cairo_line_to(cr, ox, oy + ow / 2);
    // Angles from pi to two pi give the upper half, the arch. Its radius is half the opening's
    // width, so the opening must be at least that high: by default it is 132 wide and 117 high,
    // which leaves straight sides of 51.
    cairo_arc(cr, ox + ow / 2, oy + ow / 2, ow / 2, M_PI, 2 * M_PI);
    cairo_line_to(cr, ox + ow, oy + oh);
    cairo_close_path(cr);
    Fill(Hex(0x1A0E08));
    Glow(ox + ow / 2, oy + oh - 20, ow * 0.9, Hex(0xFF8A2A), 0.75);
    for (int i = 0; i < 5; ++i) {
      const double fx = ox + ow * (0.25 + 0.12 * i);
      cairo_move_to(cr, fx - 10, oy + oh - 6);
      // The tips alternate: flames 0, 2 and 4 rise 56 pixels above the hearth and flames 1 and 3
      // rise 44.
      cairo_curve_to(cr, fx - 12, oy + oh - 30, fx + 2, oy + oh - 40, fx,
                     oy + oh - 56 + i % 2 * 12);
      cairo_curve_to(cr, fx + 8, oy + oh - 34, fx + 12, oy + oh - 20, fx + 10, oy + oh - 6);
      cairo_close_path(cr);
      SetVertical(cr, oy + oh - 56, oy + oh, Hex(0xFFE070), Hex(0xE04A10));
      cairo_fill(cr);
    }
    Box(x - 16, y - 14, fw + 32, 16, Mix(C("wood", 0x7A4A26), Light(), 0.2), C("wood", 0x7A4A26));
    Glow(x + fw / 2, y + fh, fw * 1.4, Hex(0xFFA040), 0.25);
  }

  // The arch takes the top dw / 2 of the height, so dh has to be at least half of dw for the sides
  // to run downwards.
  void Door(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), dw = f.Get(2, 110), dh = f.Get(3, 220);
    const Rgba wood = C("wood", 0x6A4022);
    cairo_move_to(cr, x, y + dh);
    cairo_line_to(cr, x, y + dw / 2);
    cairo_arc(cr, x + dw / 2, y + dw / 2, dw / 2, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + dw, y + dh);
    cairo_close_path(cr);
    cairo_save(cr);
    // The preserved path serves twice, as the clip for boards and bands and as the shape filled
    // right after. Without the clip the boards would stick out above the arch.
    cairo_clip_preserve(cr);
    SetVertical(cr, y, y + dh, Mix(wood, Light(), 0.15), Mix(wood, Shade(), 0.3));
    cairo_fill(cr);
    for (double px = x + dw / 5; px < x + dw; px += dw / 5) {
      cairo_move_to(cr, px, y);
      cairo_line_to(cr, px, y + dh);
      Outline(2, Mix(wood, Shade(), 0.5));
    }
    for (double by : {y + dh * 0.3, y + dh * 0.75}) {
      cairo_rectangle(cr, x, by, dw, 9);
      Fill(Hex(0x3A3634));
    }
    cairo_restore(cr);
    cairo_arc(cr, x + dw * 0.8, y + dh * 0.55, 6, 0, 2 * M_PI);
    Fill(Hex(0xC8A040));
  }

  // cx and cy are the centre. The three ellipses shrink by 16 percent of the full radius each, so
  // the default rx of 180 gives 180, 151.2 and 122.4. They must go from large to small, as each
  // covers the middle of the one before.
  void Rug(const Feature& f) {
    const double cx = f.Get(0), cy = f.Get(1), rx = f.Get(2, 180), ry = f.Get(3, 40);
    const Rgba cloth = C("cloth", 0x8E2C2C);
    for (int ring = 0; ring < 3; ++ring) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, rx - ring * rx * 0.16, ry - ring * ry * 0.16);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      // The path is not part of the saved state: it stays as the ellipse already built while the
      // scale goes away.
      cairo_restore(cr);
      Fill(ring == 1 ? Mix(cloth, Hex(0xE8C870), 0.5) : Mix(cloth, Shade(), ring * 0.1));
    }
  }

  void Painting(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), pw = f.Get(2, 120), ph = f.Get(3, 90);
    // The shadow is as large as the frame but sits 4 pixels further right and 6 lower, so it shows
    // along two sides.
    cairo_rectangle(cr, x - 4, y - 2, pw + 16, ph + 16);
    Fill({Shade().r, Shade().g, Shade().b, 0.35});
    cairo_rectangle(cr, x - 8, y - 8, pw + 16, ph + 16);
    SetVertical(cr, y - 8, y + ph + 8, Hex(0xE0B860), Hex(0x8A6420));
    cairo_fill(cr);
    Box(x, y, pw, ph, C("sky", 0x9CC8E4), Hex(0xF0E0C0));
    cairo_move_to(cr, x, y + ph * 0.75);
    cairo_curve_to(cr, x + pw * 0.3, y + ph * 0.5, x + pw * 0.7, y + ph * 0.9, x + pw,
                   y + ph * 0.65);
    cairo_line_to(cr, x + pw, y + ph);
    cairo_line_to(cr, x, y + ph);
    Fill(Hex(0x6A8A4A));
  }

  void Cabinet(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), cw = f.Get(2, 140), ch = f.Get(3, 160);
    const Rgba wood = C("wood", 0x7A4A26);
    ContactShadow(x + cw / 2, y + ch, cw * 0.6, 12, 0.45);
    Box(x, y, cw, ch, Mix(wood, Light(), 0.2), Mix(wood, Shade(), 0.3));
    // A drawer is added while it fits with 2 pixels to spare. The default height of 160 holds
    // three, at 14, 58 and 102; a cabinet of 50 or less has none.
    for (double dy = y + 14; dy + 36 < y + ch; dy += 44) {
      RoundRectPath(cr, x + 10, dy, cw - 20, 34, 3);
      Outline(2, Mix(wood, Shade(), 0.45));
      cairo_arc(cr, x + cw / 2, dy + 17, 4, 0, 2 * M_PI);
      Fill(Hex(0xC8A040));
    }
    cairo_rectangle(cr, x - 6, y - 8, cw + 12, 10);
    Fill(Mix(wood, Light(), 0.35));
  }

  void Barrel(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), r = f.Get(2, 50);
    const Rgba wood = C("wood", 0x7A4A26);
    ContactShadow(x, y + r * 1.2, r * 1.1, r * 0.25, 0.5);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 1.25);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    // Restoring before the gradient is made matters: its ends are given in image coordinates, and
    // under the shifted origin it would land x pixels too far right.
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - r, 0, x + r, 0);
    const Rgba a = Mix(wood, Shade(), 0.45), b = Mix(wood, Light(), 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 0.4, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(p, 1, a.r, a.g, a.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (double by : {-0.7, 0.7}) {
      cairo_rectangle(cr, x - r * 0.95, y + by * r - 4, r * 1.9, 8);
      Fill(Hex(0x4A4440));
    }
  }

  void Counter(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), cw = f.Get(2, 400), ch = f.Get(3, 110);
    const Rgba wood = C("wood", 0x7A4A26);
    ContactShadow(x + cw / 2, y + ch, cw * 0.55, 14, 0.45);
    Box(x, y, cw, ch, Mix(wood, Light(), 0.1), Mix(wood, Shade(), 0.35));
    // Panels are 64 wide at a spacing of 80. The default width of 400 takes five, the last one
    // ending at x + 396.
    for (double px = x + 12; px + 60 < x + cw; px += 80) {
      RoundRectPath(cr, px, y + 24, 64, ch - 36, 3);
      Outline(2, Mix(wood, Shade(), 0.45));
    }
    Box(x - 10, y - 12, cw + 20, 14, Mix(wood, Light(), 0.4), wood);
  }

  // y is the lower rim of the shade. The cord starts at the top edge of the image, so the lamp
  // hangs from there at any height. The bulb follows the glow so that it is not tinted by it.
  void Lamp(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1);
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, y - 20);
    Outline(2, Hex(0x3A302A));
    cairo_move_to(cr, x - 26, y);
    cairo_line_to(cr, x - 10, y - 22);
    cairo_line_to(cr, x + 10, y - 22);
    cairo_line_to(cr, x + 26, y);
    cairo_close_path(cr);
    Fill(Hex(0x6A4A2A));
    Glow(x, y + 6, 160, Light(), 0.5);
    cairo_arc(cr, x, y + 2, 8, 0, 2 * M_PI);
    Fill(Hex(0xFFF4C8));
  }

  void Column(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), cw = f.Get(2, 50), ch = f.Get(3, 400);
    const Rgba stone = C("stone", 0xB8AC9C);
    // The gradient runs sideways and is brightest at 35 percent of the width, so the shaft looks
    // round and lit from the left.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + cw, 0);
    const Rgba a = Mix(stone, Shade(), 0.35), b = Mix(stone, Light(), 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 0.35, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(p, 1, a.r, a.g, a.b);
    cairo_rectangle(cr, x, y, cw, ch);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, x - 8, y, cw + 16, 14);
    Fill(Mix(stone, Light(), 0.2));
    cairo_rectangle(cr, x - 8, y + ch - 14, cw + 16, 14);
    Fill(Mix(stone, Shade(), 0.2));
  }

  void Beam(const Feature& f) {
    // The first value is the height here, not x: a beam spans the full width.
    const double y = f.Get(0, 30);
    const Rgba wood = C("wood", 0x5A3A1E);
    Box(0, y, w, 26, Mix(wood, Light(), 0.15), Mix(wood, Shade(), 0.4));
  }

  // ---- outdoors ----
  void Sky() { Box(0, 0, w, h, C("sky", 0x7CB4E4), C("sky2", 0xF8E4C0)); }

  void Sun(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), r = f.Get(2, 40);
    Glow(x, y, r * 6, C("sun", 0xFFF0B0), 0.6);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    Fill(C("sun", 0xFFF4C8));
  }

  // The stars belong to this feature, so a scene without a moon has none. They come first, so that
  // the glow and the disc cover those behind them.
  void Moon(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), r = f.Get(2, 34);
    for (int i = 0; i < 90; ++i) {
      cairo_arc(cr, dice.Range(0, w), dice.Range(0, h * 0.5), dice.Range(0.6, 1.8), 0, 2 * M_PI);
      Fill({1, 1, 0.9, dice.Range(0.4, 1)});
    }
    Glow(x, y, r * 5, Hex(0xDDE8FF), 0.35);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    Fill(Hex(0xF4F0DC));
    // The crescent comes from a smaller disc in nearly the sky's colour laid over the full moon,
    // shifted right and up. It is opaque and also hides stars just to the right.
    cairo_arc(cr, x + r * 0.45, y - r * 0.2, r * 0.85, 0, 2 * M_PI);
    Fill(Mix(C("sky", 0x1A2448), Hex(0xF4F0DC), 0.1));
  }

  void Cloud(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), cw = f.Get(2, 160);
    // One soft shape: the puffs are one path, filled once.
    for (int i = 0; i < 6; ++i) {
      // The puffs are spread evenly from x - cw / 2 to x + cw / 2, so x is the cloud's middle.
      const double px = x + cw * (i / 5.0 - 0.5), r = cw * dice.Range(0.12, 0.22);
      // Without a new sub-path cairo would join each puff to the one before with a straight line.
      // A single fill also keeps the translucent white even where puffs overlap.
      cairo_new_sub_path(cr);
      cairo_arc(cr, px, y - r * 0.4 * (i % 3), r, 0, 2 * M_PI);
    }
    SetVertical(cr, y - cw * 0.3, y + cw * 0.2, {1, 1, 1, 0.8}, {0.9, 0.92, 0.96, 0.6});
    cairo_fill(cr);
  }

  // Depth 0 gives the plain hill colour and depth 1 the hazy one, blended further into the lower
  // sky colour. Each range fills down to the bottom of the image, so distant ranges have to be
  // listed before near ones.
  void Hills(const Feature& f) {
    const double y = f.Get(0, 300), amp = f.Get(1, 40), depth = f.Get(2, 0.5);
    const Rgba c = Mix(Mix(C("hill", 0x6E9A50), C("hill2", 0x9AB8C8), depth), C("sky2", 0xF8E4C0),
                       depth * 0.35);
    const double phase = dice.Range(0, 6.28);
    cairo_move_to(cr, 0, h);
    for (double x = 0; x <= w; x += 10) {
      cairo_line_to(
          cr, x,
          y - amp * (0.6 * std::sin(x / 140.0 + phase) + 0.4 * std::sin(x / 57.0 + phase * 2)));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    SetVertical(cr, y - amp, h, Mix(c, Light(), 0.15), Mix(c, Shade(), 0.2));
    cairo_fill(cr);
  }

  void Water(const Feature& f) {
    const double y = f.Get(0, 300);
    const Rgba water = C("water", 0x3A7AA8);
    Box(0, y, w, h - y, Mix(water, C("sky2", 0xF8E4C0), 0.35), Mix(water, Shade(), 0.3));
    for (int i = 0; i < 120; ++i) {
      const double wy = dice.Range(y + 4, h), wx = dice.Range(0, w);
      // Streaks lengthen towards the viewer: 100 pixels below the horizon one is 22 long, against
      // about 10 at the horizon.
      const double len = 10 + (wy - y) * 0.12;
      cairo_move_to(cr, wx, wy);
      cairo_line_to(cr, wx + len, wy);
      Outline(1.2, {1, 1, 1, 0.25});
    }
  }

  void Ground(const Feature& f) {
    const double y = f.Get(0, 400);
    const Rgba g = C("ground", 0x6E9A48), g2 = C("ground2", 0x4E7A34);
    cairo_move_to(cr, 0, y + 10);
    cairo_curve_to(cr, w * 0.3, y - 10, w * 0.7, y + 20, w, y);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    SetVertical(cr, y, h, Mix(g, Light(), 0.1), g2);
    cairo_fill(cr);
    for (int i = 0; i < 260; ++i) {
      // The ground's edge dips no lower than y + 10, at the left side, so blades rooted from y +
      // 12 on all stand inside the ground.
      const double gx = dice.Range(0, w), gy = dice.Range(y + 12, h);
      cairo_move_to(cr, gx, gy);
      cairo_line_to(cr, gx + dice.Range(-3, 3), gy - dice.Range(4, 10));
      Outline(1.2, Mix(g2, dice.Next() < 0.5 ? Light() : Shade(), 0.25));
    }
  }

  // Builds foliage from seven overlapping discs around x, y. Steps of 0.9 radians take them from 0
  // to 5.4, most of the way round. Each is filled separately, so the later ones overlap the
  // earlier and their own highlights show as clumps.
  void Canopy(double x, double y, double s, Rgba leaf) {
    for (int i = 0; i < 7; ++i) {
      const double a = i * 0.9, r = s * dice.Range(0.3, 0.42);
      const double px = x + std::cos(a) * s * 0.3, py = y + std::sin(a) * s * 0.22;
      cairo_arc(cr, px, py, r, 0, 2 * M_PI);
      cairo_pattern_t* p =
          cairo_pattern_create_radial(px - r * 0.3, py - r * 0.4, r * 0.1, px, py, r);
      const Rgba hi = Mix(leaf, Light(), 0.3), lo = Mix(leaf, Shade(), 0.35);
      cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
      cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }

  // x, y is the foot of the trunk. With s 160 the trunk rises 112 pixels and the canopy is centred
  // 128 above the foot, which hides the trunk's top.
  void Tree(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), s = f.Get(2, 160);
    ContactShadow(x, y, s * 0.45, s * 0.08, 0.4);
    Box(x - s * 0.06, y - s * 0.7, s * 0.12, s * 0.7, Hex(0x6A4628), Hex(0x3A2614));
    Canopy(x, y - s * 0.8, s, C("leaf", 0x4E8A3A));
  }

  void Pine(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), s = f.Get(2, 160);
    const Rgba leaf = Mix(C("leaf", 0x3A6A34), Shade(), 0.15);
    Box(x - s * 0.04, y - s * 0.25, s * 0.08, s * 0.25, Hex(0x5A3A20), Hex(0x3A2614));
    for (int i = 0; i < 3; ++i) {
      // From the bottom up, each tier is 0.25 s higher and narrower by 0.1 s on each side. Being
      // 0.4 s tall, a tier overlaps the next by 0.15 s, so no gaps show. With s 160 the half
      // widths are 64, 48 and 32.
      const double ty = y - s * 0.2 - i * s * 0.25, tw = s * (0.4 - i * 0.1);
      cairo_move_to(cr, x - tw, ty);
      cairo_line_to(cr, x, ty - s * 0.4);
      cairo_line_to(cr, x + tw, ty);
      cairo_close_path(cr);
      SetVertical(cr, ty - s * 0.4, ty, Mix(leaf, Light(), 0.2), leaf);
      cairo_fill(cr);
    }
  }

  // Shared by House and Tower. x, y is the top left corner of the wall; the roof rises above y by
  // 0.45 of the width, so a house placed near the top edge needs that much room.
  void HouseBody(double x, double y, double hw, double hh, Rgba wall, Rgba roof) {
    ContactShadow(x + hw / 2, y + hh, hw * 0.6, 10, 0.35);
    Box(x, y, hw, hh, Mix(wall, Light(), 0.15), Mix(wall, Shade(), 0.2));
    cairo_move_to(cr, x - 10, y);
    cairo_line_to(cr, x + hw / 2, y - hw * 0.45);
    cairo_line_to(cr, x + hw + 10, y);
    cairo_close_path(cr);
    SetVertical(cr, y - hw * 0.45, y, Mix(roof, Light(), 0.2), Mix(roof, Shade(), 0.25));
    cairo_fill(cr);
    // All steps are fractions of the size, so any positive size gives two windows, starting at
    // 0.15 and 0.5 of the width. The same fractions leave a single row, which ends at 0.37 of the
    // height, above the door that starts at 0.62.
    for (double wx = x + hw * 0.15; wx + hw * 0.2 < x + hw; wx += hw * 0.35) {
      for (double wy = y + hh * 0.15; wy + hh * 0.25 < y + hh * 0.7; wy += hh * 0.4) {
        cairo_rectangle(cr, wx, wy, hw * 0.2, hh * 0.22);
        SetVertical(cr, wy, wy + hh * 0.22, Hex(0xFFE8A0), Hex(0xC89040));
        cairo_fill(cr);
        cairo_rectangle(cr, wx, wy, hw * 0.2, hh * 0.22);
        Outline(2, Mix(wall, Shade(), 0.5));
      }
    }
    cairo_rectangle(cr, x + hw * 0.42, y + hh * 0.62, hw * 0.16, hh * 0.38);
    Fill(Mix(C("wood", 0x6A4022), Shade(), 0.2));
  }

  void House(const Feature& f) {
    const Rgba walls[] = {Hex(0xE8D8B8), Hex(0xD8A88A), Hex(0xC8D0B0), Hex(0xE0C080),
                          Hex(0xB8C8D8)};
    // Takes one random number for each house, so houses differ in colour within a scene.
    const Rgba wall = walls[static_cast<int>(dice.Next() * 5) % 5];
    HouseBody(f.Get(0), f.Get(1), f.Get(2, 120), f.Get(3, 110), wall, C("roof", 0x9A3A28));
  }

  void Tower(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), tw = f.Get(2, 80), th = f.Get(3, 260);
    HouseBody(x, y, tw, th, C("stone", 0xC8B898), C("roof", 0x5A4A6A));
    // The dial overlaps the upper windows of the body and therefore has to come after it.
    cairo_arc(cr, x + tw / 2, y + tw * 0.5, tw * 0.32, 0, 2 * M_PI);
    Fill(Hex(0xF8F0DC));
    // The circle is built again because filling the face used up the path.
    cairo_arc(cr, x + tw / 2, y + tw * 0.5, tw * 0.32, 0, 2 * M_PI);
    Outline(3, Hex(0x3A2A1A));
    cairo_move_to(cr, x + tw / 2, y + tw * 0.5);
    // The longer hand points up and the shorter one to the right, so the clock shows three.
    cairo_line_to(cr, x + tw / 2, y + tw * 0.3);
    cairo_move_to(cr, x + tw / 2, y + tw * 0.5);
    cairo_line_to(cr, x + tw * 0.65, y + tw * 0.5);
    Outline(2.5, Hex(0x3A2A1A));
  }

  // x is the middle of the shaft and y its top; the lantern and its roof reach 60 pixels higher.
  void Lighthouse(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), lw = f.Get(2, 60), lh = f.Get(3, 240);
    for (int band = 0; band < 5; ++band) {
      const double t0 = band / 5.0, t1 = (band + 1) / 5.0;
      const double y0 = y + lh * t0, y1 = y + lh * t1;
      // The width grows from 0.6 lw at the top to lw at the base, 36 to 60 by default. Each band
      // ends with the width the next one starts with, so the sides stay straight.
      const double w0 = lw * (0.6 + 0.4 * t0), w1 = lw * (0.6 + 0.4 * t1);
      cairo_move_to(cr, x - w0 / 2, y0);
      cairo_line_to(cr, x + w0 / 2, y0);
      cairo_line_to(cr, x + w1 / 2, y1);
      cairo_line_to(cr, x - w1 / 2, y1);
      cairo_close_path(cr);
      Fill(band % 2 ? Hex(0xC83A2A) : Hex(0xF4EEE0));
    }
    cairo_rectangle(cr, x - lw * 0.35, y - 34, lw * 0.7, 34);
    Fill(Hex(0xFFF0A0));
    Glow(x, y - 17, 160, Hex(0xFFF0A0), 0.5);
    cairo_move_to(cr, x - lw * 0.45, y - 34);
    cairo_line_to(cr, x, y - 60);
    cairo_line_to(cr, x + lw * 0.45, y - 34);
    cairo_close_path(cr);
    Fill(Hex(0x3A3A4A));
  }

  void Pier(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), pw = f.Get(2, 300);
    const Rgba wood = C("wood", 0x7A5230);
    // Posts go first; the deck, from y - 14 to y + 4, then covers their heads.
    for (double px = x + 10; px < x + pw; px += 50) {
      Box(px, y, 10, 70, Mix(wood, Shade(), 0.3), Mix(wood, Shade(), 0.6));
    }
    Box(x, y - 14, pw, 18, Mix(wood, Light(), 0.25), wood);
    for (double px = x; px < x + pw; px += 24) {
      cairo_move_to(cr, px, y - 14);
      cairo_line_to(cr, px, y + 4);
      Outline(1, Mix(wood, Shade(), 0.5));
    }
  }

  // x is the middle of the hull and y its upper rim, not the keel; the mast rises 0.8 s above it
  // and the hull reaches 0.2 s below.
  void Boat(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), s = f.Get(2, 120);
    cairo_move_to(cr, x - s / 2, y);
    cairo_line_to(cr, x + s / 2, y);
    cairo_line_to(cr, x + s * 0.36, y + s * 0.2);
    cairo_line_to(cr, x - s * 0.36, y + s * 0.2);
    cairo_close_path(cr);
    SetVertical(cr, y, y + s * 0.2, Hex(0xB0482A), Hex(0x6A2A18));
    cairo_fill(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - s * 0.8);
    Outline(3, Hex(0x4A3020));
    cairo_move_to(cr, x + 4, y - s * 0.75);
    cairo_curve_to(cr, x + s * 0.4, y - s * 0.5, x + s * 0.4, y - s * 0.2, x + 4, y - s * 0.08);
    cairo_close_path(cr);
    SetVertical(cr, y - s * 0.8, y, Hex(0xFFF8EC), Hex(0xE0D4BC));
    cairo_fill(cr);
  }

  void Awning(double x, double y, double aw, double ah, Rgba a, Rgba b) {
    // Stripes are about 26 pixels wide, with at least four however narrow the awning. A default
    // stall passes 200, which makes seven stripes of about 28.6.
    const int stripes = std::max(4, static_cast<int>(aw / 26));
    for (int i = 0; i < stripes; ++i) {
      const double sx = x + aw * i / stripes, sw = aw / stripes;
      cairo_move_to(cr, sx, y);
      cairo_line_to(cr, sx + sw, y);
      cairo_line_to(cr, sx + sw, y + ah);
      // The lower half circle runs from the right corner to the left one, and closing the path
      // adds the left side, so every stripe ends in a rounded flap.
      cairo_arc(cr, sx + sw / 2, y + ah, sw / 2, 0, M_PI);
      cairo_close_path(cr);
      Fill(i % 2 ? a : b);
    }
  }

  void Stall(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), sw = f.Get(2, 180), sh = f.Get(3, 150);
    const Rgba wood = C("wood", 0x7A5230);
    ContactShadow(x + sw / 2, y + sh, sw * 0.6, 12, 0.4);
    // Posts, counter and awning are painted in this order so that the awning hides the tops of the
    // posts and the counter their lower halves.
    for (double px : {x + 6, x + sw - 14}) Box(px, y, 8, sh, wood, Mix(wood, Shade(), 0.4));
    Box(x, y + sh * 0.55, sw, sh * 0.45, Mix(wood, Light(), 0.15), Mix(wood, Shade(), 0.3));
    Awning(x - 10, y - 10, sw + 20, 36, C("cloth", 0xC83A3A), Hex(0xF4ECD8));
  }

  void Tent(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), tw = f.Get(2, 200), th = f.Get(3, 180);
    const int stripes = 8;
    for (int i = 0; i < stripes; ++i) {
      // All eight stripes are triangles that meet at the top, with neighbours sharing an edge on
      // the ground.
      cairo_move_to(cr, x + tw / 2, y);
      cairo_line_to(cr, x + tw * i / stripes, y + th);
      cairo_line_to(cr, x + tw * (i + 1) / stripes, y + th);
      cairo_close_path(cr);
      Fill(i % 2 ? C("cloth", 0xC83A3A) : Hex(0xF8F0DC));
    }
    cairo_move_to(cr, x + tw / 2, y);
    cairo_line_to(cr, x + tw / 2, y - 30);
    Outline(3, Hex(0x4A3020));
    cairo_move_to(cr, x + tw / 2, y - 30);
    cairo_line_to(cr, x + tw / 2 + 24, y - 22);
    cairo_line_to(cr, x + tw / 2, y - 14);
    // The flag and the entrance below are left open; cairo_fill closes such a path by itself.
    Fill(Hex(0xE8B830));
    cairo_move_to(cr, x + tw * 0.42, y + th);
    cairo_line_to(cr, x + tw / 2, y + th * 0.55);
    cairo_line_to(cr, x + tw * 0.58, y + th);
    Fill(Hex(0x2A1A14));
  }

  void Fence(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), fw = f.Get(2, 300);
    const Rgba wood = Mix(C("wood", 0x8A6A48), Light(), 0.1);
    for (double ry : {y + 14, y + 36}) {
      cairo_rectangle(cr, x, ry, fw, 6);
      Fill(Mix(wood, Shade(), 0.2));
    }
    // Pickets follow the rails and cover them. The last one may stand up to 12 pixels past fw,
    // since just its left side is tested.
    for (double px = x; px < x + fw; px += 28) {
      cairo_move_to(cr, px, y + 56);
      cairo_line_to(cr, px, y + 6);
      cairo_line_to(cr, px + 6, y);
      cairo_line_to(cr, px + 12, y + 6);
      cairo_line_to(cr, px + 12, y + 56);
      cairo_close_path(cr);
      Fill(wood);
    }
  }

  // Runs from a 28 pixel wide far end at x, y to the lower edge of the image, where it is pw wide.
  // The far end is mixed with the lower sky colour to look distant.
  void Path(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), pw = f.Get(2, 300);
    cairo_move_to(cr, x - 14, y);
    cairo_curve_to(cr, x - 40, y + (h - y) * 0.4, x - pw * 0.3, h - 80, x - pw / 2, h);
    cairo_line_to(cr, x + pw / 2, h);
    cairo_curve_to(cr, x + pw * 0.1, h - 80, x + 20, y + (h - y) * 0.4, x + 14, y);
    cairo_close_path(cr);
    const Rgba p = C("path", 0xD8C090);
    SetVertical(cr, y, h, Mix(p, C("sky2", 0xF8E4C0), 0.3), Mix(p, Shade(), 0.15));
    cairo_fill(cr);
  }

  void Rock(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), s = f.Get(2, 60);
    const Rgba stone = C("stone", 0x8A8680);
    ContactShadow(x, y, s * 0.6, s * 0.12, 0.4);
    cairo_move_to(cr, x - s / 2, y);
    cairo_curve_to(cr, x - s / 2, y - s * 0.5, x - s * 0.1, y - s * 0.7, x + s * 0.15,
                   y - s * 0.55);
    cairo_curve_to(cr, x + s * 0.5, y - s * 0.4, x + s * 0.55, y - s * 0.1, x + s / 2, y);
    cairo_close_path(cr);
    SetVertical(cr, y - s * 0.7, y, Mix(stone, Light(), 0.25), Mix(stone, Shade(), 0.35));
    cairo_fill(cr);
  }

  // Uses the same foliage as a tree, but low over the ground and without a trunk.
  void Bush(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), s = f.Get(2, 80);
    ContactShadow(x, y, s * 0.6, s * 0.1, 0.35);
    Canopy(x, y - s * 0.3, s, Mix(C("leaf", 0x4E8A3A), Hex(0x2E5A2A), 0.3));
  }

  void Bridge(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), bw = f.Get(2, 300), bh = f.Get(3, 90);
    const Rgba stone = C("stone", 0xB0A090);
    cairo_rectangle(cr, x, y, bw, bh);
    // Without this cairo would draw a line from the rectangle's corner to the start of the arch.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, x + bw / 2, y + bh, bw * 0.32, 0, M_PI);
    // With this rule the area inside both the wall and the arch counts as outside, which leaves
    // the opening unpainted and lets the water or ground behind show through.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetVertical(cr, y, y + bh, Mix(stone, Light(), 0.2), Mix(stone, Shade(), 0.3));
    cairo_fill(cr);
    // The rule stays set on the context. Left at even-odd, a cloud painted later would have holes
    // where its puffs overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The parapet comes last for a reason: at the default size the arch has a radius of 96 under a
    // wall 90 high, so it pokes 6 pixels above the wall, behind this strip from y - 10 to y + 2.
    cairo_rectangle(cr, x - 6, y - 10, bw + 12, 12);
    Fill(Mix(stone, Light(), 0.3));
  }

  void Flowers(const Feature& f) {
    const double x = f.Get(0), y = f.Get(1), fw = f.Get(2, 200), fh = f.Get(3, 60);
    // The fifth value is the number of flowers, cut to a whole number; 0 or less paints none.
    const int n = static_cast<int>(f.Get(4, 40));
    const Rgba colours[] = {Hex(0xF04A5A), Hex(0xF8D040), Hex(0xFFFFFF), Hex(0xC070E0),
                            Hex(0xF89040)};
    for (int i = 0; i < n; ++i) {
      const double px = x + dice.Range(0, fw), py = y + dice.Range(0, fh);
      cairo_arc(cr, px, py, dice.Range(2, 4.5), 0, 2 * M_PI);
      Fill(colours[static_cast<int>(dice.Next() * 5) % 5]);
    }
  }

  void Prop(const Feature& f, const Catalogue& catalogue) {
    auto it = catalogue.find(f.text);
    if (it == catalogue.end()) {
      std::fprintf(stderr, "make_scenes: %s: no picture named %s\n", scene.code.c_str(),
                   f.text.c_str());
      // A name the catalogue lacks ends the program, so a misspelt prop cannot slip through as a
      // picture with something missing.
      std::exit(1);
    }
    const double x = f.Get(0), y = f.Get(1), s = f.Get(2, 80);
    // The shadow lies 0.45 of the size below y, 36 pixels for the default of 80, and goes first so
    // that the picture stands on it.
    ContactShadow(x, y + s * 0.45, s * 0.4, s * 0.08, 0.35);
    DrawEmoji(cr, it->second, x, y, s);
  }

  // A fine grain of light and dark flecks, so that flat fills read as paint.
  void Grain() {
    // The number of flecks is fixed, so a larger image gets a thinner grain. At an opacity of 3 to
    // 7 percent single flecks hardly show.
    for (int i = 0; i < 6000; ++i) {
      const double x = dice.Range(0, w), y = dice.Range(0, h);
      cairo_rectangle(cr, x, y, dice.Range(1, 2.5), dice.Range(1, 2.5));
      const Rgba c = dice.Next() < 0.5 ? Light() : Shade();
      SetSource(cr, {c.r, c.g, c.b, dice.Range(0.03, 0.07)});
      cairo_fill(cr);
    }
  }

  void Vignette() {
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w / 2.0, h * 0.45, h * 0.35, w / 2.0, h * 0.45, w * 0.75);
    const Rgba s = Shade();
    cairo_pattern_add_color_stop_rgba(p, 0, s.r, s.g, s.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, s.r, s.g, s.b, 0.45);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
  }
};

}  // namespace

// Returns a canvas owned by the caller. An unknown feature or prop name does not come back as an
// error: it prints a message and ends the process.
std::unique_ptr<Canvas> PaintBackground(const SceneDescription& scene, const Catalogue& catalogue,
                                        int width, int height) {
  auto canvas = std::make_unique<Canvas>(width, height);
  // An FNV-1a hash of the scene's code. It depends on nothing else, so each scene keeps its seed
  // when its description is edited. The multiplication wraps at 32 bits, as unsigned arithmetic is
  // meant to.
  uint32_t seed = 2166136261u;
  // The cast keeps a char with its top bit set from being sign-extended and changing the upper
  // bits of the seed.
  for (char c : scene.code) seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
  Painter p{scene, canvas->cr(), width, height, Dice(seed)};
  // Any kind other than room is painted as outdoors. The kind chooses just this first layer; the
  // features below are accepted in either.
  if (scene.kind == "room") {
    p.Walls();
    p.Floor();
  } else {
    p.Sky();
  }
  using Draw = void (Painter::*)(const Feature&);
  // Maps the names used in descriptions to methods that take just the feature. A new feature of
  // that shape needs its method and one entry here.
  static const std::map<std::string, Draw> kFeatures = {
      {"window", &Painter::Window},     {"shelf", &Painter::Shelf},
      {"table", &Painter::Table},       {"fireplace", &Painter::Fireplace},
      {"door", &Painter::Door},         {"rug", &Painter::Rug},
      {"painting", &Painter::Painting}, {"cabinet", &Painter::Cabinet},
      {"barrel", &Painter::Barrel},     {"counter", &Painter::Counter},
      {"lamp", &Painter::Lamp},         {"column", &Painter::Column},
      {"beam", &Painter::Beam},         {"sun", &Painter::Sun},
      {"moon", &Painter::Moon},         {"cloud", &Painter::Cloud},
      {"hills", &Painter::Hills},       {"water", &Painter::Water},
      {"ground", &Painter::Ground},     {"tree", &Painter::Tree},
      {"pine", &Painter::Pine},         {"house", &Painter::House},
      {"tower", &Painter::Tower},       {"lighthouse", &Painter::Lighthouse},
      {"pier", &Painter::Pier},         {"boat", &Painter::Boat},
      {"stall", &Painter::Stall},       {"tent", &Painter::Tent},
      {"fence", &Painter::Fence},       {"path", &Painter::Path},
      {"rock", &Painter::Rock},         {"bush", &Painter::Bush},
      {"bridge", &Painter::Bridge},     {"flowers", &Painter::Flowers},
  };
  for (const Feature& f : scene.features) {
    // glow and prop are handled apart from the table because their methods take other arguments:
    // Glow plain numbers and a colour, Prop the catalogue as well.
    if (f.name == "glow") {
      p.Glow(f.Get(0), f.Get(1), f.Get(2, 200), p.Light(), 0.45);
    } else if (f.name == "prop") {
      p.Prop(f, catalogue);
    } else if (auto it = kFeatures.find(f.name); it != kFeatures.end()) {
      (p.*(it->second))(f);
    } else {
      std::fprintf(stderr, "make_scenes: %s: unknown feature %s\n", scene.code.c_str(),
                   f.name.c_str());
      std::exit(1);
    }
  }
  // These two go over the finished scene, so they also cover the props; the vignette darkens the
  // grain near the edges too.
  p.Grain();
  p.Vignette();
  return canvas;
}
