#pragma once
// Text and pictures from fonts for the content generator: DejaVu text through Cairo's FreeType
// faces, and colour emoji from Noto Color Emoji rendered by FreeType (its one bitmap strike of
// 136 pixels, premultiplied B, G, R, A) and scaled into place.
#include <cairo.h>

#include <cstdint>

#include "content/art/canvas.h"

// The folders of the DejaVu fonts and the emoji font's file, set once from the command line.
void SetFontLocations(const char* dejavuFolder, const char* emojiFile);

enum class Face { kSans, kSansBold, kSerif, kSerifBold };

enum class Anchor { kLeft, kCentre, kRight };

struct TextStyle {
  Face face = Face::kSans;
  double size = 16;
  Rgba fill = {0, 0, 0, 1};
  double outline = 0;  // stroke width; 0 for none
  Rgba outlineColour = {0, 0, 0, 1};
  double shadow = 0;  // offset of a soft dark copy below and right; 0 for none
};

// Draws UTF-8 text with its baseline at y, anchored at x. Returns the text's advance width.
double DrawText(cairo_t* cr, const char* text, double x, double y, Anchor anchor,
                const TextStyle& style);
double TextWidth(const char* text, const TextStyle& style);

// Draws the emoji of a code point (an optional second one, such as a variation selector, is
// ignored) centred at (cx, cy), size pixels tall. False when the font lacks it.
bool DrawEmoji(cairo_t* cr, uint32_t codePoint, double cx, double cy, double size,
               double rotationDeg = 0, double alpha = 1);
