// The tile games' art: match-three's pieces (emoji on rounded tiles, a sheet of pulse frames per
// kind), the two bonus pieces, the wood and the grid of the board, the bonus arrows, the idle
// wobble, the bottom panel and its goal plaque.
#include <cmath>

#include "content/art/art_screens.h"
#include "content/art/glyphs.h"
#include "content/art/style.h"

namespace {

constexpr int kFrame = 44;  // one piece frame; sheets keep 2-pixel gutters
constexpr int kCellW = 49;
constexpr int kCellH = 48;
constexpr int kBoardW = 12 * kCellW;
constexpr int kBoardH = 7 * kCellH;

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// One piece: a glossy tile of the kind's colour with its emoji, grown by pulse (0 to 1).
void Piece(cairo_t* cr, double x, double y, Rgba colour, uint32_t emoji, double pulse,
           double glow) {
  const double inset = 4 - 3 * pulse;
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + kFrame);
  const Rgba top = Mix(colour, Hex(0xFFFFFF), 0.45 + 0.2 * glow),
             bottom = Mix(colour, Hex(0x000000), 0.25);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, 1);
  RoundedRect(cr, x + inset, y + inset, kFrame - 2 * inset, kFrame - 2 * inset, 8);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetSource(cr, Mix(colour, Hex(0x2A1606), 0.6));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  DrawEmoji(cr, emoji, x + kFrame / 2.0, y + kFrame / 2.0, 26 + 6 * pulse);
}

int SheetW() {
  return 3 * kFrame + 4;
}
int SheetH(int rows) {
  return rows * kFrame + 2 * (rows - 1);
}

std::unique_ptr<Canvas> PieceSheet(Rgba colour, uint32_t emoji) {
  auto c = std::make_unique<Canvas>(SheetW(), SheetH(4));
  for (int f = 0; f < 11; ++f) {
    Piece(c->cr(), (f % 3) * (kFrame + 2), (f / 3) * (kFrame + 2), colour, emoji, f / 10.0,
          f / 10.0);
  }
  return c;
}

// A bonus piece: fifteen frames of a turning golden glow around its picture.
std::unique_ptr<Canvas> BonusSheet(uint32_t emoji) {
  auto c = std::make_unique<Canvas>(SheetW(), SheetH(5));
  for (int f = 0; f < 15; ++f) {
    const double x = (f % 3) * (kFrame + 2), y = (f / 3) * (kFrame + 2);
    Piece(c->cr(), x, y, Hex(0xE0A020), emoji, 0.5 + 0.5 * std::sin(f * 2 * M_PI / 15), 1);
    cairo_t* cr = c->cr();
    cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, x + kFrame / 2.0, y + kFrame / 2.0, 19, f * 2 * M_PI / 15,
              f * 2 * M_PI / 15 + 1.6);
    cairo_stroke(cr);
  }
  return c;
}

// Planks of warm wood across the whole board, with grain; the board cuts one cell of it per tile.
std::unique_ptr<Canvas> TileFace() {
  auto c = std::make_unique<Canvas>(kBoardW, kBoardH);
  cairo_t* cr = c->cr();
  for (int row = 0; row < 7; ++row) {
    for (int col = 0; col < 12; ++col) {
      const double x = col * kCellW, y = row * kCellH;
      const Rgba base = Mix(Hex(0xB07A42), Hex(0x8A5A2C), ((row * 7 + col * 3) % 5) / 5.0);
      cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x, y + kCellH);
      cairo_pattern_add_color_stop_rgba(g, 0, base.r * 1.15, base.g * 1.12, base.b * 1.1, 1);
      cairo_pattern_add_color_stop_rgba(g, 1, base.r * 0.85, base.g * 0.82, base.b * 0.8, 1);
      cairo_rectangle(cr, x + 1, y + 1, kCellW - 2, kCellH - 2);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      cairo_set_source_rgba(cr, 0.35, 0.2, 0.08, 0.35);
      cairo_set_line_width(cr, 1);
      for (int k = 0; k < 4; ++k) {
        const double gy = y + 8 + k * 10 + ((col + k) % 3);
        cairo_move_to(cr, x + 3, gy);
        cairo_curve_to(cr, x + 16, gy - 2, x + 30, gy + 3, x + kCellW - 3, gy);
        cairo_stroke(cr);
      }
    }
  }
  return c;
}

// A cell's frame: a dark rim with a soft highlight, drawn over wood and painting alike.
std::unique_ptr<Canvas> TileGrid() {
  auto c = std::make_unique<Canvas>(kCellW, kCellH);
  cairo_t* cr = c->cr();
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 0.16, 0.09, 0.03, 0.85);
  cairo_rectangle(cr, 1, 1, kCellW - 2, kCellH - 2);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.25);
  cairo_move_to(cr, 3, kCellH - 3);
  cairo_line_to(cr, 3, 3);
  cairo_line_to(cr, kCellW - 3, 3);
  cairo_stroke(cr);
  return c;
}

