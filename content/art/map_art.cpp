// The map screen: a painted map of Lindmere with its twenty places, the wooden frame whose
// sockets hold the tokens, the tokens themselves (small and large), the magnifying ring and its
// mask, footprints and the sparkles, question marks and glows of the map's effects.
#include <cmath>

#include "content/art/art_screens.h"
#include "content/art/glyphs.h"
#include "content/art/map_places.h"
#include "content/art/style.h"

namespace {

// Paints the map screen's pictures, each by a function that returns a new Canvas, and lists those
// functions with their file names in MapArt. MainMap works in layers from the paper up to the
// wooden frame, so later steps cover earlier ones and their order matters. The map, the labels and
// the tokens all read kMapPlaces, and the sockets take their corners from MapTokenSlot, whose
// bottom row at 573 is the map's height of 600 less the 27 pixels of kFrame. Ring and RingMask
// have no shared constant for their radii, so they must be changed together.
constexpr int kFrame = 27;

// A soft island of land: a closed curve through points around a centre.
void Blob(cairo_t* cr, double cx, double cy, double rx, double ry, int seed) {
  // The wobble stays between 0.64 and 1, so no point lies outside rx and ry. It depends only on
  // seed and i, so a seed gives the same outline on each run.
  const int n = 14;
  double px[n], py[n];
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double wobble = 0.82 + 0.18 * std::sin(seed * 1.7 + i * 2.3) * std::cos(i * 0.9 + seed);
    px[i] = cx + rx * wobble * std::cos(a);
    py[i] = cy + ry * wobble * std::sin(a);
  }
  // The curve starts halfway between the last point and the first. Each segment ends halfway to
  // the next point and uses point i for both controls, which rounds the corner there; the last j
  // wraps to 0 and meets the start.
  cairo_move_to(cr, (px[0] + px[n - 1]) / 2, (py[0] + py[n - 1]) / 2);
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    cairo_curve_to(cr, px[i], py[i], px[i], py[i], (px[i] + px[j]) / 2, (py[i] + py[j]) / 2);
  }
  cairo_close_path(cr);
}

void Tree(cairo_t* cr, double x, double y, double s) {
  // The shadow goes first, shifted right and down, so that the crown covers all but its edge.
  cairo_arc(cr, x + 1.5, y + 2, 5 * s, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.15, 0.2, 0.05, 0.35);
  cairo_fill(cr);
  cairo_arc(cr, x, y, 5 * s, 0, 2 * M_PI);
  SetVertical(cr, y - 5 * s, y + 5 * s, Hex(0x7DA456), Hex(0x3E6A2C));
  cairo_fill(cr);
}

