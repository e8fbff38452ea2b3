// The level screens: the heads-up display's bar at the top, the object list's panel at the
// bottom, the coins in two sizes, the coin buttons, the strike line of a found name, the
// sparkle of the particles, the menu button, and the win picture of a won scene with the
// player's character and its smile.
#include <cmath>
#include <string>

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

// The win picture: a sunburst behind a laurel wreath around a gold ring, with room in the
// middle for the player's character (a kWinCell square in the centre).
constexpr int kWinSize = 300;
constexpr int kWinCell = 150;

void Leaf(cairo_t* cr, double x, double y, double angle, double length, Rgba colour) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, length * 0.3, -length * 0.32, length * 0.75, -length * 0.28, length, 0);
  cairo_curve_to(cr, length * 0.75, length * 0.28, length * 0.3, length * 0.32, 0, 0);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, -length * 0.3, 0, length * 0.3);
  const Rgba light = Mix(colour, Hex(0xFFFFFF), 0.35), dark = Mix(colour, Hex(0x000000), 0.35);
  cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, shade);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(shade);
  SetSource(cr, Rgba{0.1, 0.2, 0.05, 0.6});
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A four-pointed twinkle.
void Twinkle(cairo_t* cr, double x, double y, double r, double alpha) {
  cairo_save(cr);
  cairo_move_to(cr, x, y - r);
  cairo_curve_to(cr, x + r * 0.12, y - r * 0.12, x + r * 0.12, y - r * 0.12, x + r, y);
  cairo_curve_to(cr, x + r * 0.12, y + r * 0.12, x + r * 0.12, y + r * 0.12, x, y + r);
  cairo_curve_to(cr, x - r * 0.12, y + r * 0.12, x - r * 0.12, y + r * 0.12, x - r, y);
  cairo_curve_to(cr, x - r * 0.12, y - r * 0.12, x - r * 0.12, y - r * 0.12, x, y - r);
  cairo_set_source_rgba(cr, 1, 0.97, 0.8, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

std::unique_ptr<Canvas> WinCircle() {
  auto c = std::make_unique<Canvas>(kWinSize, kWinSize);
  cairo_t* cr = c->cr();
  const double cx = kWinSize / 2.0, cy = kWinSize / 2.0;
  // Rays that fade toward the edge.
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 40, cx, cy, kWinSize / 2.0);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.5, 0.95);
  cairo_pattern_add_color_stop_rgba(glow, 0.6, 1, 0.82, 0.35, 0.45);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.78, 0.3, 0);
  for (int i = 0; i < 18; ++i) {
    const double a = i * 2 * M_PI / 18;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, kWinSize / 2.0, a - 0.07, a + 0.07);
    cairo_close_path(cr);
  }
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 118, 0, 2 * M_PI);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  // The wreath: two branches of leaves rising from the bottom to meet at the top.
  cairo_arc(cr, cx, cy, 104, 0, 2 * M_PI);
  SetSource(cr, Hex(0x3F6A2A, 0.9));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 12; ++i) {
      const double a = M_PI / 2 - side * (0.35 + i * 0.22);
      const double x = cx + 104 * std::cos(a), y = cy + 104 * std::sin(a);
      const double along = a - side * M_PI / 2;
      const Rgba green = i % 2 ? Hex(0x5C9A3A) : Hex(0x4A8A30);
      Leaf(cr, x, y, along - side * 0.5, 26 - i * 0.5, green);
      Leaf(cr, x, y, along + side * 0.5 + M_PI, 24 - i * 0.5, green);
    }
  }
  // The gold ring that holds the character.
  cairo_arc(cr, cx, cy, 84, 0, 2 * M_PI);
  SetVertical(cr, cy - 84, cy + 84, Hex(0xFFF0B0), style::kGoldDark);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 76, 0, 2 * M_PI);
  SetSource(cr, Hex(0x5A3418));
  cairo_fill(cr);
  const double twinkles[5][3] = {
      {42, 60, 9}, {258, 72, 11}, {30, 210, 7}, {262, 226, 9}, {150, 20, 8}};
  for (const auto& t : twinkles) Twinkle(cr, t[0], t[1], t[2], 0.95);
  return c;
}

// The six characters large, on their medallions, for the middle of the win picture.
void WinCharacter(cairo_t* cr, double cx, double cy, int character, double scale, double tilt,
                  int sparkles) {
  const double radius = kWinCell * 0.45;
  style::Medallion(cr, cx, cy, radius, Hex(kCharacters[character].colour), 0, false);
  const double inner = radius * 0.86;
  DrawEmoji(cr, kCharacters[character].emoji, cx, cy + radius * 0.04, inner * 1.45 * scale, tilt);
  // Twinkles inside the medallion, so the next cell drawn over it covers them.
  const double spots[3][2] = {{0.55, -0.5}, {-0.58, -0.42}, {0.5, 0.52}};
  for (int i = 0; i < sparkles && i < 3; ++i)
    Twinkle(cr, cx + inner * spots[i][0], cy + inner * spots[i][1], 9 - i, 0.95);
}

std::unique_ptr<Canvas> WinCharacters() {
  auto c = std::make_unique<Canvas>(style::StripWidth(3, kWinCell), style::StripWidth(2, kWinCell));
  for (int i = 0; i < 6; ++i) {
    WinCharacter(c->cr(), style::FrameLeft(i % 3, kWinCell) + kWinCell / 2.0,
                 style::FrameLeft(i / 3, kWinCell) + kWinCell / 2.0, i, 1.0, 0, 0);
  }
  return c;
}

// A character's smile, two cells a row: it bounces, tilts one way and the other, and settles
// a little larger with twinkles around it.
std::unique_ptr<Canvas> WinSmile(int character, int frames) {
  const int rows = (frames - 1) / 2 + 1;
  auto c =
      std::make_unique<Canvas>(style::StripWidth(2, kWinCell), style::StripWidth(rows, kWinCell));
  const double tilts[4] = {-9, 8, -4, 0};
  for (int f = 0; f < frames; ++f) {
    const bool last = f == frames - 1;
    WinCharacter(c->cr(), style::FrameLeft(f % 2, kWinCell) + kWinCell / 2.0,
                 style::FrameLeft(f / 2, kWinCell) + kWinCell / 2.0, character,
                 last ? 1.06 : 1.1 - 0.02 * f, last ? 0 : tilts[f], last ? 3 : 1 + f % 2);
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
  list.push_back({"win_circle.png", WinCircle});
  list.push_back({"win_characters.png", WinCharacters});
  // As many smile cells as the game's smile of each character has.
  const int smileFrames[6] = {3, 2, 4, 2, 4, 4};
  for (int i = 0; i < 6; ++i) {
    list.push_back({"win_smile_" + std::to_string(i + 1) + ".png",
                    [i, smileFrames] { return WinSmile(i, smileFrames[i]); }});
  }
  return list;
}
