#pragma once
// Fonts made from description text for the font tests, and a sink that records glyph draws.
#include <string>
#include <vector>

#include "engine/base/transform2d.h"
#include "engine/ui/font.h"
#include "platform/resources.h"

namespace font_test {

// The digits font compiled into the executable.
constexpr int kDigitsText = 54;
constexpr int kDigitsImage = 55;

// Loads a font from a description registered as a text resource of its own id.
inline void LoadDescription(Font* font, const std::string& description, int imageId = 7) {
  static int nextId = 30000;
  const int id = nextId++;
  platform::RegisterResourceData("TXT", id, reinterpret_cast<const uint8_t*>(description.data()),
                                 description.size());
  font->LoadFromResource(imageId, id, nullptr);
}

struct GlyphDraw {
  int imageId;
  Rect src;
  Transform2D matrix;
  int alpha;

  float X() const { return matrix.m[2]; }
  float Y() const { return matrix.m[5]; }
};

class RecordingSink : public GlyphSink {
 public:
  void DrawGlyph(int imageId, const Rect& src, const Transform2D& matrix, int alpha) override {
    draws.push_back({imageId, src, matrix, alpha});
  }
  std::vector<GlyphDraw> draws;
};

}  // namespace font_test
