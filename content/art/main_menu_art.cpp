// The main menu: a painted view of Lindmere (lake, village, castle and woods in late afternoon
// light), the game's title, the board that holds the menu's buttons and the greeting's ribbon.
#include <cmath>

#include "content/art/art_screens.h"
#include "content/art/glyphs.h"
#include "content/art/style.h"

namespace {

// A hill line through the points, closed down to the bottom of the picture.
void HillPath(cairo_t* cr, const double* xy, int points, double bottom) {
  cairo_move_to(cr, xy[0], bottom);
  cairo_line_to(cr, xy[0], xy[1]);
  // Both control points sit at the middle x, each at the height of its nearer end, so the line is
  // level at every point and joins without a kink. From (0, 282) to (120, 250) they are (60, 282)
  // and (60, 250). The count is in points, half the array's length.
  for (int i = 1; i < points; ++i) {
    const double px = xy[2 * i - 2], py = xy[2 * i - 1], x = xy[2 * i], y = xy[2 * i + 1];
    const double mx = (px + x) / 2;
    cairo_curve_to(cr, mx, py, mx, y, x, y);
  }
  cairo_line_to(cr, xy[2 * points - 2], bottom);
  cairo_close_path(cr);
}

// Each puff fades to zero alpha at its own radius, so the overlapping circles show no edges. The
// factor s scales offsets and radii alike: the largest puff, 30, has radius 33 at 1.1.
void Cloud(cairo_t* cr, double x, double y, double s) {
  static const double puffs[][3] = {{0, 0, 26},  {28, -12, 30}, {58, -2, 24},
                                    {82, 6, 18}, {-24, 8, 18},  {30, 10, 24}};
  for (const auto& p : puffs) {
    const double px = x + p[0] * s, py = y + p[1] * s, r = p[2] * s;
    // The inner circle is raised by 0.3 r, which puts the brightest part near the top of the puff.
    cairo_pattern_t* g = cairo_pattern_create_radial(px, py - r * 0.3, r * 0.2, px, py, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.99, 0.96, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 0.95, 0.88, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.92, 0.84, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, px, py, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

// Paints from back to front, each layer covering what lies under it, so the order of the blocks
// decides what hides what.
std::unique_ptr<Canvas> Painting() {
  auto c = std::make_unique<Canvas>(800, 600);
  cairo_t* cr = c->cr();
  // Sky.
  cairo_rectangle(cr, 0, 0, 800, 600);
  // Below y = 340 the gradient holds its last colour; the hills and shore cover that part later.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 340);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.42, 0.64, 0.84);
  cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.78, 0.84, 0.86);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.99, 0.86, 0.62);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  // The low sun's glow.
  cairo_pattern_t* sun = cairo_pattern_create_radial(560, 250, 8, 560, 250, 330);
  cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.97, 0.82, 1);
  cairo_pattern_add_color_stop_rgba(sun, 0.12, 1, 0.9, 0.6, 0.8);
  cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.8, 0.5, 0);
  cairo_set_source(cr, sun);
  // The whole canvas can be painted because the glow's alpha reaches zero at radius 330.
  cairo_paint(cr);
  cairo_pattern_destroy(sun);
  Cloud(cr, 90, 90, 1.1);
  Cloud(cr, 380, 60, 0.8);
  Cloud(cr, 640, 120, 0.9);
  Cloud(cr, 250, 170, 0.55);
  // Far hills in the haze, then the castle's hill.
  const double far[] = {0, 282, 120, 250, 260, 272, 420, 236, 600, 268, 800, 246};
  HillPath(cr, far, 6, 600);
  // The gradient starts at 236, the height of the highest point of this ridge; the other hills
  // follow the same rule with 268 and 384.
  SetVertical(cr, 236, 340, Hex(0x8FA6B0), Hex(0xA9B59A));
  cairo_fill(cr);
  const double castleHill[] = {0, 318, 90, 292, 190, 268, 300, 290, 430, 312, 560, 300, 800, 316};
  HillPath(cr, castleHill, 7, 600);
  SetVertical(cr, 268, 360, Hex(0x6E9464), Hex(0x86A66A));
  cairo_fill(cr);
  // Centred over the hill's crest at (190, 268). Its box reaches down to about 278, so the foot
  // overlaps the ridge instead of floating above it.
  DrawEmoji(cr, 0x1F3F0, 190, 236, 84);
  // The lake, with the sky's light on it.
  cairo_rectangle(cr, 0, 330, 800, 100);
  cairo_pattern_t* lake = cairo_pattern_create_linear(0, 330, 0, 430);
  cairo_pattern_add_color_stop_rgb(lake, 0, 0.86, 0.84, 0.72);
  cairo_pattern_add_color_stop_rgb(lake, 1, 0.36, 0.56, 0.70);
  cairo_set_source(cr, lake);
  cairo_fill(cr);
  cairo_pattern_destroy(lake);
  // Glints under the sun's x of 560, narrowing and fading toward the viewer: the half width goes
  // from 70 to 15.4 and alpha from 0.55 to 0.13, while y ends at 426.3, inside the lake. The count
  // is tied to these steps, as from i = 27 the half width would be negative.
  for (int i = 0; i < 22; ++i) {
    const double y = 336 + i * 4.3, half = 70 - i * 2.6;
    cairo_rectangle(cr, 560 - half + (i % 3) * 9, y, 2 * half, 1.2);
    cairo_set_source_rgba(cr, 1, 0.96, 0.82, 0.55 - i * 0.02);
    cairo_fill(cr);
  }
  DrawEmoji(cr, 0x26F5, 420, 352, 44);
  // The near shore and the village.
  const double shore[] = {0, 392, 140, 384, 300, 406, 470, 420, 640, 398, 800, 388};
  HillPath(cr, shore, 6, 600);
  SetVertical(cr, 384, 600, Hex(0x7FA650), Hex(0x3F6A2A));
  cairo_fill(cr);
  // A sandy path winding down from the village.
  cairo_move_to(cr, 300, 600);
  // The two edges are 90 apart at the bottom and 26 at the top, which makes the path recede.
  cairo_curve_to(cr, 330, 520, 230, 480, 300, 420);
  cairo_line_to(cr, 326, 420);
  cairo_curve_to(cr, 280, 480, 400, 530, 390, 600);
  cairo_close_path(cr);
  SetVertical(cr, 420, 600, Hex(0xD9C08A), Hex(0xB89458));
  cairo_fill(cr);
  const struct {
    uint32_t emoji;
    double x, y, size;
  } kScene[] = {
      {0x1F3E1, 92, 372, 58},   {0x1F3E0, 160, 384, 50},  {0x1F3E1, 250, 398, 46},
      {0x26EA, 350, 378, 62},   {0x1F3E0, 420, 404, 44},  {0x1F332, 20, 360, 80},
      {0x1F333, 520, 386, 70},  {0x1F333, 760, 350, 96},  {0x1F332, 700, 380, 74},
      {0x1F333, -10, 470, 150}, {0x1F332, 120, 520, 110}, {0x1F33B, 250, 560, 40},
      {0x1F337, 440, 548, 34},  {0x1F33C, 480, 576, 30},  {0x1F33C, 200, 584, 28},
      {0x1F98C, 610, 470, 70},  {0x1F41D, 410, 470, 24},
  };
  // Later entries cover earlier ones. Pictures near the border, such as the tree at x = -10, are
  // cut by the canvas edge. The result is ignored, so a glyph the font lacks just leaves a gap in
  // the scene.
  for (const auto& s : kScene) DrawEmoji(cr, s.emoji, s.x, s.y, s.size);
  // A storybook vignette.
  cairo_pattern_t* v = cairo_pattern_create_radial(400, 300, 260, 400, 300, 560);
  // Clear within 260 of the centre. A corner is 500 away, 0.8 of the way to the outer circle, so
  // it gets alpha 0.36.
  cairo_pattern_add_color_stop_rgba(v, 0, 0.2, 0.1, 0, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0.2, 0.1, 0, 0.45);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  return c;
}

