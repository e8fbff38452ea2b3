// The executable's splash resources: the maker's logo (image 52, a JPEG of 349 by 179 on the
// splash screen's yellow), a small mark beside it (image 81, a 12 by 6 BMP) and the ornamental
// line near the bottom of the screen (image 78, a 308 by 10 PNG).
#include <cmath>

#include "content/art/art_screens.h"
#include "content/art/glyphs.h"
#include "content/art/style.h"

namespace {

const Rgba kSplashYellow = Hex(0xFBD139);
const Rgba kBrown = Hex(0x4A2C0C);

std::unique_ptr<Canvas> Logo() {
  auto c = std::make_unique<Canvas>(349, 179);
  cairo_t* cr = c->cr();
  SetSource(cr, kSplashYellow);
  cairo_paint(cr);
  // The emblem: a teal medallion holding a magnifying glass, the game's tool.
  style::Medallion(cr, 62, 80, 46, Hex(0x2E7378), 0x1F50D, false);
  TextStyle name;
  name.face = Face::kSerifBold;
  name.size = 33;
  name.fill = kBrown;
  name.shadow = 1.5;
  DrawText(cr, "Quentwick", 232, 86, Anchor::kCentre, name);
  style::OrnamentRule(cr, 136, 102, 192);
  TextStyle games = name;
  games.face = Face::kSansBold;
  games.size = 15;
  games.shadow = 0;
  games.fill = Hex(0x6B4214);
  DrawText(cr, "G  A  M  E  S", 232, 128, Anchor::kCentre, games);
  TextStyle motto = games;
  motto.face = Face::kSerif;
  motto.size = 12;
  DrawText(cr, "stories to look into", 174, 166, Anchor::kCentre, motto);
  return c;
}

std::unique_ptr<Canvas> Mark() {
  auto c = std::make_unique<Canvas>(12, 6);
  cairo_t* cr = c->cr();
  SetSource(cr, kSplashYellow);
  cairo_paint(cr);
  // Two small lozenges, the maker's sign beside its name.
  for (int i = 0; i < 2; ++i) {
    const double cx = 3 + i * 6;
    cairo_move_to(cr, cx, 0.5);
    cairo_line_to(cr, cx + 2.5, 3);
    cairo_line_to(cr, cx, 5.5);
    cairo_line_to(cr, cx - 2.5, 3);
    cairo_close_path(cr);
  }
  SetSource(cr, kBrown);
  cairo_fill(cr);
  return c;
}

std::unique_ptr<Canvas> Line() {
  auto c = std::make_unique<Canvas>(308, 10);
  cairo_t* cr = c->cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 308, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, kBrown.r, kBrown.g, kBrown.b, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.5, kBrown.r, kBrown.g, kBrown.b, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1, kBrown.r, kBrown.g, kBrown.b, 0);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 4.25, 308, 1.5);
  cairo_fill(cr);
  for (int i = -2; i <= 2; ++i) {
    const double cx = 154 + i * 14, r = i == 0 ? 4.5 : 2.5;
    cairo_move_to(cr, cx, 5 - r);
    cairo_line_to(cr, cx + r, 5);
    cairo_line_to(cr, cx, 5 + r);
    cairo_line_to(cr, cx - r, 5);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  return c;
}

}  // namespace

std::vector<ArtImage> SplashArt() {
  return {{"logo.jpg", Logo}, {"mark.bmp", Mark}, {"line.png", Line}};
}
