// The level screens: the heads-up display's bar at the top, the object list's panel at the
// bottom, the coins in two sizes, the coin buttons, the strike line of a found name, the
// sparkle of the particles and the menu button.
#include <cmath>

#include "content/art/art_screens.h"
#include "content/art/glyphs.h"
#include "content/art/style.h"

namespace {

// By coin kind: hint, fast-find, time 120 s, time 300 s, score 1000, score 2000.
constexpr uint32_t kCoinEmoji[6] = {0x1F4A1, 0x1F50D, 0x23F3, 0x231B, 0x1F48E, 0x1F451};
constexpr uint32_t kCoinRim[6] = {0xE0B040, 0x5FA8D8, 0x7CC070, 0x4E9A4A, 0xD070B0, 0xB05CD0};

// A gold coin with a coloured ring and the kind's picture; brightness lifts or dims it.
void Coin(cairo_t* cr, double cx, double cy, double r, int kind, double brightness) {
  cairo_save(cr);
  cairo_arc(cr, cx + r * 0.06, cy + r * 0.08, r, 0, 2 * M_PI);
  SetSource(cr, Rgba{0, 0, 0, 0.35});
  cairo_fill(cr);
  cairo_pattern_t* face =
      cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
  const Rgba light = Mix(Hex(0xFFF1A8), Hex(0xFFFFFF), brightness > 1 ? brightness - 1 : 0);
  const Rgba dark = Mix(Hex(0xB07818), Hex(0x000000), brightness < 1 ? 1 - brightness : 0);
  cairo_pattern_add_color_stop_rgb(face, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(face, 1, dark.r, dark.g, dark.b);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
  cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
  SetSource(cr, Hex(kCoinRim[kind], 0.9));
  cairo_set_line_width(cr, r * 0.12);
  cairo_stroke(cr);
  cairo_restore(cr);
  DrawEmoji(cr, kCoinEmoji[kind], cx, cy, r * 1.05, 0, brightness < 0.8 ? 0.55 : 1.0);
}

// Six coins side by side, cell by cell without gutters.
std::unique_ptr<Canvas> CoinRow(int cell) {
  auto c = std::make_unique<Canvas>(cell * 6, cell);
  for (int kind = 0; kind < 6; ++kind)
    Coin(c->cr(), cell * kind + cell / 2.0, cell / 2.0, cell * 0.44, kind, 1.0);
  return c;
}

// A coin button: normal, under the pointer, pressed, disabled.
std::unique_ptr<Canvas> CoinButton(int kind) {
  const int size = 45;
  auto c = std::make_unique<Canvas>(style::StripWidth(4, size), size);
  const double brightness[4] = {1.0, 1.3, 0.8, 0.55};
  for (int state = 0; state < 4; ++state) {
    const double shift = state == 2 ? 1 : 0;
    Coin(c->cr(), style::FrameLeft(state, size) + size / 2.0 + shift, size / 2.0 + shift,
         size * 0.44, kind, brightness[state]);
  }
  return c;
}

// The bar at the top of a level: dark wood with a gold rule, three sunken plaques for the
// round, the score and the time.
std::unique_ptr<Canvas> HudTop() {
  auto c = std::make_unique<Canvas>(800, 60);
  cairo_t* cr = c->cr();
  SetVertical(cr, 0, 52, style::kWoodMid, style::kWoodDark);
  cairo_rectangle(cr, 0, 0, 800, 52);
  cairo_fill(cr);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, 52, 0, 60);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.45);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
  cairo_rectangle(cr, 0, 52, 800, 8);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  SetSource(cr, style::kGold);
  cairo_rectangle(cr, 0, 50, 800, 2);
  cairo_fill(cr);
  const double plaques[3][2] = {{14, 130}, {300, 200}, {640, 146}};
  for (const auto& p : plaques) {
    RoundRectPath(cr, p[0], 8, p[1], 36, 8);
    SetSource(cr, Rgba{0.08, 0.04, 0.02, 0.55});
    cairo_fill_preserve(cr);
    SetSource(cr, style::kGoldDark);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  return c;
}

// The parchment strip at the bottom that holds the twelve names in three rows.
std::unique_ptr<Canvas> HudBottom() {
  auto c = std::make_unique<Canvas>(800, 112);
  cairo_t* cr = c->cr();
  SetVertical(cr, 0, 112, style::kWoodMid, style::kWoodDark);
  cairo_rectangle(cr, 0, 0, 800, 112);
  cairo_fill(cr);
  SetSource(cr, style::kGold);
  cairo_rectangle(cr, 0, 0, 800, 2);
  cairo_fill(cr);
  style::Parchment(cr, 10, 8, 668, 98, 0);
  return c;
}

// The stroke through a found name: a slightly wavy ink line.
std::unique_ptr<Canvas> FoundLine() {
  auto c = std::make_unique<Canvas>(200, 8);
  cairo_t* cr = c->cr();
  cairo_move_to(cr, 2, 5);
  cairo_curve_to(cr, 60, 2, 140, 7, 198, 3);
  SetSource(cr, Hex(0x8A1C10, 0.9));
  cairo_set_line_width(cr, 2.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  return c;
}

// A soft round sparkle for the particles.
std::unique_ptr<Canvas> Sparkle(uint32_t colour) {
  auto c = std::make_unique<Canvas>(24, 24);
  cairo_t* cr = c->cr();
  cairo_pattern_t* glow = cairo_pattern_create_radial(12, 12, 0, 12, 12, 12);
  const Rgba rgb = Hex(colour);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(glow, 0.35, rgb.r, rgb.g, rgb.b, 0.85);
  cairo_pattern_add_color_stop_rgba(glow, 1, rgb.r, rgb.g, rgb.b, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  return c;
}

// The six characters on medallions, three columns and two rows, for the summary's corner.
std::unique_ptr<Canvas> CharacterSheet() {
  const int cell = 72;
  auto c = std::make_unique<Canvas>(style::StripWidth(3, cell), style::StripWidth(2, cell));
  for (int i = 0; i < 6; ++i) {
    const double x = style::FrameLeft(i % 3, cell) + cell / 2.0;
    const double y = style::FrameLeft(i / 3, cell) + cell / 2.0;
    style::Medallion(c->cr(), x, y, cell * 0.42, Hex(kCharacters[i].colour), kCharacters[i].emoji,
                     false);
  }
  return c;
}

}  // namespace

std::vector<ArtImage> LevelArt() {
  std::vector<ArtImage> list = {
      {"hud_top.png", HudTop},
      {"hud_bottom.png", HudBottom},
      {"coins_small.png", [] { return CoinRow(45); }},
      {"coins_large.png", [] { return CoinRow(135); }},
      {"found_line.png", FoundLine},
      {"sparkle_gold.png", [] { return Sparkle(0xFFD060); }},
      {"sparkle_blue.png", [] { return Sparkle(0x80C8FF); }},
      {"button_pause.png", [] { return style::ButtonStrip(104, 36); }},
      {"summary_characters.png", CharacterSheet},
  };
  const char* names[4] = {"coin_hint.png", "coin_fastfind.png", "coin_time120.png",
                          "coin_time300.png"};
  for (int kind = 0; kind < 4; ++kind)
    list.push_back({names[kind], [kind] { return CoinButton(kind); }});
  return list;
}