std::unique_ptr<Canvas> MainMap() {
  auto c = std::make_unique<Canvas>(800, 600);
  cairo_t* cr = c->cr();
  // Old paper.
  cairo_rectangle(cr, 0, 0, 800, 600);
  SetVertical(cr, 0, 600, Hex(0xF1DFB4), Hex(0xDCC08A));
  cairo_fill(cr);
  // The sea to the east, with the coast's shallows.
  cairo_move_to(cr, 800, 0);
  cairo_line_to(cr, 740, 0);
  cairo_curve_to(cr, 700, 120, 780, 200, 730, 300);
  cairo_curve_to(cr, 690, 380, 770, 440, 700, 520);
  cairo_curve_to(cr, 670, 560, 690, 590, 660, 600);
  cairo_line_to(cr, 800, 600);
  cairo_close_path(cr);
  cairo_pattern_t* sea = cairo_pattern_create_linear(680, 0, 800, 0);
  cairo_pattern_add_color_stop_rgb(sea, 0, 0.62, 0.78, 0.80);
  cairo_pattern_add_color_stop_rgb(sea, 1, 0.36, 0.58, 0.70);
  cairo_set_source(cr, sea);
  // Keeps the path for the coastline stroke below, which a plain fill would clear. The context
  // holds its own reference to the pattern, so it can be released before the stroke.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sea);
  cairo_set_source_rgba(cr, 0.3, 0.45, 0.5, 0.6);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int i = 0; i < 14; ++i) {
    const double x = 752 + (i % 3) * 12, y = 40 + i * 40;
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + 4, y - 4, x + 8, y - 4, x + 12, y);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // Meadows and woods.
  const struct {
    double x, y, rx, ry;
    uint32_t colour;
  } kLand[] = {
      {200, 200, 150, 110, 0xC9D79A}, {420, 330, 170, 120, 0xBFD08E}, {250, 470, 150, 90, 0xC6D494},
      {590, 160, 110, 80, 0xCCD89E},  {560, 450, 120, 80, 0xC2D292},  {120, 340, 80, 70, 0xB9CC88},
  };
  // The count must match the rows of kLand. The index also seeds Blob, so each patch gets its own
  // outline.
  for (int i = 0; i < 6; ++i) {
    Blob(cr, kLand[i].x, kLand[i].y, kLand[i].rx, kLand[i].ry, i + 3);
    SetSource(cr, Hex(kLand[i].colour, 0.75));
    cairo_fill(cr);
  }
  // Hills in the north-west.
  for (int i = 0; i < 6; ++i) {
    const double x = 60 + i * 34, y = 60 + (i % 2) * 10;
    cairo_move_to(cr, x - 22, y + 14);
    cairo_curve_to(cr, x - 10, y - 12, x + 10, y - 12, x + 22, y + 14);
    cairo_close_path(cr);
    SetVertical(cr, y - 10, y + 14, Hex(0xA8A070), Hex(0x8A8458));
    cairo_fill(cr);
  }
  // A river from the hills to the sea.
  cairo_move_to(cr, 60, 90);
  cairo_curve_to(cr, 180, 260, 330, 250, 380, 360);
  cairo_curve_to(cr, 430, 470, 600, 400, 700, 560);
  cairo_set_source_rgba(cr, 0.45, 0.66, 0.76, 0.9);
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Woods.
  for (int i = 0; i < 90; ++i) {
    // The remainders scatter the trees without a random generator, so the picture is the same each
    // time. For i = 7, x is 60 + 41.1 = 101.1 and y is 60 + 431.9 = 491.9.
    const double x = 60 + std::fmod(i * 97.3, 640), y = 60 + std::fmod(i * 61.7, 480);
    bool nearPlace = false;
    for (const MapPlace& p : kMapPlaces) {
      // A crown is less than 7 pixels in radius, so a tree 52 pixels away stays clear of the
      // 34-pixel spot painted around each place later.
      if (std::hypot(x - p.x, y - p.y) < 52) nearPlace = true;
    }
    if (!nearPlace && x < 700) Tree(cr, x, y, 0.9 + std::fmod(i * 0.37, 0.5));
  }
  // Roads between neighbouring places, dashed like an old map's.
  cairo_set_source_rgba(cr, 0.48, 0.3, 0.14, 0.55);
  cairo_set_line_width(cr, 2);
  const double dash[] = {6, 5};
  // The round line cap set for the river still applies and lengthens each dash by a pixel at both
  // ends, so the dashes look like 8 on and 3 off.
  cairo_set_dash(cr, dash, 2, 0);
  for (int i = 0; i < 20; ++i) {
    // Starting at i + 1 takes each pair once; drawing a road twice would darken it, as its colour
    // is translucent.
    for (int j = i + 1; j < 20; ++j) {
      const double d =
          std::hypot(kMapPlaces[i].x - kMapPlaces[j].x, kMapPlaces[i].y - kMapPlaces[j].y);
      // Tormund Keep and Galloway Kitchen are 148.7 apart and get a road, bent towards (137, 190);
      // Tormund Keep and Pilgrim's Inn are 155.2 apart and get none.
      if (d > 150) continue;
      const double mx = (kMapPlaces[i].x + kMapPlaces[j].x) / 2 + 12,
                   my = (kMapPlaces[i].y + kMapPlaces[j].y) / 2 - 10;
      cairo_move_to(cr, kMapPlaces[i].x, kMapPlaces[i].y);
      cairo_curve_to(cr, mx, my, mx, my, kMapPlaces[j].x, kMapPlaces[j].y);
      cairo_stroke(cr);
    }
  }
  // Without this the gold line and the socket rims below would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
  // The places: a picture on a soft spot. Their names are a picture of their own
  // (map_labels.png) over the map, so that the magnifying ring, which copies the map around the
  // current place, shows the place without a cut-off name.
  for (const MapPlace& p : kMapPlaces) {
    // Painted after the roads, which run to the places' centres, so the spot fades their ends
    // beneath the picture.
    cairo_pattern_t* spot = cairo_pattern_create_radial(p.x, p.y, 4, p.x, p.y, 34);
    cairo_pattern_add_color_stop_rgba(spot, 0, 1, 0.97, 0.85, 0.9);
    cairo_pattern_add_color_stop_rgba(spot, 1, 1, 0.97, 0.85, 0);
    cairo_set_source(cr, spot);
    cairo_arc(cr, p.x, p.y, 34, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(spot);
    DrawEmoji(cr, p.emoji, p.x, p.y - 2, 40);
  }
  // A compass rose.
  DrawEmoji(cr, 0x1F9ED, 90, 520, 46);
  // Age at the edges.
  cairo_pattern_t* v = cairo_pattern_create_radial(400, 300, 250, 400, 300, 520);
  cairo_pattern_add_color_stop_rgba(v, 0, 0.4, 0.25, 0.05, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0.4, 0.25, 0.05, 0.4);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  // The wooden frame and the sixty sockets of the tokens.
  cairo_rectangle(cr, 0, 0, 800, 600);
  cairo_rectangle(cr, kFrame, kFrame, 800 - 2 * kFrame, 600 - 2 * kFrame);
  // Both rectangles run the same way round, so the winding rule would fill the inner one as well
  // and hide the map. Even-odd leaves it open.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetVertical(cr, 0, 600, style::kWoodMid, style::kWoodDark);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_rectangle(cr, kFrame - 1.5, kFrame - 1.5, 800 - 2 * kFrame + 3, 600 - 2 * kFrame + 3);
  SetSource(cr, style::kGold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int level = 0; level < 60; ++level) {
    int x, y;
    MapTokenSlot(level, &x, &y);
    // MapTokenSlot gives a corner; 13.5 is half of a small token's 27-pixel cell. The socket's
    // radius of 11 is just under the small token's 12, so a token laid there covers it.
    cairo_arc(cr, x + 13.5, y + 13.5, 11, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0, 0.45);
    cairo_fill_preserve(cr);
    SetSource(cr, style::kGoldDark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  return c;
}

// The three visits of a place: bronze, silver and gold faces.
Rgba VisitColour(int visit) {
  static const uint32_t kColours[] = {0xB87333, 0x9AA6B2, 0xE0B030};
  return Hex(kColours[visit % 3]);
}

// Pitch is the cell plus a 1-pixel gap, with none after the last cell: 6 * 28 - 1 = 167 wide for
// the small sheet. Each row holds two places with three visits each.
std::unique_ptr<Canvas> Tokens(int cell, int pitch) {
  auto c = std::make_unique<Canvas>(6 * pitch - 1, 10 * pitch - 1);
  cairo_t* cr = c->cr();
  for (int i = 0; i < 60; ++i) {
    const int location = i / 3, visit = i % 3;
    // Token 31 is place 10 on visit 1, in column 1 of row 5; with cell 27 and pitch 28 its centre
    // is (41.5, 153.5).
    const double cx = (i % 6) * pitch + cell / 2.0, cy = (i / 6) * pitch + cell / 2.0;
    style::Medallion(cr, cx, cy, cell / 2.0 - 1.5, VisitColour(visit), kMapPlaces[location].emoji,
                     false);
  }
  return c;
}

// The places' names, each beneath its picture, on a transparent sheet the size of the map.
std::unique_ptr<Canvas> MapLabels() {
  auto c = std::make_unique<Canvas>(800, 600);
  cairo_t* cr = c->cr();
  TextStyle label;
  label.face = Face::kSerifBold;
  label.size = 11;
  label.fill = Hex(0x4A2C14);
  // At 32 pixels below the centre a name lies within the ring's 41-pixel opening. The coordinates
  // are the map's own, so the sheet must be laid exactly over it.
  for (const MapPlace& p : kMapPlaces) DrawText(cr, p.label, p.x, p.y + 32, Anchor::kCentre, label);
  return c;
}

std::unique_ptr<Canvas> Ring() {
  auto c = std::make_unique<Canvas>(120, 120);
  cairo_t* cr = c->cr();
  cairo_arc(cr, 60, 60, 51, 0, 2 * M_PI);
  // Runs against the outer arc, so the winding rule leaves the middle open.
  cairo_arc_negative(cr, 60, 60, 41, 2 * M_PI, 0);
  SetVertical(cr, 9, 111, Hex(0xFFE9A0), style::kGoldDark);
  cairo_fill(cr);
  cairo_arc(cr, 60, 60, 41.5, 0, 2 * M_PI);
  SetSource(cr, Hex(0x5A3A10, 0.9));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_arc(cr, 60, 60, 50.5, 0, 2 * M_PI);
  SetSource(cr, Hex(0x5A3A10, 0.9));
  cairo_stroke(cr);
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6;
    // A radius of 46 is midway between the band's edges at 41 and 51.
    cairo_arc(cr, 60 + 46 * std::cos(a), 60 + 46 * std::sin(a), 1.6, 0, 2 * M_PI);
    SetSource(cr, Hex(0xFFF6D0));
    cairo_fill(cr);
  }
  return c;
}

// White where the map shows through the ring (its inner disc and the rim), black elsewhere.
std::unique_ptr<Canvas> RingMask() {
  auto c = std::make_unique<Canvas>(120, 120);
  cairo_t* cr = c->cr();
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  // The radius must equal the outer edge in Ring, or the map would show beyond the rim or leave a
  // gap inside it.
  cairo_arc(cr, 60, 60, 51, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  return c;
}

std::unique_ptr<Canvas> Footprint() {
  auto c = std::make_unique<Canvas>(16, 26);
  cairo_t* cr = c->cr();
  cairo_save(cr);
  cairo_translate(cr, 8, 9);
  cairo_scale(cr, 5.5, 8);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The points are already fixed in canvas pixels, so restoring keeps the ellipse. The colour is
  // set after it, outside any save, and so still serves the second fill.
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 0.32, 0.18, 0.06, 0.8);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 8, 21);
  cairo_scale(cr, 4.2, 4);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_fill(cr);
  return c;
}

