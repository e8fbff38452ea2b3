// make_demo_images: writes the images of the demo's screens into a folder: the pictures of the
// images screen and the widget art of the other screens (demo_art.h).
//
//   make_demo_images FOLDER
//
// Each format has a small encoder of its own here (PNG with stored deflate blocks and the CRC and
// Adler sums computed here, BMP and TGA raw, JPEG through libjpeg's compressor), so the engine's
// decoders read files that they did not write themselves. Every picture is the pattern of
// demo_picture.h.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// After <cstdio> and <cstddef>: the library's header needs FILE and size_t.
#include <jpeglib.h>

#include "tests/demo/demo_art.h"
#include "tests/demo/demo_picture.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutLittle(Bytes* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutBig32(Bytes* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

bool WriteFile(const std::string& path, const Bytes& data) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  return std::fclose(file) == 0 && ok;
}

// ---- PNG ----

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

uint32_t Adler32(const Bytes& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  return b << 16 | a;
}

void PutChunk(Bytes* png, const char type[5], const Bytes& body) {
  PutBig32(png, static_cast<uint32_t>(body.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  png->insert(png->end(), typed.begin(), typed.end());
  PutBig32(png, Crc32(typed.data(), typed.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes StoredZlib(const Bytes& raw) {
  Bytes out = {0x78, 0x01};
  size_t pos = 0;
  do {
    const size_t length = std::min<size_t>(raw.size() - pos, 65535);
    const bool last = pos + length == raw.size();
    out.push_back(last ? 1 : 0);
    PutLittle(&out, static_cast<uint32_t>(length), 2);
    PutLittle(&out, static_cast<uint32_t>(~length & 0xFFFF), 2);
    out.insert(out.end(), raw.begin() + pos, raw.begin() + pos + length);
    pos += length;
  } while (pos < raw.size());
  PutBig32(&out, Adler32(raw));
  return out;
}

// rows: the filtered-free scanlines (each without its filter byte), top row first.
Bytes EncodePng(int width, int height, int colourType, const std::vector<Bytes>& rows,
                const Bytes& palette, const Bytes& transparency) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBig32(&header, static_cast<uint32_t>(width));
  PutBig32(&header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, static_cast<uint8_t>(colourType), 0, 0, 0});
  PutChunk(&png, "IHDR", header);
  if (!palette.empty()) PutChunk(&png, "PLTE", palette);
  if (!transparency.empty()) PutChunk(&png, "tRNS", transparency);
  Bytes raw;
  for (const Bytes& row : rows) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), row.begin(), row.end());
  }
  PutChunk(&png, "IDAT", StoredZlib(raw));
  PutChunk(&png, "IEND", {});
  return png;
}

Bytes PicturePng(int colourType, const std::vector<Bytes>& rows, const Bytes& palette,
                 const Bytes& transparency) {
  return EncodePng(kDemoPictureWidth, kDemoPictureHeight, colourType, rows, palette, transparency);
}

Bytes ArtPng(const DemoArtImage& art) {
  std::vector<Bytes> rows(art.height);
  const size_t stride = static_cast<size_t>(art.width) * 4;
  for (int y = 0; y < art.height; ++y) {
    rows[y].assign(art.rgba.begin() + y * stride, art.rgba.begin() + (y + 1) * stride);
  }
  return EncodePng(art.width, art.height, 6, rows, {}, {});
}

// One scanline per picture row of the samples that pixel(x, y) appends.
template <typename F>
std::vector<Bytes> Rows(F&& pixel) {
  std::vector<Bytes> rows(kDemoPictureHeight);
  for (int y = 0; y < kDemoPictureHeight; ++y) {
    for (int x = 0; x < kDemoPictureWidth; ++x) pixel(&rows[y], x, y);
  }
  return rows;
}

Bytes TrueColourPng(DemoAlpha alpha) {
  const bool withAlpha = alpha != DemoAlpha::kNone;
  return PicturePng(withAlpha ? 6 : 2, Rows([&](Bytes* row, int x, int y) {
                      const DemoRgba c = DemoPatternColour(x, y);
                      row->insert(row->end(), {c.r, c.g, c.b});
                      if (withAlpha) row->push_back(DemoPatternAlpha(alpha, x, y));
                    }),
                    {}, {});
}

Bytes GreyMaskPng() {
  return PicturePng(0, Rows([](Bytes* row, int x, int y) {
                      row->push_back(DemoPatternAlpha(DemoAlpha::kMask, x, y));
                    }),
                    {}, {});
}

// The palette holds each colour of the pattern once; with transparency, tRNS gives each entry
// the alpha the pattern has for it.
Bytes PalettePng(bool withTransparency) {
  Bytes palette, transparency;
  std::vector<Bytes> rows = Rows([&](Bytes* row, int x, int y) {
    const DemoRgba c = DemoPatternColour(x, y);
    size_t index = 0;
    while (index * 3 < palette.size() &&
           !(palette[index * 3] == c.r && palette[index * 3 + 1] == c.g &&
             palette[index * 3 + 2] == c.b)) {
      ++index;
    }
    if (index * 3 == palette.size()) {
      palette.insert(palette.end(), {c.r, c.g, c.b});
      transparency.push_back(DemoPatternAlpha(DemoAlpha::kPalette, x, y));
    }
    row->push_back(static_cast<uint8_t>(index));
  });
  return PicturePng(3, rows, palette, withTransparency ? transparency : Bytes{});
}

