#pragma once
// The executable's built-in images (cursor images and the corner box), drawn in code.
#include <cstdint>
#include <vector>

namespace platform {

struct BuiltinImage {
  int id;
  std::vector<uint8_t> tga;  // a whole 32-bit TGA file
};

std::vector<BuiltinImage> DrawBuiltinImages();

}  // namespace platform
