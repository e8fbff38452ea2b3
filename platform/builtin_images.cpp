// The executable's built-in images: the software cursor images (70 hand, 71 arrow, 72 I-beam,
// 73 drag, 74 wait; 32 by 32) and the corner box image (51) shown in full screen, the button
// that returns to a window. They are drawn here as pixel art and handed out as 32-bit TGA files,
// the form the image loader reads with alpha.
#include "platform/builtin_images.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// '.' transparent, 'X' black outline, 'o' white, '#' translucent dark fill.
struct Art {
  int id;
  int width, height;
  int offsetX, offsetY;  // where the drawing's top left corner sits in the image
  const char* rows[24];
};

constexpr Art kArrow = {71,
                        32,
                        32,
                        5,
                        1,
                        {
                            "X",           "XX",           "XoX",       "XooX",      "XoooX",
                            "XooooX",      "XoooooX",      "XooooooX",  "XoooooooX", "XooooooooX",
                            "XoooooooooX", "XooooooXXXXX", "XoooXooX",  "XooXXooX",  "XoX.XooX",
                            "XX..XooX",    "X....XooX",    ".....XooX", "......XX",
                        }};

constexpr Art kHand = {
    70,
    32,
    32,
    2,
    0,
    {
        ".....XX",           "....XooX",         "....XooX",          "....XooX",
        "....XooX",          "....XooXXX",       "....XooXooXXX",     "....XooXooXooXX",
        ".XX.XooXooXooXoX",  "XooXXoooooooXooX", "XoooXoooooooooooX", ".XooXoooooooooooX",
        "..XoXoooooooooooX", "..XooooooooooooX", "...XoooooooooooX",  "...XooooooooooX",
        "....XoooooooooX",   "....XoooooooooX",  "....XXXXXXXXXXX",
    }};

constexpr Art kIBeam = {72,
                        32,
                        32,
                        12,
                        4,
                        {
                            "XXX.XXX", "XooXooX", "XXXoXXX", "..XoX",   "..XoX",   "..XoX", "..XoX",
                            "..XoX",   "..XoX",   "..XoX",   "..XoX",   "..XoX",   "..XoX", "..XoX",
                            "..XoX",   "..XoX",   "XXXoXXX", "XooXooX", "XXX.XXX",
                        }};

constexpr Art kDrag = {73,
                       32,
                       32,
                       2,
                       1,
                       {
                           "....XX.XX.XX",
                           "...XooXooXooXX",
                           "...XooXooXooXoX",
                           ".XXXoooooooooooX",
                           "XooXoooooooooooX",
                           "XoooooooooooooooX",
                           ".XooooooooooooooX",
                           "..XoooooooooooooX",
                           "..XooooooooooooX",
                           "...XoooooooooooX",
                           "...XooooooooooX",
                           "....XooooooooX",
                           "....XXXXXXXXXX",
                       }};

constexpr Art kWait = {
    74,
    32,
    32,
    0,
    0,
    {
        "XXXXXXXXXXXXXXX", "XoooooooooooooX", "XXXXXXXXXXXXXXX", ".XoooooooooooX",
        ".Xo#########oX",  "..Xo#######oX",   "...Xo#####oX",    "....Xo###oX",
        ".....Xo#oX",      "......XoX",       ".....XooooX",     "....XooooooX",
        "...Xooo#oooX",    "..Xooo###oooX",   ".Xooo#####oooX",  ".Xo#########oX",
        "XXXXXXXXXXXXXXX", "XoooooooooooooX", "XXXXXXXXXXXXXXX",
    }};

// A small window: the corner button goes back to windowed mode.
constexpr Art kCornerBox = {51,
                            14,
                            10,
                            0,
                            0,
                            {
                                "oooooooooooooo",
                                "oooooooooooooo",
                                "o############o",
                                "o############o",
                                "o############o",
                                "o############o",
                                "o############o",
                                "o############o",
                                "o############o",
                                "oooooooooooooo",
                            }};

uint32_t ColourOf(char c) {  // 0xAARRGGBB
  switch (c) {
    case 'X':
      return 0xFF000000u;
    case 'o':
      return 0xFFFFFFFFu;
    case '#':
      return 0xA0101010u;
    default:
      return 0;
  }
}

