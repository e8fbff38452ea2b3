// The art of memory and the jigsaw: memory's card back with its turning strip, the open card's
// ground and the card grid; the jigsaw's eighteen piece shapes (knobs and holes of one size, so
// that neighbours fit), each as a mask, an edge-shading overlay and a shadow; the tutorial glow,
// the jigsaw's panel and the tray under the solution.
#include <cmath>
#include <string>

#include "content/art/art_screens.h"
#include "content/art/glyphs.h"
#include "content/art/style.h"

namespace {

// Memory: cards of 69 by 63 on a pitch of 75 by 68.
constexpr int kCardW = 69;
constexpr int kCardH = 63;

// Jigsaw: a piece's square core and the margin its knobs reach into.
constexpr int kCore = 70;
constexpr int kKnob = 14;
constexpr int kPiece = kCore + 2 * kKnob;
constexpr double kKnobRadius = 9;
constexpr double kKnobCentre = 5;  // beyond the side for a knob, inside it for a hole

void CardBack(cairo_t* cr, double x, double y, double w, double h) {
  RoundRectPath(cr, x + 1, y + 1, w - 2, h - 2, 7);
  SetVertical(cr, y, y + h, Hex(0x7A2634), Hex(0x4A1220));
  cairo_fill_preserve(cr);
  SetSource(cr, Hex(0xE8C070));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // A gold diamond lattice inside a thin inner frame.
  RoundRectPath(cr, x + 6, y + 6, w - 12, h - 12, 4);
  SetSource(cr, Hex(0xE8C070, 0.7));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_rectangle(cr, x + 7, y + 7, w - 14, h - 14);
  cairo_clip(cr);
  SetSource(cr, Hex(0xF2D896, 0.35));
  for (double d = -h; d < w + h; d += 10) {
    cairo_move_to(cr, x + d, y);
    cairo_line_to(cr, x + d + h, y + h);
    cairo_move_to(cr, x + d + h, y);
    cairo_line_to(cr, x + d, y + h);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  DrawEmoji(cr, 0x2728, x + w / 2, y + h / 2, 22);  // sparkles
}

void CardFront(cairo_t* cr, double x, double y, double w, double h) {
  RoundRectPath(cr, x + 1, y + 1, w - 2, h - 2, 7);
  SetVertical(cr, y, y + h, Hex(0xFFF8E6), Hex(0xEBD9B0));
  cairo_fill_preserve(cr);
  SetSource(cr, Hex(0xB08440));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// The turning card: frames 1-5 the back folding flat about its middle line, 6-9 the open ground
// unfolding (the game draws the face growing on it).
std::unique_ptr<Canvas> SpinStrip() {
  auto c = std::make_unique<Canvas>(5 * kCardW + 8, 2 * kCardH + 2);
  cairo_t* cr = c->cr();
  for (int f = 0; f < 10; ++f) {
    const double x = (f % 5) * (kCardW + 2), y = (f / 5) * (kCardH + 2);
    const double s = f == 0 ? 1.0 : f <= 5 ? 1.0 - f * 0.19 : (f - 5) * 0.2;
    const double h = std::max(2.0, kCardH * s);
    const double top = y + (kCardH - h) / 2;
    cairo_save(cr);
    cairo_translate(cr, x, top);
    cairo_scale(cr, 1, h / kCardH);
    if (f <= 5)
      CardBack(cr, 0, 0, kCardW, kCardH);
    else
      CardFront(cr, 0, 0, kCardW, kCardH);
    cairo_restore(cr);
  }
  return c;
}

std::unique_ptr<Canvas> Backface() {
  auto c = std::make_unique<Canvas>(kCardW, kCardH);
  CardFront(c->cr(), 0, 0, kCardW, kCardH);
  return c;
}

// The card grid, drawn 8 left and 7 above the first card: a soft dark slot under each place.
std::unique_ptr<Canvas> MemoryGrid() {
  auto c = std::make_unique<Canvas>(8 * 75 + 12, 5 * 68 + 14);
  cairo_t* cr = c->cr();
  for (int r = 0; r < 5; ++r) {
    for (int col = 0; col < 8; ++col) {
      const double x = 8 + 75 * col - (col >= 3 ? col - 2 : 0), y = 7 + 68 * r + (r == 4 ? 1 : 0);
      RoundRectPath(cr, x - 2, y - 2, kCardW + 4, kCardH + 4, 8);
      SetSource(cr, Hex(0x2A1606, 0.28));
      cairo_fill_preserve(cr);
      SetSource(cr, Hex(0xFFF0C8, 0.35));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }
  return c;
}

// Jigsaw shapes: classes in the order of their ids, each with flat sides on the puzzle's edge.
struct ShapeClass {
  const char* name;
  bool top, right, bottom, left;  // true: a flat edge of the puzzle
};
constexpr ShapeClass kClasses[] = {
    {"topleft", true, false, false, true},    {"topright", true, true, false, false},
    {"bottomleft", false, false, true, true}, {"bottomright", false, true, true, false},
    {"topside", true, false, false, false},   {"bottomside", false, false, true, false},
    {"leftside", false, false, false, true},  {"rightside", false, true, false, false},
    {"middle", false, false, false, false},
};

// The piece's outline as a path (knobs added); holes are cut afterwards by CutHoles.
void PiecePath(cairo_t* cr, const ShapeClass& s, bool knob, double grow) {
  const double a = kKnob - grow, b = kKnob + kCore + grow;
  cairo_rectangle(cr, a, a, b - a, b - a);
  if (!knob) return;
  const double m = kKnob + kCore / 2.0, r = kKnobRadius + grow;
  if (!s.top) cairo_new_sub_path(cr), cairo_arc(cr, m, kKnob - kKnobCentre, r, 0, 2 * M_PI);
  if (!s.bottom)
    cairo_new_sub_path(cr), cairo_arc(cr, m, kKnob + kCore + kKnobCentre, r, 0, 2 * M_PI);
  if (!s.left) cairo_new_sub_path(cr), cairo_arc(cr, kKnob - kKnobCentre, m, r, 0, 2 * M_PI);
  if (!s.right)
    cairo_new_sub_path(cr), cairo_arc(cr, kKnob + kCore + kKnobCentre, m, r, 0, 2 * M_PI);
}

void CutHoles(cairo_t* cr, const ShapeClass& s, bool knob, double grow) {
  if (knob) return;
  const double m = kKnob + kCore / 2.0, r = kKnobRadius - grow;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  if (!s.top) cairo_new_sub_path(cr), cairo_arc(cr, m, kKnob + kKnobCentre, r, 0, 2 * M_PI);
  if (!s.bottom)
    cairo_new_sub_path(cr), cairo_arc(cr, m, kKnob + kCore - kKnobCentre, r, 0, 2 * M_PI);
  if (!s.left) cairo_new_sub_path(cr), cairo_arc(cr, kKnob + kKnobCentre, m, r, 0, 2 * M_PI);
  if (!s.right)
    cairo_new_sub_path(cr), cairo_arc(cr, kKnob + kCore - kKnobCentre, m, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The piece's shape, white on clear: the overlay and the shadow are cut by it.
std::unique_ptr<Canvas> Shape(const ShapeClass& s, bool knob) {
  auto c = std::make_unique<Canvas>(kPiece, kPiece);
  cairo_t* cr = c->cr();
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  PiecePath(cr, s, knob, 0);
  SetSource(cr, Hex(0xFFFFFF));
  cairo_fill(cr);
  CutHoles(cr, s, knob, 0);
  return c;
}

// The mask the game writes into alpha: the shape's coverage in the red channel, on black.
std::unique_ptr<Canvas> Mask(const ShapeClass& s, bool knob) {
  auto shape = Shape(s, knob);
  auto c = std::make_unique<Canvas>(kPiece, kPiece);
  cairo_t* cr = c->cr();
  SetSource(cr, Hex(0x000000));
  cairo_paint(cr);
  SetSource(cr, Hex(0xFFFFFF));
  cairo_mask_surface(cr, shape->surface(), 0, 0);
  return c;
}

// The shape less itself moved by (dx, dy): a band along the edges that face away from the move.
std::unique_ptr<Canvas> EdgeBand(const Canvas& shape, double dx, double dy) {
  auto band = std::make_unique<Canvas>(kPiece, kPiece);
  cairo_t* cr = band->cr();
  cairo_set_source_surface(cr, shape.surface(), 0, 0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source_surface(cr, shape.surface(), dx, dy);
  cairo_paint(cr);
  return band;
}

// Edge shading: light along the upper left, dark along the lower right, inside the shape only.
std::unique_ptr<Canvas> Overlay(const ShapeClass& s, bool knob) {
  auto shape = Shape(s, knob);
  auto c = std::make_unique<Canvas>(kPiece, kPiece);
  cairo_t* cr = c->cr();
  const auto light = EdgeBand(*shape, 3, 3), dark = EdgeBand(*shape, -3, -3),
             rim = EdgeBand(*shape, 1, 1), rim2 = EdgeBand(*shape, -1, -1);
  SetSource(cr, Hex(0xFFF6DC, 0.55));
  cairo_mask_surface(cr, light->surface(), 0, 0);
  SetSource(cr, Hex(0x1A0C02, 0.45));
  cairo_mask_surface(cr, dark->surface(), 0, 0);
  SetSource(cr, Hex(0x2A1606, 0.6));
  cairo_mask_surface(cr, rim->surface(), 0, 0);
  cairo_mask_surface(cr, rim2->surface(), 0, 0);
  return c;
}

// The shadow beneath a loose piece: the shape, dark and softened.
std::unique_ptr<Canvas> Shadow(const ShapeClass& s, bool knob) {
  auto shape = Shape(s, knob);
  auto c = std::make_unique<Canvas>(kPiece, kPiece);
  cairo_t* cr = c->cr();
  static const double kRing[][2] = {{0, 0}, {1.5, 0}, {-1.5, 0}, {0, 1.5}, {0, -1.5},
                                    {1, 1}, {-1, -1}, {1, -1},   {-1, 1}};
  for (const auto& o : kRing) {
    cairo_save(cr);
    cairo_translate(cr, o[0], o[1]);
    SetSource(cr, Hex(0x140800, 0.1));
    cairo_mask_surface(cr, shape->surface(), 0, 0);
    cairo_restore(cr);
  }
  return c;
}

std::unique_ptr<Canvas> HintGlow() {
  const int size = kPiece + 44;
  auto c = std::make_unique<Canvas>(size, size);
  cairo_t* cr = c->cr();
  cairo_pattern_t* g = cairo_pattern_create_radial(size / 2.0, size / 2.0, kCore / 3.0, size / 2.0,
                                                   size / 2.0, size / 2.0);
  cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.93, 0.55, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 0.6, 1.0, 0.82, 0.3, 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, 1.0, 0.75, 0.2, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  return c;
}

// The tray the solution is laid into: a sunken wooden board 7 by 4 cores with a fine grid.
std::unique_ptr<Canvas> Tray() {
  const int w = 7 * kCore + 16, h = 4 * kCore + 16;
  auto c = std::make_unique<Canvas>(w, h);
  cairo_t* cr = c->cr();
  RoundRectPath(cr, 0, 0, w, h, 8);
  SetVertical(cr, 0, h, Hex(0x4A2C14), Hex(0x2E1A0A));
  cairo_fill(cr);
  cairo_rectangle(cr, 8, 8, 7 * kCore, 4 * kCore);
  SetVertical(cr, 8, 8 + 4 * kCore, Hex(0xD8C096), Hex(0xB89C70));
  cairo_fill(cr);
  SetSource(cr, Hex(0x7A5A30, 0.5));
  cairo_set_line_width(cr, 1);
  for (int i = 1; i < 7; ++i) {
    cairo_move_to(cr, 8 + i * kCore + 0.5, 8);
    cairo_line_to(cr, 8 + i * kCore + 0.5, 8 + 4 * kCore);
  }
  for (int i = 1; i < 4; ++i) {
    cairo_move_to(cr, 8, 8 + i * kCore + 0.5);
    cairo_line_to(cr, 8 + 7 * kCore, 8 + i * kCore + 0.5);
  }
  cairo_stroke(cr);
  return c;
}

// The tutorial's note: a parchment strip over the jigsaw's bottom strip.
std::unique_ptr<Canvas> Note() {
  auto c = std::make_unique<Canvas>(500, 80);
  style::Parchment(c->cr(), 0, 0, 500, 80, 0);
  return c;
}

}  // namespace

std::vector<ArtImage> PuzzlesArt() {
  std::vector<ArtImage> images = {
      {"memory_spin.png", SpinStrip},  {"memory_backface.png", Backface},
      {"memory_grid.png", MemoryGrid}, {"puzzle_hint_glow.png", HintGlow},
      {"puzzle_tray.png", Tray},       {"puzzle_note.png", Note},
  };
  for (const ShapeClass& s : kClasses) {
    for (bool knob : {true, false}) {
      const std::string name = std::string(s.name) + (knob ? "_knob" : "_hole");
      images.push_back({"piece_" + name + "_mask.png", [&s, knob] { return Mask(s, knob); }, true});
      images.push_back({"piece_" + name + "_overlay.png", [&s, knob] { return Overlay(s, knob); }});
      images.push_back({"piece_" + name + "_shadow.png", [&s, knob] { return Shadow(s, knob); }});
    }
  }
  return images;
}
