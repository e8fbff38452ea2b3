#pragma once
// The executable's built-in images (cursor images and the corner box) and its click sound, made
// in code.
#include <cstdint>
#include <vector>

namespace platform {

struct BuiltinImage {
  int id;
  std::vector<uint8_t> tga;  // a whole 32-bit TGA file
};

std::vector<BuiltinImage> DrawBuiltinImages();

// The executable's colour cursors (58 hand, 60 arrow, 76 I-beam, 63 drag; 32 by 32), the same
// pictures as the software cursor images, with their hot spots.
struct BuiltinCursor {
  int id;
  int width, height;
  int hotX, hotY;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
};

std::vector<BuiltinCursor> DrawBuiltinCursors();

// The button-click sound (wave resource 200) as a whole WAV file: a short wooden tick.
std::vector<uint8_t> SynthesizeClickWave();

}  // namespace platform