// The drawing as 32-bit pixels (0xAARRGGBB), top row first.
std::vector<uint32_t> DrawPixels(const Art& art) {
  std::vector<uint32_t> pixels(static_cast<size_t>(art.width) * art.height, 0);
  for (int row = 0; row < 24 && art.rows[row]; ++row) {
    const int y = art.offsetY + row;
    const int length = static_cast<int>(std::strlen(art.rows[row]));
    for (int col = 0; col < length; ++col) {
      const int x = art.offsetX + col;
      if (x >= art.width || y >= art.height) continue;
      pixels[static_cast<size_t>(y) * art.width + x] = ColourOf(art.rows[row][col]);
    }
  }
  return pixels;
}

// A 32-bit uncompressed TGA with its origin at the top left.
std::vector<uint8_t> DrawTga(const Art& art) {
  const int w = art.width, h = art.height;
  std::vector<uint8_t> tga(18 + static_cast<size_t>(w) * h * 4, 0);
  tga[2] = 2;  // uncompressed true colour
  tga[12] = static_cast<uint8_t>(w & 0xFF);
  tga[13] = static_cast<uint8_t>(w >> 8);
  tga[14] = static_cast<uint8_t>(h & 0xFF);
  tga[15] = static_cast<uint8_t>(h >> 8);
  tga[16] = 32;
  tga[17] = 0x28;  // 8 alpha bits, top-left origin
  const std::vector<uint32_t> pixels = DrawPixels(art);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t c = pixels[i];
    uint8_t* p = &tga[18 + i * 4];
    p[0] = static_cast<uint8_t>(c);        // B
    p[1] = static_cast<uint8_t>(c >> 8);   // G
    p[2] = static_cast<uint8_t>(c >> 16);  // R
    p[3] = static_cast<uint8_t>(c >> 24);  // A
  }
  return tga;
}

}  // namespace

std::vector<BuiltinImage> DrawBuiltinImages() {
  std::vector<BuiltinImage> images;
  for (const Art* art : {&kCornerBox, &kHand, &kArrow, &kIBeam, &kDrag, &kWait}) {
    images.push_back(BuiltinImage{art->id, DrawTga(*art)});
  }
  return images;
}

std::vector<BuiltinCursor> DrawBuiltinCursors() {
  struct Entry {
    int id;
    const Art* art;
    int hotX, hotY;
  };
  // The hot spots are those of the software cursor images of the same pictures.
  const Entry entries[] = {
      {58, &kHand, 8, 1}, {60, &kArrow, 5, 1}, {76, &kIBeam, 15, 13}, {63, &kDrag, 9, 3}};
  std::vector<BuiltinCursor> cursors;
  for (const Entry& e : entries) {
    cursors.push_back(
        BuiltinCursor{e.id, e.art->width, e.art->height, e.hotX, e.hotY, DrawPixels(*e.art)});
  }
  return cursors;
}

std::vector<uint8_t> SynthesizeClickWave() {
  constexpr int kRate = 22050;
  constexpr int kFrames = kRate * 45 / 1000;  // 45 ms
  std::vector<uint8_t> wav(44 + kFrames * 2);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) wav[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto put16 = [&](size_t at, uint16_t v) {
    wav[at] = static_cast<uint8_t>(v);
    wav[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  std::memcpy(&wav[0], "RIFF", 4);
  put32(4, static_cast<uint32_t>(wav.size() - 8));
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 1);  // mono
  put32(24, kRate);
  put32(28, kRate * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&wav[36], "data", 4);
  put32(40, kFrames * 2);
  // Two damped partials of a struck piece of wood, with a soft attack so it does not pop.
  for (int i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.0015);
    const double body = std::sin(2 * M_PI * 1850 * t) * std::exp(-t * 140) +
                        0.5 * std::sin(2 * M_PI * 3320 * t) * std::exp(-t * 260);
    const int sample = static_cast<int>(std::lround(attack * body * 0.45 * 32767));
    put16(44 + static_cast<size_t>(i) * 2, static_cast<uint16_t>(static_cast<int16_t>(sample)));
  }
  return wav;
}

}  // namespace platform