// Behind the painting: a dark carved frame.
std::unique_ptr<Canvas> GridArea() {
  auto c = std::make_unique<Canvas>(kBoardW, kBoardH);
  cairo_t* cr = c->cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kBoardH);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.24, 0.14, 0.06);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.14, 0.08, 0.03);
  cairo_rectangle(cr, 0, 0, kBoardW, kBoardH);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  return c;
}

// Six arrows in a 3 by 2 sheet: red left, up, right, down, then blue left and right.
std::unique_ptr<Canvas> BonusArrows() {
  constexpr int kW = 40, kH = 40;
  auto c = std::make_unique<Canvas>(3 * kW + 4, 2 * kH + 2);
  cairo_t* cr = c->cr();
  const double angles[6] = {M_PI, -M_PI / 2, 0, M_PI / 2, M_PI, 0};
  for (int i = 0; i < 6; ++i) {
    const double cx = (i % 3) * (kW + 2) + kW / 2.0, cy = (i / 3) * (kH + 2) + kH / 2.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angles[i]);
    cairo_move_to(cr, 16, 0);
    cairo_line_to(cr, 2, -11);
    cairo_line_to(cr, 2, -5);
    cairo_line_to(cr, -16, -5);
    cairo_line_to(cr, -16, 5);
    cairo_line_to(cr, 2, 5);
    cairo_line_to(cr, 2, 11);
    cairo_close_path(cr);
    SetSource(cr, i < 4 ? Hex(0xE23A22) : Hex(0x2A7AE2));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  return c;
}

// The idle hint's ring, a cell and 20 pixels of glow on every side.
std::unique_ptr<Canvas> Wobble() {
  const int w = kCellW + 40, h = kCellH + 40;
  auto c = std::make_unique<Canvas>(w, h);
  cairo_t* cr = c->cr();
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 14, w / 2.0, h / 2.0, w / 2.0);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 0.9, 0.4, 0.7);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.3, 0);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  return c;
}

// The bottom panel under the board: a wooden shelf with room for the goal and the menu button.
std::unique_ptr<Canvas> BottomPanel() {
  auto c = std::make_unique<Canvas>(800, 190);
  cairo_t* cr = c->cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 190);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.42, 0.26, 0.12);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.22, 0.13, 0.05);
  cairo_rectangle(cr, 0, 0, 800, 190);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  return c;
}

// The parchment plaque of a mini-game's goal, laid on the bottom panel by the layouts; it fades
// with the goal's words when the round is won.
std::unique_ptr<Canvas> GoalPlaque() {
  auto c = std::make_unique<Canvas>(500, 76);
  style::Parchment(c->cr(), 0, 0, 500, 76, 0);
  return c;
}

// The sunken tray the three target boxes of similar objects stand in.
std::unique_ptr<Canvas> TargetTray() {
  auto c = std::make_unique<Canvas>(156, 56);
  cairo_t* cr = c->cr();
  RoundedRect(cr, 1, 1, 154, 54, 9);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 56);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.23, 0.14, 0.06, 0.55);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.36, 0.23, 0.11, 0.35);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetSource(cr, Hex(0x8A6326, 0.8));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  return c;
}

// The board's backdrop behind everything: a dark wall.
std::unique_ptr<Canvas> Backdrop() {
  auto c = std::make_unique<Canvas>(800, 600);
  cairo_t* cr = c->cr();
  cairo_pattern_t* g = cairo_pattern_create_radial(400, 230, 60, 400, 260, 520);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.36, 0.24, 0.14);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.12, 0.07, 0.03);
  cairo_rectangle(cr, 0, 0, 800, 600);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  return c;
}

// Similar objects: 70 families of four look-alikes, 64 objects a sheet of 8 by 8 cells of 44
// pixels with 1-pixel gaps. A family is one picture four ways: as it is, mirrored, turned and
// on a tinted tile, so a glance is not enough to tell them apart.
constexpr int kObject = 44;

uint32_t FamilyEmoji(int family) {
  // Animals (63), then nuts, plants and a pepper.
  return family < 63 ? 0x1F400 + family : 0x1F330 + (family - 63);
}

void ObjectTile(cairo_t* cr, double x, double y, int kind) {
  const int family = kind / 4, variant = kind % 4;
  const Rgba tints[4] = {Hex(0xF4E6C8), Hex(0xF4E6C8), Hex(0xF4E6C8), Hex(0xE6D8F0)};
  RoundedRect(cr, x + 1, y + 1, kObject - 2, kObject - 2, 7);
  SetSource(cr, tints[variant]);
  cairo_fill_preserve(cr);
  SetSource(cr, Hex(0x7A5430));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  const double cx = x + kObject / 2.0, cy = y + kObject / 2.0;
  cairo_save(cr);
  if (variant == 1) {
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, -1, 1);
    cairo_translate(cr, -cx, -cy);
  }
  DrawEmoji(cr, FamilyEmoji(family), cx, cy, 32, variant == 2 ? 24 : 0);
  cairo_restore(cr);
}

