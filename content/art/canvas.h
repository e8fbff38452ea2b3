#pragma once
// A Cairo drawing surface for the content generator, and the writers of the image formats the
// game reads: PNG (libpng, 32-bit RGBA), JPEG (libjpeg, the alpha flattened onto a colour) and
// 24-bit BMP.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
  double r, g, b, a = 1.0;
};

// "#RRGGBB" style colours written as 0xRRGGBB.
Rgba Hex(uint32_t rgb, double alpha = 1.0);
Rgba Mix(Rgba a, Rgba b, double t);

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Straight (not premultiplied) R, G, B, A bytes, top row first.
  std::vector<uint8_t> Rgba8() const;

  bool WritePng(const std::string& path) const;
  // An 8-bit grey PNG of the red channel, for masks.
  bool WriteGreyPng(const std::string& path) const;
  // The picture over a solid background, as a JPEG of that quality (0-100).
  bool WriteJpeg(const std::string& path, Rgba background, int quality) const;
  bool WriteBmp(const std::string& path, Rgba background) const;

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void SetSource(cairo_t* cr, Rgba c);
// A path of a rectangle with rounded corners.
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
// A vertical linear gradient from top to bottom colour over [y0, y1].
void SetVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom);
