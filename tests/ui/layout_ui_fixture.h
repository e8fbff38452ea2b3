/*
 * Feeds layout tests with fonts loaded from a small text description that is registered as a
 * resource, and sends the glyphs those fonts draw to one shared recorder.
 */
#pragma once
// The layout fixture with real fonts: every letter is 10 wide, a blank 5, a line 12 high, and
// their glyph draws are recorded.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "platform/resources.h"
#include "tests/data/layout_fixture.h"

struct GlyphDraw {
  int imageId;
  Transform2D matrix;
  int alpha;
};

class GlyphRecorder : public GlyphSink {
 public:
  void DrawGlyph(int imageId, const Rect& src, const Transform2D& matrix, int alpha) override {
    draws.push_back({imageId, matrix, alpha});
  }
  std::vector<GlyphDraw> draws;
};

class LayoutUiFixture : public LayoutFixture {
 protected:
  static constexpr int kDescriptionResource = 31999;

  LayoutUiFixture() {
    std::string description = "H:12,0,0,5,1,0\nS:0x21";
    // One width of 10 for each code from 0x21 to 0x7e, 94 in all, after the first code on the S
    // line.
    for (int code = 0x21; code < 0x7f; ++code) description += ",10";
    platform::RegisterResourceData("TXT", kDescriptionResource,
                                   reinterpret_cast<const uint8_t*>(description.data()),
                                   description.size());
    manager_.makeFont = [this](int id) {
      std::unique_ptr<Font>& font = fonts_[id];
      font = std::make_unique<Font>();
      font->LoadFromResource(id, kDescriptionResource, nullptr);
      font->SetGlyphSink(&recorder_);
      return font.get();
    };
  }

  // Declared before fonts_, so it is destroyed after the fonts that were given a pointer to it.
  GlyphRecorder recorder_;
  std::map<int, std::unique_ptr<Font>> fonts_;
};
