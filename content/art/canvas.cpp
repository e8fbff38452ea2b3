/*
 * Holds a picture on a cairo image surface and writes it out as a colour PNG, a one-channel PNG, a
 * JPEG or a BMP. Rgba8 turns cairo's premultiplied pixels into straight R, G, B, A bytes, and the
 * writers work from that copy, so saving leaves the picture unchanged. The JPEG and BMP files
 * carry no alpha, so Flatten first composes the copy over a background. The free functions at the
 * end set colours, gradients and paths on a cairo context for drawing code.
 */
#include "content/art/canvas.h"

#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdio>

// Takes 0xRRGGBB: 0xFF8000 gives 1, 128 / 255 = 0.502 and 0. Bits above the lower 24 are ignored;
// opacity comes from alpha.
Rgba Hex(uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}

// t = 0 gives a and t = 1 gives b, opacity included; t is not clamped, so values outside 0 to 1
// overshoot both colours.
Rgba Mix(Rgba a, Rgba b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// cr_ is made from surface_, so the class has to declare surface_ first: members are initialised
// in the order of declaration.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

std::vector<uint8_t> Canvas::Rgba8() const {
  // Pending drawing has to reach the pixel memory before it is read directly.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) {
      const uint32_t p = row[x];  // premultiplied ARGB
      const uint32_t a = p >> 24;
      uint8_t* o = &out[(static_cast<size_t>(y) * width_ + x) * 4];
      auto channel = [a](uint32_t v) {
        // Undoes the premultiplication with rounding: v = 64 at a = 128 gives (16320 + 64) / 128 =
        // 128. A fully transparent pixel becomes 0 instead of dividing by zero, and min keeps a v
        // above a from wrapping.
        return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (v * 255 + a / 2) / a));
      };
      o[0] = channel((p >> 16) & 255);
      o[1] = channel((p >> 8) & 255);
      o[2] = channel(p & 255);
      o[3] = static_cast<uint8_t>(a);
    }
  }
  return out;
}

bool Canvas::WritePng(const std::string& path) const {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // info is tested first because png_jmpbuf needs a valid png. An error inside libpng jumps back
  // here with a non-zero result.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    return false;
  }
  const std::vector<uint8_t> pixels = Rgba8();
  png_init_io(png, file);
  png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y) {
    png_write_row(png, &pixels[static_cast<size_t>(y) * width_ * 4]);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

bool Canvas::WriteGreyPng(const std::string& path) const {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    return false;
  }
  const std::vector<uint8_t> pixels = Rgba8();
  std::vector<uint8_t> row(static_cast<size_t>(width_));
  png_init_io(png, file);
  png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y) {
    // Byte 0 of each pixel is its red, already freed of alpha: full red at half opacity is written
    // as 255, while a fully transparent pixel gives 0.
    for (int x = 0; x < width_; ++x) row[x] = pixels[(static_cast<size_t>(y) * width_ + x) * 4];
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

namespace {

// The picture composed over an opaque background, as R, G, B rows.
std::vector<uint8_t> Flatten(const std::vector<uint8_t>& rgba, Rgba background) {
  std::vector<uint8_t> out(rgba.size() / 4 * 3);
  const double bg[3] = {background.r * 255, background.g * 255, background.b * 255};
  for (size_t i = 0, o = 0; i < rgba.size(); i += 4, o += 3) {
    const double a = rgba[i + 3] / 255.0;
    for (int c = 0; c < 3; ++c) {
      // Red 200 at alpha 51 (0.2) over a background of 100 gives 40 + 80 = 120. The background
      // counts as opaque, and its components must lie in 0 to 1 for the result to fit a byte.
      out[o + c] = static_cast<uint8_t>(std::lround(rgba[i + c] * a + bg[c] * (1 - a)));
    }
  }
  return out;
}

}  // namespace

bool Canvas::WriteJpeg(const std::string& path, Rgba background, int quality) const {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::vector<uint8_t> rgb = Flatten(Rgba8(), background);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = width_;
  cinfo.image_height = height_;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set before, and they would overwrite the
  // quality, so that is set after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[static_cast<size_t>(cinfo.next_scanline) * width_ * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(file) == 0;
}

bool Canvas::WriteBmp(const std::string& path, Rgba background) const {
  const std::vector<uint8_t> rgb = Flatten(Rgba8(), background);
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 and gets 16.
  const int rowBytes = (width_ * 3 + 3) & ~3;
  const uint32_t dataSize = static_cast<uint32_t>(rowBytes) * height_;
  // 14 bytes of file header and 40 of info header come before the pixels. Zero filling also serves
  // the row padding and the header fields not set below.
  std::vector<uint8_t> file(54 + dataSize, 0);
  auto put32 = [&file](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[0] = 'B', file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width_));
  put32(22, static_cast<uint32_t>(height_));
  file[26] = 1;
  file[28] = 24;
  put32(34, dataSize);
  for (int y = 0; y < height_; ++y) {
    const uint8_t* src = &rgb[static_cast<size_t>(height_ - 1 - y) * width_ * 3];  // bottom-up
    uint8_t* dst = &file[54 + static_cast<size_t>(y) * rowBytes];
    for (int x = 0; x < width_; ++x) {
      dst[x * 3] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3];
    }
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // fclose stands first so that the file is closed even after a short write.
  return std::fclose(out) == 0 && ok;
}

void SetSource(cairo_t* cr, Rgba c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side: 100 by 20 with r = 15 gets 10, and the short ends
  // become half circles.
  r = std::min(r, std::min(w, h) / 2);
  // Without a new sub-path the first arc would be joined by a line to the current point. Later
  // arcs rely on that joining for the straight sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void SetVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so this gives up just ours.
  cairo_pattern_destroy(p);
}
