// make_font: renders bitmap fonts for the game with FreeType.
//
//   make_font render FONT.ttf PIXELS IMAGE DESCRIPTION [options]
//       Renders the Windows-1252 characters that the font has into a glyph image (one row per
//       glyph range) and writes the font description: the "H:" header, one "S:" line per range
//       and "K:" lines with the font's kerning pairs.
//   make_font fit FONT.ttf PIXELS DESCRIPTION IMAGE [options]
//       Draws a glyph image for a description that already exists: each glyph is centred in
//       its cell, the cell less the description's glyph trim.
//   make_font embed DESCRIPTION TEXT_ID IMAGE IMAGE_ID OUTPUT.cpp
//       Writes a source file that registers the description as a "TXT" resource and the image
//       as a "PNG" resource of the executable (RegisterBuiltInFontResources).
//
// Options: --colour RRGGBB (the glyphs' colour, white by default), --outline RRGGBB (a one-pixel
// outline in that colour), --first CODE and --last CODE (the characters rendered, 33 to 255 by
// default; the blank is the font's space width, not a glyph).
// IMAGE is written as PNG (32-bit RGBA, zlib-compressed) or, for a name ending in .bmp,
// as a 32-bit BMP; both keep the glyphs' coverage in the alpha channel.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options {
  uint32_t colour = 0xFFFFFF;
  bool outline = false;
  uint32_t outlineColour = 0;
  int first = 33;
  int last = 255;
};

// A 32-bit picture, top row first, pixels as R, G, B, A.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  void Resize(int w, int h) {
    width = w;
    height = h;
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  }
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The Unicode character of a Windows-1252 code; 0 for the five codes the code page leaves out.
uint32_t Cp1252ToUnicode(int code) {
  static const uint16_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (code >= 0x80 && code < 0xA0) return kHigh[code - 0x80];
  return static_cast<uint32_t>(code);
}

bool ParseColour(const char* text, uint32_t* out) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 16);
  if (end == text || *end != '\0' || value > 0xFFFFFF) return false;
  *out = static_cast<uint32_t>(value);
  return true;
}

bool ParseCode(const char* text, int* out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 0);
  if (end == text || *end != '\0' || value < 1 || value > 255) return false;
  *out = static_cast<int>(value);
  return true;
}

bool ParseOptions(int argc, char** argv, int from, Options* options) {
  for (int i = from; i < argc; i += 2) {
    const std::string name = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "make_font: %s needs a value\n", name.c_str());
      return false;
    }
    const char* value = argv[i + 1];
    bool ok = false;
    if (name == "--colour") {
      ok = ParseColour(value, &options->colour);
    } else if (name == "--outline") {
      ok = ParseColour(value, &options->outlineColour);
      options->outline = ok;
    } else if (name == "--first") {
      ok = ParseCode(value, &options->first);
    } else if (name == "--last") {
      ok = ParseCode(value, &options->last);
    }
    if (!ok) {
      std::fprintf(stderr, "make_font: bad option %s %s\n", name.c_str(), value);
      return false;
    }
  }
  return true;
}

// ---- image files ----

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

void PutLittleEndian(std::vector<uint8_t>* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out->insert(out->end(), typed.begin(), typed.end());
  PutBigEndian(out, Crc32(typed.data(), typed.size()));
}

// A zlib stream of the rows, at the strongest compression: font sheets are mostly empty space.
std::vector<uint8_t> Zlib(const std::vector<uint8_t>& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) {
    std::fprintf(stderr, "make_font: cannot compress the picture\n");
    std::exit(1);
  }
  out.resize(size);
  return out;
}

std::vector<uint8_t> EncodePng(Picture& picture) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(&header, static_cast<uint32_t>(picture.width));
  PutBigEndian(&header, static_cast<uint32_t>(picture.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  PutChunk(&out, "IHDR", header);
  std::vector<uint8_t> rows;
  for (int y = 0; y < picture.height; ++y) {
    rows.push_back(0);  // filter: none
    const uint8_t* row = picture.At(0, y);
    rows.insert(rows.end(), row, row + picture.width * 4);
  }
  PutChunk(&out, "IDAT", Zlib(rows));
  PutChunk(&out, "IEND", {});
  return out;
}

// 32-bit BI_RGB, bottom-up, pixels B, G, R, A.
std::vector<uint8_t> EncodeBmp(Picture& picture) {
  const uint32_t pixelBytes = static_cast<uint32_t>(picture.width) * picture.height * 4;
  std::vector<uint8_t> out = {'B', 'M'};
  PutLittleEndian(&out, 54 + pixelBytes, 4);
  PutLittleEndian(&out, 0, 4);
  PutLittleEndian(&out, 54, 4);
  PutLittleEndian(&out, 40, 4);
  PutLittleEndian(&out, static_cast<uint32_t>(picture.width), 4);
  PutLittleEndian(&out, static_cast<uint32_t>(picture.height), 4);
  PutLittleEndian(&out, 1, 2);
  PutLittleEndian(&out, 32, 2);
  PutLittleEndian(&out, 0, 4);
  PutLittleEndian(&out, pixelBytes, 4);
  for (int i = 0; i < 4; ++i) PutLittleEndian(&out, 0, 4);
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.At(x, y);
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  return out;
}

bool EndsWith(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i]) {
      return false;
    }
  }
  return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "make_font: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool WriteImage(const std::string& path, Picture& picture) {
  const std::vector<uint8_t> bytes =
      EndsWith(path, ".bmp") ? EncodeBmp(picture) : EncodePng(picture);
  return WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "make_font: cannot read %s\n", path.c_str());
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  *out = text.str();
  return true;
}