std::unique_ptr<Canvas> Title() {
  auto c = std::make_unique<Canvas>(440, 160);
  cairo_t* cr = c->cr();
  TextStyle big;
  big.face = Face::kSerifBold;
  big.size = 62;
  big.fill = Hex(0xF6D36E);
  big.outline = 3;
  big.outlineColour = Hex(0x3A200A);
  big.shadow = 4;
  DrawText(cr, "Corvantis", 220, 70, Anchor::kCentre, big);
  // A ribbon for the second line.
  style::Banner(cr, 50, 92, 340, 48, 20, false, Hex(0x8E2E1E), Hex(0x5A1A10));
  // Copying keeps the face and the outline colour the same in both lines; only the fields set
  // below differ.
  TextStyle small = big;
  small.size = 32;
  small.outline = 1.5;
  small.shadow = 2;
  small.fill = Hex(0xFFF0C8);
  DrawText(cr, "Lindmere", 220, 128, Anchor::kCentre, small);
  return c;
}

std::unique_ptr<Canvas> Board() {
  auto c = std::make_unique<Canvas>(316, 350);
  // The shadow goes first so that the parchment lies over it.
  style::SoftShadow(c->cr(), 10, 12, 296, 328, 14, 12, 0.6);
  style::Parchment(c->cr(), 4, 4, 298, 330, 0);
  style::OrnamentRule(c->cr(), 40, 304, 226);
  return c;
}

std::unique_ptr<Canvas> Ribbon() {
  auto c = std::make_unique<Canvas>(356, 56);
  style::Banner(c->cr(), 4, 6, 348, 42, 16, true, Hex(0x5C3617), Hex(0x2F1807));
  return c;
}

}  // namespace

// The functions are listed here, not called; main runs each one as it reaches it. The extension
// picks the format: the painting can be a JPEG because its sky covers the canvas opaquely, while
// the others need PNG to keep their transparent surroundings.
std::vector<ArtImage> MainMenuArt() {
  return {{"menu_painting.jpg", Painting},
          {"menu_title.png", Title},
          {"menu_board.png", Board},
          {"menu_ribbon.png", Ribbon}};
}