std::unique_ptr<Canvas> ObjectSheet(int sheet) {
  auto c = std::make_unique<Canvas>(8 * kObject + 7, 8 * kObject + 7);
  for (int i = 0; i < 64; ++i) {
    const int kind = sheet * 64 + i;
    if (kind >= 280) break;
    ObjectTile(c->cr(), (i % 8) * (kObject + 1), (i / 8) * (kObject + 1), kind);
  }
  return c;
}

// The target box's flip: ten frames (5 by 2, 2-pixel gutters) of a frame turning edge-on and
// back, 6 pixels larger than an object.
std::unique_ptr<Canvas> TargetBox() {
  constexpr int kW = kObject + 6, kH = kObject + 4;
  auto c = std::make_unique<Canvas>(5 * kW + 8, 2 * kH + 2);
  cairo_t* cr = c->cr();
  for (int f = 0; f < 10; ++f) {
    const double x = (f % 5) * (kW + 2), y = (f / 5) * (kH + 2);
    const double squash = f == 0 ? 1 : f < 5 ? (5 - f) * 0.2 : f == 5 ? 0.05 : (f - 5) * 0.2;
    const double h = (kH - 2) * squash;
    RoundedRect(cr, x + 1, y + (kH - h) / 2, kW - 2, h < 4 ? 4 : h, 6);
    SetSource(cr, Hex(0xC89A3C));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  return c;
}

// Ten strike slots in a column, drawn from the bottom up; the board shows as many tenths of it
// as the round allows strikes.
std::unique_ptr<Canvas> StrikeBackground() {
  auto c = std::make_unique<Canvas>(36, 300);
  cairo_t* cr = c->cr();
  for (int i = 0; i < 10; ++i) {
    RoundedRect(cr, 3, i * 30 + 3, 30, 24, 5);
    SetSource(cr, Hex(0x3A2410, 0.55));
    cairo_fill_preserve(cr);
    SetSource(cr, Hex(0xC89A3C));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  return c;
}

std::unique_ptr<Canvas> StrikeCheck() {
  auto c = std::make_unique<Canvas>(30, 24);
  cairo_t* cr = c->cr();
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetSource(cr, Hex(0xD8341C));
  cairo_move_to(cr, 8, 5);
  cairo_line_to(cr, 22, 19);
  cairo_move_to(cr, 22, 5);
  cairo_line_to(cr, 8, 19);
  cairo_stroke(cr);
  return c;
}

struct PieceLook {
  uint32_t colour;
  uint32_t emoji;
};
// Six kinds that tell apart at a glance: strawberry, pear, grapes, sunflower, gem, mushroom.
constexpr PieceLook kPieces[6] = {{0xD83A3A, 0x1F353}, {0x7DB83A, 0x1F350}, {0x8A4ACF, 0x1F347},
                                  {0xE8B82A, 0x1F33B}, {0x2A8AD8, 0x1F48E}, {0xC8743A, 0x1F344}};

}  // namespace

std::vector<ArtImage> MiniGamesArt() {
  std::vector<ArtImage> images;
  for (int k = 0; k < 6; ++k) {
    images.push_back({"m3_piece_" + std::to_string(k + 1) + ".png",
                      [k] { return PieceSheet(Hex(kPieces[k].colour), kPieces[k].emoji); }});
  }
  images.push_back({"m3_bonus_2way.png", [] { return BonusSheet(0x2194); }});
  images.push_back({"m3_bonus_4way.png", [] { return BonusSheet(0x2728); }});
  images.push_back({"tile_face.png", TileFace});
  images.push_back({"tile_grid.png", TileGrid});
  images.push_back({"tile_grid_area.png", GridArea});
  images.push_back({"bonus_arrows.png", BonusArrows});
  images.push_back({"wooden_wobble.png", Wobble});
  images.push_back({"minigame_bottom.png", BottomPanel});
  images.push_back({"minigame_goal_plaque.png", GoalPlaque});
  images.push_back({"m70_target_tray.png", TargetTray});
  images.push_back({"minigame_backdrop.jpg", Backdrop});
  for (int sheet = 0; sheet < 5; ++sheet) {
    images.push_back({"m70_objects_" + std::to_string(sheet + 1) + ".png",
                      [sheet] { return ObjectSheet(sheet); }});
  }
  images.push_back({"m70_target_box.png", TargetBox});
  images.push_back({"strike_background.png", StrikeBackground});
  images.push_back({"strike_check.png", StrikeCheck});
  return images;
}