// ---- rendering ----

class Face {
 public:
  ~Face() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }

  bool Open(const char* path, int pixels) {
    if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, path, 0, &face_) != 0) {
      std::fprintf(stderr, "make_font: cannot open the font %s\n", path);
      return false;
    }
    if (pixels < 4 || pixels > 256 || FT_Set_Pixel_Sizes(face_, 0, pixels) != 0) {
      std::fprintf(stderr, "make_font: unusable pixel size %d\n", pixels);
      return false;
    }
    return true;
  }

  int Ascender() const { return static_cast<int>((face_->size->metrics.ascender + 63) >> 6); }
  int Descender() const { return static_cast<int>((-face_->size->metrics.descender + 63) >> 6); }
  bool HasGlyph(int code) const {
    const uint32_t unicode = Cp1252ToUnicode(code);
    return unicode != 0 && FT_Get_Char_Index(face_, unicode) != 0;
  }

  // Renders the glyph; its coverage bitmap stays valid until the next call.
  FT_GlyphSlot Render(int code) {
    if (FT_Load_Char(face_, Cp1252ToUnicode(code), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
      return nullptr;
    }
    return face_->glyph;
  }

  // Whole-pixel advance of a glyph.
  int Advance(int code) {
    const FT_GlyphSlot slot = Render(code);
    return slot != nullptr ? static_cast<int>((slot->advance.x + 32) >> 6) : 0;
  }

  int Kerning(int left, int right) const {
    if (!FT_HAS_KERNING(face_)) return 0;
    FT_Vector delta;
    const FT_UInt a = FT_Get_Char_Index(face_, Cp1252ToUnicode(left));
    const FT_UInt b = FT_Get_Char_Index(face_, Cp1252ToUnicode(right));
    if (FT_Get_Kerning(face_, a, b, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return static_cast<int>(std::lround(delta.x / 64.0));
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// Coverage of one glyph cell, then coloured into the picture with an optional outline.
class CellPainter {
 public:
  CellPainter(Picture* picture, const Options& options) : picture_(picture), options_(options) {}

  // Draws the rendered glyph with its origin (pen, baseline) in cell coordinates, clipped to
  // the cell at (left, top) of size width by height.
  void Paint(const FT_GlyphSlot slot, int left, int top, int width, int height, int pen,
             int baseline) {
    if (width <= 0 || height <= 0) return;
    std::vector<int> coverage(static_cast<size_t>(width) * height, 0);
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const int x = pen + slot->bitmap_left + static_cast<int>(col);
        const int y = baseline - slot->bitmap_top + static_cast<int>(row);
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        coverage[static_cast<size_t>(y) * width + x] =
            bitmap.buffer[static_cast<size_t>(row) * bitmap.pitch + col];
      }
    }
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int ink = coverage[static_cast<size_t>(y) * width + x];
        int rim = 0;
        if (options_.outline) {
          for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = x + dx, ny = y + dy;
              if (nx >= 0 && ny >= 0 && nx < width && ny < height) {
                rim = std::max(rim, coverage[static_cast<size_t>(ny) * width + nx]);
              }
            }
          }
        }
        Blend(picture_->At(left + x, top + y), ink, rim);
      }
    }
  }

 private:
  // The glyph's colour over its outline, as straight (not premultiplied) RGBA.
  void Blend(uint8_t* out, int ink, int rim) const {
    const double a = ink / 255.0;
    const double b = rim / 255.0 * (1.0 - a);
    const double alpha = a + b;
    if (alpha <= 0.0) return;
    for (int channel = 0; channel < 3; ++channel) {
      const int shift = 16 - 8 * channel;
      const double fg = (options_.colour >> shift) & 0xFF;
      const double bg = (options_.outlineColour >> shift) & 0xFF;
      out[channel] = static_cast<uint8_t>(std::lround((fg * a + bg * b) / alpha));
    }
    out[3] = static_cast<uint8_t>(std::lround(alpha * 255.0));
  }

  Picture* picture_;
  const Options& options_;
};