std::unique_ptr<Canvas> Dust() {
  auto c = std::make_unique<Canvas>(12, 12);
  cairo_pattern_t* g = cairo_pattern_create_radial(6, 6, 0, 6, 6, 6);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.6, 0.45, 0.25, 0.5);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.45, 0.25, 0);
  cairo_set_source(c->cr(), g);
  // Paints the whole square, yet no edge shows: beyond radius 6 the gradient stays at its last,
  // transparent stop.
  cairo_paint(c->cr());
  cairo_pattern_destroy(g);
  return c;
}

std::unique_ptr<Canvas> Sparkle(uint32_t colour) {
  auto c = std::make_unique<Canvas>(24, 24);
  cairo_t* cr = c->cr();
  cairo_pattern_t* g = cairo_pattern_create_radial(12, 12, 0, 12, 12, 12);
  const Rgba k = Hex(colour);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
  // The white core turns to the given colour 3.6 pixels out and fades to nothing at the star's
  // tips, 12 pixels from the centre.
  cairo_pattern_add_color_stop_rgba(g, 0.3, k.r, k.g, k.b, 0.8);
  cairo_pattern_add_color_stop_rgba(g, 1, k.r, k.g, k.b, 0);
  cairo_set_source(cr, g);
  cairo_move_to(cr, 12, 0);
  cairo_line_to(cr, 14, 10);
  cairo_line_to(cr, 24, 12);
  cairo_line_to(cr, 14, 14);
  cairo_line_to(cr, 12, 24);
  cairo_line_to(cr, 10, 14);
  cairo_line_to(cr, 0, 12);
  cairo_line_to(cr, 10, 10);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  return c;
}

