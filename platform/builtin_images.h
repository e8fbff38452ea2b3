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

// The button-click sound (wave resource 200) as a whole WAV file: a short wooden tick.
std::vector<uint8_t> SynthesizeClickWave();

}  // namespace platform