struct Range {
  int first;
  std::vector<int> codes;
};

// Consecutive codes the font has, at most 255 a range.
std::vector<Range> CollectRanges(Face& face, const Options& options) {
  std::vector<Range> ranges;
  int previous = -2;
  for (int code = options.first; code <= options.last; ++code) {
    if (!face.HasGlyph(code)) continue;
    if (code != previous + 1 || ranges.back().codes.size() == 255) ranges.push_back({code, {}});
    ranges.back().codes.push_back(code);
    previous = code;
  }
  return ranges;
}

int Render(int argc, char** argv) {
  if (argc < 6) return 2;
  Options options;
  if (!ParseOptions(argc, argv, 6, &options)) return 2;
  Face face;
  if (!face.Open(argv[2], std::atoi(argv[3]))) return 1;
  const std::vector<Range> ranges = CollectRanges(face, options);
  if (ranges.empty()) {
    std::fprintf(stderr, "make_font: the font has none of the characters asked for\n");
    return 1;
  }

  // Every cell is its glyph's advance plus a fixed margin: one pixel on the left for ink that
  // starts before the pen, and room on the right for ink beyond the advance. The letter
  // spacing takes the margin back, so the pen still moves by the advance.
  const int border = options.outline ? 1 : 0;
  int overhang = 0;
  for (const Range& range : ranges) {
    for (int code : range.codes) {
      const FT_GlyphSlot slot = face.Render(code);
      if (slot == nullptr) continue;
      const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
      overhang =
          std::max(overhang, slot->bitmap_left + static_cast<int>(slot->bitmap.width) - advance);
    }
  }
  const int leftMargin = 1 + border;
  const int margin = leftMargin + overhang + border;
  const int lineHeight = face.Ascender() + face.Descender() + 2 * border;
  const int baseline = face.Ascender() + border;

  std::vector<std::vector<int>> widths(ranges.size());
  int imageWidth = 1;
  for (size_t r = 0; r < ranges.size(); ++r) {
    int rowWidth = 0;
    for (int code : ranges[r].codes) {
      widths[r].push_back(face.Advance(code) + margin);
      rowWidth += widths[r].back();
    }
    imageWidth = std::max(imageWidth, rowWidth);
  }

  Picture picture;
  picture.Resize(imageWidth, lineHeight * static_cast<int>(ranges.size()));
  CellPainter painter(&picture, options);
  for (size_t r = 0; r < ranges.size(); ++r) {
    int x = 0;
    for (size_t i = 0; i < ranges[r].codes.size(); ++i) {
      const FT_GlyphSlot slot = face.Render(ranges[r].codes[i]);
      if (slot != nullptr) {
        painter.Paint(slot, x, static_cast<int>(r) * lineHeight, widths[r][i], lineHeight,
                      leftMargin, baseline);
      }
      x += widths[r][i];
    }
  }

  std::ostringstream description;
  const int spaceWidth = face.HasGlyph(' ') ? face.Advance(' ') : std::atoi(argv[3]) / 3;
  // The centring correction is the margin, so centred text centres on its advances.
  description << "H:" << lineHeight << ',' << margin << ',' << -margin << ',' << spaceWidth << ','
              << ranges.size() << ",0\n";
  for (size_t r = 0; r < ranges.size(); ++r) {
    description << "S:0x" << std::hex << ranges[r].first << std::dec;
    for (int w : widths[r]) description << ',' << w;
    description << '\n';
  }
  for (const Range& left : ranges) {
    for (int a : left.codes) {
      std::ostringstream pairs;
      for (const Range& right : ranges) {
        for (int b : right.codes) {
          const int k = face.Kerning(a, b);
          if (k != 0) pairs << ",0x" << std::hex << b << std::dec << ',' << k;
        }
      }
      if (!pairs.str().empty())
        description << "K:0x" << std::hex << a << std::dec << pairs.str() << '\n';
    }
  }
  if (!WriteImage(argv[4], picture)) return 1;
  return WriteFile(argv[5], description.str()) ? 0 : 1;
}

// ---- fitting an existing description ----

struct Description {
  int lineHeight = 0;
  int trim = 0;
  std::vector<Range> ranges;
  std::vector<std::vector<int>> widths;
};

std::vector<int> Numbers(const std::string& fields) {
  std::vector<int> out;
  std::stringstream stream(fields);
  std::string field;
  while (std::getline(stream, field, ',')) {
    const size_t x = field.find_first_of("xX");
    out.push_back(static_cast<int>(x != std::string::npos
                                       ? std::strtol(field.c_str() + x + 1, nullptr, 16)
                                       : std::strtol(field.c_str(), nullptr, 10)));
  }
  return out;
}

