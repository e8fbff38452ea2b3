/*
 * Draws text and colour emoji onto Cairo contexts, with FreeType opening the fonts. Text goes
 * through one helper that selects a cached Cairo face, while an emoji is rendered to a bitmap,
 * copied to a temporary surface and painted scaled. The font paths are shared state read when a
 * face is first opened, so they must be set before any drawing or measuring. A font that does not
 * open ends the program, but an emoji that cannot be rendered only returns false.
 */
#include "content/art/glyphs.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

std::string g_dejavu = "/usr/share/fonts/truetype/dejavu";
std::string g_emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      std::fprintf(stderr, "make_art: FreeType does not start\n");
      std::exit(1);
    }
    return l;
  }();
  return library;
}

FT_Face OpenFace(const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), path.c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "make_art: cannot open the font %s\n", path.c_str());
    std::exit(1);
  }
  return face;
}

// The static map keeps each face until exit, so callers must not destroy the result. The FT_Face
// under it also stays open, because Cairo goes on using it.
cairo_font_face_t* CairoFace(Face face) {
  static std::map<Face, cairo_font_face_t*> faces;
  auto it = faces.find(face);
  if (it != faces.end()) return it->second;
  const char* file = face == Face::kSans       ? "DejaVuSans.ttf"
                     : face == Face::kSansBold ? "DejaVuSans-Bold.ttf"
                     : face == Face::kSerif    ? "DejaVuSerif.ttf"
                                               : "DejaVuSerif-Bold.ttf";
  FT_Face ft = OpenFace(g_dejavu + "/" + file);
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
  faces[face] = cf;
  return cf;
}

void SelectFont(cairo_t* cr, const TextStyle& style) {
  cairo_set_font_face(cr, CairoFace(style.face));
  cairo_set_font_size(cr, style.size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  // Without hinting, glyph shapes and advances are not snapped to whole pixels, so text keeps its
  // proportions at each size.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

}  // namespace

// A null argument keeps the default path. A face that is already open is not reloaded.
void SetFontLocations(const char* dejavuFolder, const char* emojiFile) {
  if (dejavuFolder) g_dejavu = dejavuFolder;
  if (emojiFile) g_emoji = emojiFile;
}

// The 1 by 1 surface exists only because Cairo needs a context to measure with. The advance leaves
// out the outline and the shadow.
double TextWidth(const char* text, const TextStyle& style) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  SelectFont(cr, style);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return e.x_advance;
}

double DrawText(cairo_t* cr, const char* text, double x, double y, Anchor anchor,
                const TextStyle& style) {
  cairo_save(cr);
  SelectFont(cr, style);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  double left = x;
  // A text 100 wide centred on x = 220 starts at 170.
  if (anchor == Anchor::kCentre) left = x - e.x_advance / 2;
  if (anchor == Anchor::kRight) left = x - e.x_advance;
  if (style.shadow > 0) {
    cairo_move_to(cr, left + style.shadow, y + style.shadow);
    cairo_text_path(cr, text);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.0, 0.35);
    if (style.outline > 0) {
      cairo_set_line_width(cr, style.outline * 2);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
  }
  cairo_move_to(cr, left, y);
  cairo_text_path(cr, text);
  // The stroke straddles the letter's edge and the fill then covers its inner half, so the width
  // is doubled: an outline of 3 strokes 6 and shows 3 outside. The stroke must keep the path for
  // that fill.
  if (style.outline > 0) {
    SetSource(cr, style.outlineColour);
    cairo_set_line_width(cr, style.outline * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  SetSource(cr, style.fill);
  cairo_fill(cr);
  cairo_restore(cr);
  return e.x_advance;
}

bool DrawEmoji(cairo_t* cr, uint32_t codePoint, double cx, double cy, double size,
               double rotationDeg, double alpha) {
  static FT_Face face = [] {
    FT_Face f = OpenFace(g_emoji);
    if (f->num_fixed_sizes > 0) FT_Select_Size(f, 0);
    return f;
  }();
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) return false;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  // Only colour bitmaps match the copy below, and an empty one would make the scale divide by
  // zero.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0 || bitmap.rows == 0) {
    return false;
  }
  const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
  cairo_surface_t* glyph = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(glyph);
  unsigned char* dst = cairo_image_surface_get_data(glyph);
  const int stride = cairo_image_surface_get_stride(glyph);
  // Rows are copied one at a time because the two row strides can differ.
  for (int y = 0; y < h; ++y) {
    // FreeType's BGRA rows are premultiplied, which is Cairo's ARGB32 in memory on this
    // little-endian target.
    std::memcpy(dst + y * stride, bitmap.buffer + y * bitmap.pitch, static_cast<size_t>(w) * 4);
  }
  cairo_surface_mark_dirty(glyph);
  // The longer side becomes size: a 136 by 128 bitmap at size 68 is scaled by 0.5 to 68 by 64.
  const double scale = size / std::max(w, h);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  if (rotationDeg != 0) cairo_rotate(cr, rotationDeg * M_PI / 180);
  cairo_scale(cr, scale, scale);
  // The origin is now at (cx, cy), so the half-size offset makes the glyph turn about its own
  // middle.
  cairo_set_source_surface(cr, glyph, -w / 2.0, -h / 2.0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_surface_destroy(glyph);
  return true;
}