// ---- BMP and TGA ----

// B, G, R rows, bottom row first, each padded to rowAlign bytes.
Bytes BottomUpBgr(int width, int height, int rowAlign, DemoRgba (*colour)(int, int)) {
  Bytes rows;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const DemoRgba c = colour(x, y);
      rows.insert(rows.end(), {c.b, c.g, c.r});
    }
    while (rows.size() % rowAlign) rows.push_back(0);
  }
  return rows;
}

Bytes EncodeBmp(int width, int height, DemoRgba (*colour)(int, int)) {
  const Bytes rows = BottomUpBgr(width, height, 4, colour);
  Bytes bmp = {'B', 'M'};
  PutLittle(&bmp, static_cast<uint32_t>(54 + rows.size()), 4);
  PutLittle(&bmp, 0, 4);
  PutLittle(&bmp, 54, 4);
  PutLittle(&bmp, 40, 4);
  PutLittle(&bmp, static_cast<uint32_t>(width), 4);
  PutLittle(&bmp, static_cast<uint32_t>(height), 4);
  PutLittle(&bmp, 1, 2);
  PutLittle(&bmp, 24, 2);
  PutLittle(&bmp, 0, 4);  // no compression
  PutLittle(&bmp, static_cast<uint32_t>(rows.size()), 4);
  for (int i = 0; i < 4; ++i) PutLittle(&bmp, 0, 4);  // resolutions and colour counts
  bmp.insert(bmp.end(), rows.begin(), rows.end());
  return bmp;
}

// Uncompressed true colour, origin at the bottom left.
Bytes EncodeTga() {
  Bytes tga(18, 0);
  tga[2] = 2;
  tga[12] = kDemoPictureWidth & 0xFF;
  tga[13] = kDemoPictureWidth >> 8;
  tga[14] = kDemoPictureHeight & 0xFF;
  tga[15] = kDemoPictureHeight >> 8;
  tga[16] = 24;
  const Bytes rows = BottomUpBgr(kDemoPictureWidth, kDemoPictureHeight, 1, DemoPatternColour);
  tga.insert(tga.end(), rows.begin(), rows.end());
  return tga;
}

DemoRgba CheckerColour(int x, int y) {
  const uint8_t grey = DemoCheckerGrey(x, y);
  return {grey, grey, grey, 255};
}

// ---- JPEG ----

// Best quality and no chroma subsampling: the flat 8 by 8 blocks come back as they went in.
bool WriteJpeg(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = kDemoPictureWidth;
  cinfo.image_height = kDemoPictureHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  for (int i = 0; i < cinfo.num_components; ++i) {
    cinfo.comp_info[i].h_samp_factor = 1;
    cinfo.comp_info[i].v_samp_factor = 1;
  }
  jpeg_start_compress(&cinfo, TRUE);
  Bytes row(kDemoPictureWidth * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < kDemoPictureWidth; ++x) {
      const DemoRgba c = DemoPatternColour(x, y);
      row[x * 3] = c.r;
      row[x * 3 + 1] = c.g;
      row[x * 3 + 2] = c.b;
    }
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&cinfo, &line, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_images FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  struct Output {
    const char* name;
    Bytes data;
  } outputs[] = {
      {"picture_rgb.png", TrueColourPng(DemoAlpha::kNone)},
      {"picture_rgba.png", TrueColourPng(DemoAlpha::kRgba)},
      {"picture_grey.png", GreyMaskPng()},
      {"picture_palette.png", PalettePng(false)},
      {"picture_palette_trns.png", PalettePng(true)},
      {"picture.bmp", EncodeBmp(kDemoPictureWidth, kDemoPictureHeight, DemoPatternColour)},
      {"picture.tga", EncodeTga()},
      {"backdrop.bmp", EncodeBmp(kDemoBackdropWidth, kDemoBackdropHeight, CheckerColour)},
  };
  for (const Output& output : outputs) {
    if (!WriteFile(folder + output.name, output.data)) {
      std::fprintf(stderr, "make_demo_images: cannot write %s%s\n", folder.c_str(), output.name);
      return 1;
    }
  }
  if (!WriteJpeg(folder + "picture.jpg")) {
    std::fprintf(stderr, "make_demo_images: cannot write %spicture.jpg\n", folder.c_str());
    return 1;
  }
  for (const DemoArtImage& art : DrawDemoArt()) {
    if (!WriteFile(folder + art.name, ArtPng(art))) {
      std::fprintf(stderr, "make_demo_images: cannot write %s%s\n", folder.c_str(),
                   art.name.c_str());
      return 1;
    }
  }
  return 0;
}