bool ParseDescription(const std::string& text, Description* out) {
  std::stringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 2 || line[1] != ':') continue;
    const std::vector<int> numbers = Numbers(line.substr(2));
    if (line[0] == 'H' && numbers.size() >= 6) {
      out->lineHeight = numbers[0];
      out->trim = numbers[5];
    } else if (line[0] == 'S' && !numbers.empty()) {
      Range range{numbers[0], {}};
      std::vector<int> widths(numbers.begin() + 1, numbers.end());
      for (size_t i = 0; i < widths.size(); ++i) range.codes.push_back(numbers[0] + int(i));
      out->ranges.push_back(range);
      out->widths.push_back(widths);
    }
  }
  if (out->lineHeight <= 0 || out->lineHeight > 1024 || out->ranges.empty()) {
    std::fprintf(stderr, "make_font: the description has no usable header or ranges\n");
    return false;
  }
  return true;
}

int Fit(int argc, char** argv) {
  if (argc < 6) return 2;
  Options options;
  if (!ParseOptions(argc, argv, 6, &options)) return 2;
  std::string text;
  Description description;
  if (!ReadFile(argv[4], &text) || !ParseDescription(text, &description)) return 1;
  Face face;
  if (!face.Open(argv[2], std::atoi(argv[3]))) return 1;

  int imageWidth = 1;
  for (const auto& row : description.widths) {
    int sum = 0;
    for (int w : row) sum += std::max(w, 0);
    imageWidth = std::max(imageWidth, sum);
  }
  Picture picture;
  picture.Resize(imageWidth, description.lineHeight * static_cast<int>(description.ranges.size()));
  CellPainter painter(&picture, options);
  // The baseline sits so that the font's descent fits below it.
  const int baseline = std::max(1, description.lineHeight - face.Descender());
  for (size_t r = 0; r < description.ranges.size(); ++r) {
    int x = 0;
    for (size_t i = 0; i < description.widths[r].size(); ++i) {
      const int cell = std::max(description.widths[r][i], 0);
      const int usable = cell - description.trim;
      const FT_GlyphSlot slot = face.Render(description.ranges[r].codes[i]);
      if (slot != nullptr && usable > 0) {
        const int ink = static_cast<int>(slot->bitmap.width);
        const int pen = (usable - ink) / 2 - slot->bitmap_left;
        painter.Paint(slot, x, static_cast<int>(r) * description.lineHeight, usable,
                      description.lineHeight, pen, baseline);
      }
      x += cell;
    }
  }
  return WriteImage(argv[5], picture) ? 0 : 1;
}

// ---- embedding into the executable ----

void WriteBytes(std::ostringstream& out, const char* name, const std::string& bytes) {
  out << "const uint8_t " << name << "[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) out << "\n   ";
    out << ' ' << static_cast<int>(static_cast<uint8_t>(bytes[i])) << ',';
  }
  out << "\n};\n\n";
}

int Embed(int argc, char** argv) {
  if (argc != 7) return 2;
  std::string text, image;
  if (!ReadFile(argv[2], &text) || !ReadFile(argv[4], &image)) return 1;
  const int textId = std::atoi(argv[3]);
  const int imageId = std::atoi(argv[5]);
  std::ostringstream out;
  out << "// Generated by make_font embed: the digits font compiled into the executable.\n"
      << "#include <cstdint>\n\n#include \"engine/ui/text_resource.h\"\n"
      << "#include \"platform/resources.h\"\n\nnamespace {\n\n";
  WriteBytes(out, "kDescription", text);
  WriteBytes(out, "kGlyphImage", image);
  out << "}  // namespace\n\nvoid RegisterBuiltInFontResources() {\n"
      << "  platform::RegisterResourceData(\"TXT\", " << textId
      << ", kDescription, sizeof kDescription);\n"
      << "  platform::RegisterResourceData(\"PNG\", " << imageId
      << ", kGlyphImage, sizeof kGlyphImage);\n}\n";
  return WriteFile(argv[6], out.str()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  int result = 2;
  if (mode == "render") {
    result = Render(argc, argv);
  } else if (mode == "fit") {
    result = Fit(argc, argv);
  } else if (mode == "embed") {
    result = Embed(argc, argv);
  }
  if (result == 2) {
    std::fprintf(stderr,
                 "usage: make_font render FONT.ttf PIXELS IMAGE DESCRIPTION [options]\n"
                 "       make_font fit FONT.ttf PIXELS DESCRIPTION IMAGE [options]\n"
                 "       make_font embed DESCRIPTION TEXT_ID IMAGE IMAGE_ID OUTPUT.cpp\n");
  }
  return result;
}
