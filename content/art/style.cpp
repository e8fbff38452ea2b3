/*
 * Draws the wood, gold and parchment look shared by panels, buttons and ornaments, either onto a
 * cairo context from the caller or onto a new Canvas returned to it. The canvas builders mostly
 * wrap the context functions: WoodButton supplies the button, slider thumb and arrow frames, and
 * SoftShadow with Parchment makes a dialog panel. Strips place their frames through StripWidth and
 * FrameLeft, which must agree on the gap between frames. Painting goes from back to front, and
 * since a fill or stroke consumes the path, shapes are rebuilt or preserved when needed twice.
 */
#include "content/art/style.h"

#include <cmath>

#include "content/art/glyphs.h"

namespace style {

const Rgba kParchmentLight = Hex(0xFBF1D8);
const Rgba kParchmentDark = Hex(0xE9D3A6);
const Rgba kWoodDark = Hex(0x4A2810);
const Rgba kWoodMid = Hex(0x8A5326);
const Rgba kWoodLight = Hex(0xB87A40);
const Rgba kGold = Hex(0xF2CC66);
const Rgba kGoldDark = Hex(0x9C6E1E);
const Rgba kInk = Hex(0x3A2410);
const Rgba kTitleBar = Hex(0x43260F);

// Gaps of 2 pixels go between frames but not after the last: 4 frames of 30 give 126. At least one
// frame is expected, as 0 would give -2.
int StripWidth(int frames, int frameWidth) {
  return frames * frameWidth + 2 * (frames - 1);
}

// Frames count from 0. Frame 3 of width 30 starts at 96 and ends at 126, exactly the strip's width
// for four.
int FrameLeft(int frame, int frameWidth) {
  return frame * (frameWidth + 2);
}

// Stacks translucent rounded rectangles from the largest to the smallest, so the middle gets every
// layer and the rim just one. The layers blend rather than add: alpha 0.55 with spread 12 ends
// near 0.43 in the middle. The shadow reaches half of spread beyond the box on each side.
void SoftShadow(cairo_t* cr, double x, double y, double w, double h, double radius, double spread,
                double alpha) {
  // The fraction of spread is dropped. Below 1 there are no steps, so the loop is skipped, nothing
  // is drawn and the division by steps isn't reached.
  const int steps = static_cast<int>(spread);
  for (int i = steps; i >= 1; --i) {
    // The radius grows by the same half pixel as the sides, which keeps the corners concentric.
    RoundRectPath(cr, x - i * 0.5, y - i * 0.5, w + i, h + i, radius + i * 0.5);
    cairo_set_source_rgba(cr, 0.16, 0.09, 0.03, alpha / steps);
    cairo_fill(cr);
  }
}

namespace {

// Fibres and stains of the parchment, from a fixed seed so every build is the same.
void ParchmentGrain(cairo_t* cr, double x, double y, double w, double h) {
  // The seed depends on size but not on position, so a panel keeps its grain wherever it is drawn,
  // and another size usually gets another pattern. The xorshift below could never leave a state of
  // 0.
  uint32_t seed = 0x9E3779B9u ^ static_cast<uint32_t>(w * 131 + h);
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    // The low 24 bits divided by 2 to the 24th give a value from 0 up to but not including 1.
    return (seed & 0xFFFFFF) / 16777216.0;
  };
  // The count follows the area: 500 by 330 gets 183 stains here and 330 fibres below.
  for (int i = 0; i < static_cast<int>(w * h / 900); ++i) {
    // The draws happen in this order, and adding or removing a call to next() changes every stain
    // and fibre after it. Stains reach up to 36 from their centre, so they rely on the caller's
    // clip to stay inside the sheet.
    const double px = x + next() * w, py = y + next() * h, r = 6 + next() * 30;
    cairo_pattern_t* p = cairo_pattern_create_radial(px, py, 0, px, py, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.62, 0.44, 0.2, 0.05 * next());
    cairo_pattern_add_color_stop_rgba(p, 1, 0.62, 0.44, 0.2, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, px, py, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  cairo_set_line_width(cr, 0.6);
  for (int i = 0; i < static_cast<int>(w * h / 500); ++i) {
    const double px = x + next() * w, py = y + next() * h, len = 4 + next() * 14;
    cairo_move_to(cr, px, py);
    // The fibre's far end moves at most 1 pixel up or down, so fibres stay nearly level.
    cairo_line_to(cr, px + len, py + (next() - 0.5) * 2);
    cairo_set_source_rgba(cr, 0.55, 0.38, 0.18, 0.08);
    cairo_stroke(cr);
  }
}

}  // namespace

// Builds the panel in layers, with a wooden rim 5 wide around the sheet. A titleHeight of 0 or
// less leaves out the title bar. The outer save and restore give the caller back its own source,
// line width and clip.
void Parchment(cairo_t* cr, double x, double y, double w, double h, double titleHeight) {
  cairo_save(cr);
  // Wooden rim.
  RoundRectPath(cr, x, y, w, h, 14);
  SetVertical(cr, y, y + h, kWoodLight, kWoodDark);
  cairo_fill(cr);
  // Parchment with a vignette toward its edges.
  const double inset = 5;
  RoundRectPath(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, 10);
  cairo_save(cr);
  // Keeps the path for the fill that follows, while the clip also holds the vignette, grain and
  // title bar inside the rounded sheet.
  cairo_clip_preserve(cr);
  SetVertical(cr, y, y + h, kParchmentLight, kParchmentDark);
  cairo_fill(cr);
  // The darkening starts at 0.3 of the shorter side and is full at 0.75 of the longer: for 500 by
  // 330, from 99 to 375 pixels off the centre.
  cairo_pattern_t* v = cairo_pattern_create_radial(x + w / 2, y + h / 2, std::min(w, h) * 0.3,
                                                   x + w / 2, y + h / 2, std::max(w, h) * 0.75);
  cairo_pattern_add_color_stop_rgba(v, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0.55, 0.36, 0.14, 0.28);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  ParchmentGrain(cr, x, y, w, h);
  if (titleHeight > 0) {
    // The bar begins under the rim, and its gold line and soft shade take 9 more pixels below it.
    // With y 2 and titleHeight 40 the bar spans 7 to 47, the line ends at 50 and the shade at 56.
    const double top = y + inset, bottom = top + titleHeight;
    // The rectangles span the full width and leave it to the clip to trim them and round the bar's
    // upper corners. Coming after the grain, the bar hides it.
    cairo_rectangle(cr, x, top, w, titleHeight);
    SetVertical(cr, top, bottom, Hex(0x5C3617), Hex(0x2F1807));
    cairo_fill(cr);
    // A soft sheen along the bar's top and a gold line under it.
    cairo_rectangle(cr, x, top, w, titleHeight * 0.45);
    SetVertical(cr, top, top + titleHeight * 0.45, Hex(0xFFFFFF, 0.12), Hex(0xFFFFFF, 0));
    cairo_fill(cr);
    cairo_rectangle(cr, x, bottom, w, 3);
    SetVertical(cr, bottom, bottom + 3, kGold, kGoldDark);
    cairo_fill(cr);
    cairo_rectangle(cr, x, bottom + 3, w, 6);
    SetVertical(cr, bottom + 3, bottom + 9, Hex(0x2F1807, 0.3), Hex(0x2F1807, 0));
    cairo_fill(cr);
  }
  // The sheet's clip must go before the rim highlight, which lies outside it and would otherwise
  // vanish.
  cairo_restore(cr);
  // Gold inner line.
  RoundRectPath(cr, x + inset + 4.5, y + inset + 4.5, w - 2 * inset - 9, h - 2 * inset - 9, 7);
  cairo_set_source_rgba(cr, kGoldDark.r, kGoldDark.g, kGoldDark.b, 0.55);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Rim highlight.
  RoundRectPath(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, 13.5);
  cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.35);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

std::unique_ptr<Canvas> DialogPanel(int width, int height, int titleHeight) {
  auto c = std::make_unique<Canvas>(width, height);
  // The panel is 12 smaller than the canvas to leave room for the shadow. At width 400 the panel
  // spans 2 to 390 and the shadow's box 8 to 394, and its spread of 6 ends right at 400.
  const double w = width - 12, h = height - 12;
  SoftShadow(c->cr(), 8, 10, w - 2, h - 2, 14, 12, 0.55);
  Parchment(c->cr(), 2, 2, w, h, titleHeight);
  return c;
}

// Draws one button frame. State 1 is the one under the pointer, 2 is pressed and 3 has greyed
// tones; it indexes kTones unchecked, so it must be 0 to 3.
void WoodButton(cairo_t* cr, double x, double y, double w, double h, int state) {
  struct Tones {
    Rgba top, bottom, edgeTop, edgeBottom;
  };
  // Built once, on the first call, with copies of kGold and kGoldDark, so those must be
  // initialised by then.
  static const Tones kTones[4] = {
      {Hex(0xA8672F), Hex(0x5E3212), kGold, kGoldDark},
      {Hex(0xCC8640), Hex(0x7A4419), Hex(0xFFE79A), Hex(0xC89232)},
      {Hex(0x6E3B16), Hex(0x4A250C), Hex(0xC89A3E), Hex(0x7C5414)},
      {Hex(0x9A8C7C), Hex(0x6E6458), Hex(0xC8BCA8), Hex(0x8A7E6C)},
  };
  const Tones& t = kTones[state];
  // Corners follow the height up to a limit: 9.6 at height 30, and 12 from 37.5 upward.
  const double r = std::min(h * 0.32, 12.0);
  cairo_save(cr);
  // Shadow beneath (not when pressed in).
  if (state != 2) {
    RoundRectPath(cr, x + 1, y + 2.5, w - 2, h - 2.5, r);
    cairo_set_source_rgba(cr, 0.12, 0.06, 0.0, 0.35);
    cairo_fill(cr);
  }
  const double bottomGap = 2.5;
  const double dy = state == 2 ? 1.5 : 0;
  // A pressed button moves down 1.5 into the space kept for the shadow. Its lower edge is then at
  // y + h - 1, still within the frame, so it can't spill out of a strip.
  const double fx = x + 0.5, fy = y + 0.5 + dy, fw = w - 1, fh = h - bottomGap - 0.5;
  // Gold edge.
  RoundRectPath(cr, fx, fy, fw, fh, r);
  SetVertical(cr, fy, fy + fh, t.edgeTop, t.edgeBottom);
  cairo_fill(cr);
  // Wooden face with grain.
  RoundRectPath(cr, fx + 2.5, fy + 2.5, fw - 5, fh - 5, r - 2);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  SetVertical(cr, fy, fy + fh, t.top, t.bottom);
  cairo_fill(cr);
  cairo_set_line_width(cr, 0.8);
  for (int i = 0; i < 7; ++i) {
    // Seven grain lines share the face's height; at h 30 they lie about 3.2 apart. The sine and
    // cosine bend each one differently but by fixed amounts, so equal sizes get equal grain.
    const double gy = fy + 5 + i * (fh - 8) / 6.0;
    cairo_move_to(cr, fx, gy);
    cairo_curve_to(cr, fx + fw * 0.3, gy + 1.6 * std::sin(i * 1.7), fx + fw * 0.7,
                   gy - 1.4 * std::cos(i * 2.3), fx + fw, gy + 0.8);
    cairo_set_source_rgba(cr, 0.2, 0.09, 0.02, state == 3 ? 0.08 : 0.16);
    cairo_stroke(cr);
  }
  // Sheen on the upper half.
  cairo_rectangle(cr, fx, fy, fw, fh * 0.48);
  SetVertical(cr, fy, fy + fh * 0.48, Hex(0xFFFFFF, state == 2 ? 0.06 : 0.22), Hex(0xFFFFFF, 0.02));
  cairo_fill(cr);
  cairo_restore(cr);
  // Inner dark line for depth.
  RoundRectPath(cr, fx + 2.5, fy + 2.5, fw - 5, fh - 5, r - 2);
  cairo_set_source_rgba(cr, 0.16, 0.07, 0.0, 0.55);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (state == 1) {
    // A warm glow under the pointer.
    cairo_pattern_t* g = cairo_pattern_create_radial(fx + fw / 2, fy + fh / 2, 0, fx + fw / 2,
                                                     fy + fh / 2, fw * 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.45, 0.25);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.45, 0);
    RoundRectPath(cr, fx + 2.5, fy + 2.5, fw - 5, fh - 5, r - 2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_restore(cr);
}

// The frame index doubles as WoodButton's state, so the order of frames in the strip is the order
// of kTones.
std::unique_ptr<Canvas> ButtonStrip(int frameWidth, int frameHeight) {
  auto c = std::make_unique<Canvas>(StripWidth(4, frameWidth), frameHeight);
  for (int i = 0; i < 4; ++i)
    WoodButton(c->cr(), FrameLeft(i, frameWidth), 0, frameWidth, frameHeight, i);
  return c;
}

std::unique_ptr<Canvas> CheckBoxStrip(int size) {
  auto c = std::make_unique<Canvas>(StripWidth(4, size), size);
  cairo_t* cr = c->cr();
  for (int i = 0; i < 4; ++i) {
    const double x = FrameLeft(i, size);
    // The frame order differs from the buttons': 0 empty, 1 empty with hover, 2 ticked, 3 ticked
    // with hover. There is no pressed or greyed frame.
    const bool hover = i % 2 == 1, checked = i >= 2;
    RoundRectPath(cr, x + 1, 1, size - 2, size - 2, 5);
    SetVertical(cr, 1, size - 1, hover ? Hex(0xFFE79A) : kGold, hover ? Hex(0xC89232) : kGoldDark);
    cairo_fill(cr);
    RoundRectPath(cr, x + 3.5, 3.5, size - 7, size - 7, 3);
    SetVertical(cr, 3, size - 3, Hex(0xE8D6B0), hover ? Hex(0xFFF8E6) : Hex(0xFBF1D8));
    cairo_fill(cr);
    if (checked) {
      // The tick is laid out on a 26-pixel square and scaled, so at size 52 its line is 7.2 wide.
      // The box's borders don't scale.
      const double s = size / 26.0;
      cairo_move_to(cr, x + 6.5 * s, 13.5 * s);
      cairo_line_to(cr, x + 11 * s, 19 * s);
      cairo_line_to(cr, x + 21 * s, 5.5 * s);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_width(cr, 3.6 * s);
      SetSource(cr, Hex(0x2E6B22));
      cairo_stroke(cr);
    }
  }
  return c;
}

// Has just the first two button states, normal and hover.
std::unique_ptr<Canvas> SliderThumbStrip(int width, int height) {
  auto c = std::make_unique<Canvas>(StripWidth(2, width), height);
  for (int i = 0; i < 2; ++i) WoodButton(c->cr(), FrameLeft(i, width), 0, width, height, i);
  return c;
}

std::unique_ptr<Canvas> SliderTrack(int width, int height) {
  auto c = std::make_unique<Canvas>(width, height);
  cairo_t* cr = c->cr();
  RoundRectPath(cr, 0.5, 0.5, width - 1, height - 1, height / 2.0);
  SetVertical(cr, 0, height, kGoldDark, kGold);
  cairo_fill(cr);
  // The groove is 2 smaller on every side, and so is its radius, which keeps both ends round:
  // height 12 gives radii of 6 and 4. The height must exceed 4 to leave a groove.
  RoundRectPath(cr, 2, 2, width - 4, height - 4, height / 2.0 - 2);
  SetVertical(cr, 2, height - 2, Hex(0x3A200C), Hex(0x7A4C24));
  cairo_fill(cr);
  return c;
}

void SunkenField(cairo_t* cr, double x, double y, double w, double h) {
  RoundRectPath(cr, x, y, w, h, 5);
  SetVertical(cr, y, y + h, kWoodMid, kGoldDark);
  cairo_fill(cr);
  RoundRectPath(cr, x + 2, y + 2, w - 4, h - 4, 4);
  SetVertical(cr, y, y + h, Hex(0xF4E8CC), Hex(0xFFFCF2));
  cairo_fill(cr);
  // A shade 4 high under the upper rim makes the field look recessed. It stops 4 short of each
  // side, clear of the rounded corners.
  cairo_rectangle(cr, x + 4, y + 2, w - 8, 4);
  SetVertical(cr, y + 2, y + 6, Hex(0x6A4A2A, 0.25), Hex(0x6A4A2A, 0));
  cairo_fill(cr);
}

std::unique_ptr<Canvas> Field(int width, int height) {
  auto c = std::make_unique<Canvas>(width, height);
  SunkenField(c->cr(), 0, 0, width, height);
  return c;
}

std::unique_ptr<Canvas> ArrowStrip(int size, bool up) {
  auto c = std::make_unique<Canvas>(StripWidth(4, size), size);
  cairo_t* cr = c->cr();
  for (int i = 0; i < 4; ++i) {
    const double x = FrameLeft(i, size);
    WoodButton(cr, x, 0, size, size, i);
    // The pressed arrow drops by the same 1.5 as WoodButton's face, so the two move together;
    // change one and the other must follow.
    const double shift = i == 2 ? 1.5 : 0, cx = x + size / 2.0, cy = size / 2.0 - 1 + shift;
    // At size 20, d is 4: the tip lies 4 from the centre, the base 2.8 on the other side, and the
    // base is 9.6 wide.
    const double d = size * 0.2;
    cairo_move_to(cr, cx, up ? cy - d : cy + d);
    cairo_line_to(cr, cx + d * 1.2, up ? cy + d * 0.7 : cy - d * 0.7);
    cairo_line_to(cr, cx - d * 1.2, up ? cy + d * 0.7 : cy - d * 0.7);
    cairo_close_path(cr);
    SetSource(cr, i == 3 ? Hex(0xD8D0C4) : Hex(0xFFF0C8));
    cairo_fill(cr);
  }
  return c;
}

void Medallion(cairo_t* cr, double cx, double cy, double radius, Rgba colour, uint32_t emoji,
               bool selected) {
  cairo_save(cr);
  // The glow reaches a quarter of the radius beyond the rim, so a selected medallion of radius 40
  // needs 50 clear around its centre. Otherwise a small offset shadow takes its place.
  if (selected) {
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(cx, cy, radius * 0.9, cx, cy, radius * 1.25);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.86, 0.4, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.86, 0.4, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, cx, cy, radius * 1.25, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  } else {
    cairo_arc(cr, cx + 1.5, cy + 2.5, radius, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.12, 0.06, 0, 0.3);
    cairo_fill(cr);
  }
  // Gold rim.
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  SetVertical(cr, cy - radius, cy + radius, selected ? Hex(0xFFEAA0) : kGold, kGoldDark);
  cairo_fill(cr);
  // Coloured face, lighter toward the upper left.
  const double inner = radius * 0.86;
  // The small starting circle lies off centre but wholly within the outer one, which lets the
  // gradient cover the entire face.
  cairo_pattern_t* face =
      cairo_pattern_create_radial(cx - inner * 0.35, cy - inner * 0.4, inner * 0.1, cx, cy, inner);
  const Rgba light = Mix(colour, Hex(0xFFFFFF), 0.45), dark = Mix(colour, Hex(0x000000), 0.3);
  // These stops take no alpha, so the face is opaque whatever alpha colour carries.
  cairo_pattern_add_color_stop_rgb(face, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(face, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, face);
  cairo_arc(cr, cx, cy, inner, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
  cairo_arc(cr, cx, cy, inner, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.2, 0.1, 0, 0.45);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  DrawEmoji(cr, emoji, cx, cy + radius * 0.04, inner * 1.45);
  cairo_restore(cr);
}

namespace {

// With inward set, the ends are cut in like a swallowtail; otherwise they come to points. Both
// shapes span the full w: for w 200 and notch 15, the first is 170 wide at mid-height, the second
// 170 at its top and bottom. Notch should stay under half of w, or the ends cross.
void BannerPath(cairo_t* cr, double x, double y, double w, double h, double notch, bool inward) {
  const double mid = y + h / 2;
  if (inward) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_line_to(cr, x + w - notch, mid);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_line_to(cr, x + notch, mid);
  } else {
    cairo_move_to(cr, x + notch, y);
    cairo_line_to(cr, x + w - notch, y);
    cairo_line_to(cr, x + w, mid);
    cairo_line_to(cr, x + w - notch, y + h);
    cairo_line_to(cr, x + notch, y + h);
    cairo_line_to(cr, x, mid);
  }
  cairo_close_path(cr);
}

}  // namespace

void Banner(cairo_t* cr, double x, double y, double w, double h, double notch, bool inward,
            Rgba top, Rgba bottom) {
  cairo_save(cr);
  // The shadow repeats the outline 2 right and 3 down, so the banner needs that much room beyond
  // its box.
  BannerPath(cr, x + 2, y + 3, w, h, notch, inward);
  cairo_set_source_rgba(cr, 0.1, 0.05, 0, 0.35);
  cairo_fill(cr);
  BannerPath(cr, x, y, w, h, notch, inward);
  SetVertical(cr, y, y + h, top, bottom);
  // The path is kept for the gold stroke, which is centred on the edge and so adds 1.1 outside it.
  cairo_fill_preserve(cr);
  SetSource(cr, kGold);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Here y is the middle of the rule, not its top: the line is 1.5 thick and the lozenge reaches 4
// above and below.
void OrnamentRule(cairo_t* cr, double x, double y, double w) {
  cairo_save(cr);
  // The gradient varies along x alone, from clear at both ends to full at the middle, where the
  // lozenge sits.
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, kGoldDark.r, kGoldDark.g, kGoldDark.b, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.5, kGoldDark.r, kGoldDark.g, kGoldDark.b, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, kGoldDark.r, kGoldDark.g, kGoldDark.b, 0);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, x, y - 0.75, w, 1.5);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  const double cx = x + w / 2;
  cairo_move_to(cr, cx, y - 4);
  cairo_line_to(cr, cx + 6, y);
  cairo_line_to(cr, cx, y + 4);
  cairo_line_to(cr, cx - 6, y);
  cairo_close_path(cr);
  SetSource(cr, kGoldDark);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace style