std::unique_ptr<Canvas> Question() {
  auto c = std::make_unique<Canvas>(28, 34);
  TextStyle q;
  q.face = Face::kSerifBold;
  q.size = 28;
  q.fill = Hex(0xFFE070);
  q.outline = 2;
  q.outlineColour = Hex(0x4A2C08);
  DrawText(c->cr(), "?", 14, 28, Anchor::kCentre, q);
  return c;
}

std::unique_ptr<Canvas> Glow(int size, uint32_t colour) {
  auto c = std::make_unique<Canvas>(size, size);
  const double r = size / 2.0;
  cairo_pattern_t* g = cairo_pattern_create_radial(r, r, 0, r, r, r);
  const Rgba k = Hex(colour);
  cairo_pattern_add_color_stop_rgba(g, 0, k.r, k.g, k.b, 0.85);
  cairo_pattern_add_color_stop_rgba(g, 0.5, k.r, k.g, k.b, 0.35);
  cairo_pattern_add_color_stop_rgba(g, 1, k.r, k.g, k.b, 0);
  cairo_set_source(c->cr(), g);
  cairo_paint(c->cr());
  cairo_pattern_destroy(g);
  return c;
}

// A soft dark band behind a line of text on the map.
std::unique_ptr<Canvas> TextGlow(int width, int height) {
  auto c = std::make_unique<Canvas>(width, height);
  cairo_t* cr = c->cr();
  cairo_save(cr);
  cairo_translate(cr, width / 2.0, height / 2.0);
  cairo_scale(cr, width / 2.0, height / 2.0);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  // Dark enough across the whole line of text to read it over the map's own names.
  cairo_pattern_add_color_stop_rgba(g, 0, 0.18, 0.09, 0.02, 0.85);
  cairo_pattern_add_color_stop_rgba(g, 0.75, 0.18, 0.09, 0.02, 0.75);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.18, 0.09, 0.02, 0);
  // Must be set while the scale is in force, as it ties the gradient to the current transform and
  // so stretches the unit circle to an ellipse. At 440 by 64 the band is still 0.75 opaque 165
  // pixels to either side of the centre.
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  return c;
}

}  // namespace

// Building the list draws nothing; it only names the functions. Lambdas fix the arguments of those
// that take any. MainMap covers its whole canvas with opaque paper, so it can be a JPEG, which has
// no transparency.
std::vector<ArtImage> MapArt() {
  return {
      {"map_main.jpg", MainMap},
      {"map_labels.png", MapLabels},
      {"map_tokens_small.png", [] { return Tokens(27, 28); }},
      {"map_tokens_large.png", [] { return Tokens(81, 82); }},
      {"map_ring.png", Ring},
      {"map_ring_mask.png", RingMask, true},
      {"map_footprint.png", Footprint},
      {"map_dust.png", Dust},
      {"map_sparkle.png", [] { return Sparkle(0xFFD860); }},
      {"map_sparkle_blue.png", [] { return Sparkle(0x9AD0FF); }},
      {"map_question.png", Question},
      {"map_glow.png", [] { return Glow(160, 0xFFE08A); }},
      {"map_text_glow.png", [] { return TextGlow(440, 64); }},
  };
}
