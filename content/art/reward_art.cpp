// The rewards: the picture postcard of the next place (its writing side, with a stamp frame the
// player's character fills), the six character stamps, and the win screen's painting.
#include <cmath>

#include "content/art/art_screens.h"
#include "content/art/glyphs.h"
#include "content/art/map_places.h"
#include "content/art/style.h"

namespace {

// The dashed stamp frame, the stamp sheet and the perforation loops are all sized from kStampW and
// kStampH, while the divider, postmark and address lines use fixed coordinates and won't follow a
// change of card size.
constexpr int kCardW = 560, kCardH = 380;
constexpr int kStampW = 90, kStampH = 104;

std::unique_ptr<Canvas> PostcardCard() {
  auto c = std::make_unique<Canvas>(kCardW, kCardH);
  cairo_t* cr = c->cr();
  RoundRectPath(cr, 0, 0, kCardW, kCardH, 10);
  SetVertical(cr, 0, kCardH, Hex(0xFBF3DC), Hex(0xEEDDB6));
  cairo_fill(cr);
  // An airmail edge.
  cairo_save(cr);
  // The fill above consumed the path, so the outline is built again to clip the stripes to the
  // rounded corners.
  RoundRectPath(cr, 0, 0, kCardW, kCardH, 10);
  cairo_clip(cr);
  // The range is generous: t runs from -480 to 1848, but on a card 560 wide just i = 0 to 23
  // leaves a mark, and the clip drops the rest.
  for (int i = -20; i < (kCardW + kCardH) * 2 / 24; ++i) {
    // A negative odd i gives -1, which still counts as true, so the colours alternate across zero
    // as well.
    const uint32_t colour = (i % 2) ? 0xB8342A : 0x2F5A9A;
    const double t = i * 24.0;
    for (int side = 0; side < 2; ++side) {
      const double y = side ? kCardH - 9 : 0;
      cairo_move_to(cr, t, y);
      cairo_line_to(cr, t + 12, y);
      cairo_line_to(cr, t + 21, y + 9);
      cairo_line_to(cr, t + 9, y + 9);
      cairo_close_path(cr);
      SetSource(cr, Hex(colour, 0.85));
      cairo_fill(cr);
    }
  }
  // Dropping the clip here lets the later drawing use the whole canvas again. The border that
  // follows sits half a pixel in, so its 1-pixel line fills whole pixels.
  cairo_restore(cr);
  RoundRectPath(cr, 0.5, 0.5, kCardW - 1, kCardH - 1, 10);
  SetSource(cr, Hex(0x8A6A3A));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The line between the message and the address.
  cairo_move_to(cr, 346, 30);
  cairo_line_to(cr, 346, kCardH - 30);
  SetSource(cr, Hex(0xB49A6A));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The stamp's place and a postmark beside it.
  cairo_rectangle(cr, 450.5, 10.5, kStampW + 9, kStampH + 9);
  SetSource(cr, Hex(0xC8B088));
  // Three units on, three off, at the line width of 1.5 left over from the divider.
  const double dash[] = {3, 3};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_stroke(cr);
  // The dash pattern is part of the context's state; without this reset the postmark and address
  // lines would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_arc(cr, 412, 66, 30, 0, 2 * M_PI);
  SetSource(cr, Hex(0x5A4A8A, 0.55));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  TextStyle mark;
  mark.face = Face::kSansBold;
  mark.size = 10;
  mark.fill = Hex(0x5A4A8A, 0.6);
  DrawText(cr, "LINDMERE", 412, 62, Anchor::kCentre, mark);
  DrawText(cr, "POST", 412, 76, Anchor::kCentre, mark);
  // The waves start at x 440, just inside the postmark's edge at 442, and end at 474, past the
  // frame's left side at 450.5, so the cancellation runs onto the stamp.
  for (int i = 0; i < 4; ++i) {
    cairo_move_to(cr, 440, 52 + i * 9);
    cairo_curve_to(cr, 452, 46 + i * 9, 462, 58 + i * 9, 474, 52 + i * 9);
    SetSource(cr, Hex(0x5A4A8A, 0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  // Address lines.
  for (int i = 0; i < 3; ++i) {
    // The lines lie at y 190, 230 and 270, and keep 20 clear of both the divider at 346 and the
    // card's right edge.
    cairo_move_to(cr, 366, 190 + i * 40);
    cairo_line_to(cr, 540, 190 + i * 40);
    SetSource(cr, Hex(0xB49A6A));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // A little sprig of flowers in the lower corner of the message side.
  DrawEmoji(cr, 0x1F33F, 300, 336, 34, -20, 0.8);
  DrawEmoji(cr, 0x1F338, 322, 344, 22, 10, 0.85);
  return c;
}

// A stamp with a perforated edge around a character on its medallion's colour.
std::unique_ptr<Canvas> Stamps() {
  // Three columns and two rows with 2 clear pixels between them, 274 by 210 in all; stamp 4 lands
  // in column 1, row 1, at (92, 106).
  auto c = std::make_unique<Canvas>(3 * kStampW + 4, 2 * kStampH + 2);
  cairo_t* cr = c->cr();
  for (int i = 0; i < 6; ++i) {
    const double x = (i % 3) * (kStampW + 2), y = (i / 3) * (kStampH + 2);
    cairo_rectangle(cr, x + 3, y + 3, kStampW - 6, kStampH - 6);
    SetSource(cr, Hex(0xFFFDF6));
    cairo_fill(cr);
    // Perforations.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // Ten holes along the top and bottom, at offsets 7 to 79, and twelve down the sides, at 7 to
    // 95. They are centred on the paper's edge, so half of each bites into it.
    for (double t = x + 7; t < x + kStampW - 4; t += 8) {
      // Both circles start at angle 0, so the line cairo adds between them is straight and
      // encloses nothing. Filling pair by pair matters: in one long path the slanted joins would
      // cut slivers out of the stamp.
      cairo_arc(cr, t, y + 3, 2.2, 0, 2 * M_PI);
      cairo_arc(cr, t, y + kStampH - 3, 2.2, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    for (double t = y + 7; t < y + kStampH - 4; t += 8) {
      cairo_arc(cr, x + 3, t, 2.2, 0, 2 * M_PI);
      cairo_arc(cr, x + kStampW - 3, t, 2.2, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    // Back to normal painting; under CLEAR the picture and caption would erase instead of draw.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The index runs from 0 to 5, so kCharacters needs at least six entries, and its order sets
    // the order of the stamps.
    const Rgba colour = Hex(kCharacters[i].colour);
    cairo_rectangle(cr, x + 10, y + 10, kStampW - 20, kStampH - 20);
    SetVertical(cr, y + 10, y + kStampH - 10, Mix(colour, Hex(0xFFFFFF), 0.5), colour);
    cairo_fill(cr);
    DrawEmoji(cr, kCharacters[i].emoji, x + kStampW / 2.0, y + kStampH / 2.0 - 4, 52);
    TextStyle value;
    value.face = Face::kSansBold;
    value.size = 10;
    value.fill = Hex(0xFFFFFF);
    DrawText(cr, "LINDMERE", x + kStampW / 2.0, y + kStampH - 14, Anchor::kCentre, value);
  }
  return c;
}

// Evening over Lindmere with lanterns and fireworks, and a parchment sheet for the words.
std::unique_ptr<Canvas> WinPainting() {
  // Painted back to front: sky, stars, fireworks, hills, then the sheet and medallions over them.
  // The sky covers the whole canvas, which matters because the picture is saved as a JPEG, a
  // format without transparency.
  auto c = std::make_unique<Canvas>(800, 600);
  cairo_t* cr = c->cr();
  cairo_rectangle(cr, 0, 0, 800, 600);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 600);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.10, 0.12, 0.30);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.45, 0.28, 0.45);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.95, 0.60, 0.35);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  for (int i = 0; i < 60; ++i) {
    // Fixed multiples wrapped by fmod scatter the stars the same way on every run: star 7 falls at
    // about (121.9, 71.1). All stay in the top 260 rows.
    const double x = std::fmod(i * 131.7, 800), y = std::fmod(i * 47.3, 260);
    cairo_arc(cr, x, y, 0.8 + std::fmod(i * 0.31, 1.2), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.7);
    cairo_fill(cr);
  }
  // Fireworks.
  const struct {
    double x, y, r;
    uint32_t colour;
  } kBursts[] = {{120, 110, 60, 0xFFD860}, {680, 90, 70, 0xFF8AA0}, {560, 190, 40, 0x9AD0FF}};
  for (const auto& b : kBursts) {
    const Rgba k = Hex(b.colour);
    for (int i = 0; i < 24; ++i) {
      const double a = i * M_PI / 12;
      // Rays go out every 15 degrees from 0.3 of the radius, leaving the centre open; the first
      // burst's run from 18 to 60.
      cairo_move_to(cr, b.x + 0.3 * b.r * std::cos(a), b.y + 0.3 * b.r * std::sin(a));
      cairo_line_to(cr, b.x + b.r * std::cos(a), b.y + b.r * std::sin(a));
      cairo_set_source_rgba(cr, k.r, k.g, k.b, 0.8);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  }
  // The village's silhouette with lit windows.
  cairo_move_to(cr, 0, 600);
  cairo_line_to(cr, 0, 500);
  cairo_curve_to(cr, 200, 470, 300, 520, 420, 490);
  cairo_curve_to(cr, 560, 460, 680, 500, 800, 480);
  cairo_line_to(cr, 800, 600);
  cairo_close_path(cr);
  // No control point of the hills lies above y 460, so the curve can't rise past the gradient's
  // start.
  SetVertical(cr, 460, 600, Hex(0x2A2038), Hex(0x140E1C));
  cairo_fill(cr);
  DrawEmoji(cr, 0x1F3F0, 110, 470, 90, 0, 0.85);
  DrawEmoji(cr, 0x1F3E1, 640, 480, 60, 0, 0.85);
  DrawEmoji(cr, 0x1F3EE, 260, 500, 34);
  DrawEmoji(cr, 0x1F3EE, 540, 492, 34);
  // The parchment sheet the words stand on.
  style::SoftShadow(cr, 150, 108, 500, 330, 16, 14, 0.6);
  style::Parchment(cr, 150, 100, 500, 330, 0);
  style::OrnamentRule(cr, 220, 225, 360);
  // The family, on their medallions, along the bottom.
  for (int i = 0; i < 6; ++i) {
    // Centres run from 190 to 610, which puts the row's middle at 400, the canvas centre. At
    // radius 34 the neighbours stand 16 apart.
    style::Medallion(cr, 190 + i * 84, 540, 34, Hex(kCharacters[i].colour), kCharacters[i].emoji,
                     false);
  }
  return c;
}

// The piece keeps a clear margin of one pixel on all four sides.
std::unique_ptr<Canvas> Confetti(uint32_t colour) {
  auto c = std::make_unique<Canvas>(10, 14);
  cairo_rectangle(c->cr(), 1, 1, 8, 12);
  SetSource(c->cr(), Hex(colour));
  cairo_fill(c->cr());
  return c;
}

}  // namespace

// The list holds functions, not pictures, so nothing is drawn until an entry is called. The
// lambdas bind a colour to give Confetti the same argument-free form as the others.
std::vector<ArtImage> RewardArt() {
  return {
      {"postcard.png", PostcardCard},
      {"postcard_characters.png", Stamps},
      {"win_painting.jpg", WinPainting},
      {"confetti0.png", [] { return Confetti(0xFFD860); }},
      {"confetti1.png", [] { return Confetti(0xFF7A8A); }},
      {"confetti2.png", [] { return Confetti(0x7AC8FF); }},
  };
}
