#pragma once
// A program folder with layout files written by the test, a resource manager reading it, and a
// fresh id registry. Fonts named "FONT_*" stand in as loaded without a renderer: every letter is
// 10 wide, a blank 5, a line 12 high, and their glyph draws are recorded.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/id_registry.h"
#include "engine/data/layer_layout.h"
#include "engine/data/resource_manager.h"
#include "engine/ui/font.h"
#include "platform/resources.h"
#include "tests/data/temp_folder.h"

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

class StandInFonts : public ResourceManager {
 public:
  static constexpr int kDescriptionResource = 31999;

  StandInFonts() : ResourceManager(nullptr, nullptr) {
    std::string description = "H:12,0,0,5,1,0\nS:0x21";
    for (int code = 0x21; code < 0x7f; ++code) description += ",10";
    platform::RegisterResourceData("TXT", kDescriptionResource,
                                   reinterpret_cast<const uint8_t*>(description.data()),
                                   description.size());
  }
  Font* GetFont(const char* idName) const override {
    if (idName == nullptr || std::strncmp(idName, "FONT_", 5) != 0) return nullptr;
    int id = IdRegistry::Lookup(idName);
    std::unique_ptr<Font>& font = fonts_[id];
    if (font == nullptr) {
      font = std::make_unique<Font>();
      font->LoadFromResource(id, kDescriptionResource, nullptr);
      font->SetGlyphSink(&recorder);
    }
    return font.get();
  }
  Font* FontOf(const char* idName) const { return GetFont(idName); }

  mutable GlyphRecorder recorder;

 private:
  mutable std::map<int, std::unique_ptr<Font>> fonts_;
};

class LayoutFixture : public ::testing::Test {
 protected:
  LayoutFixture() {
    IdRegistry::Reset();
    RegisterEngineIds();
  }
  ~LayoutFixture() override {
    FreeGlobalLayout();
    IdRegistry::Reset();
  }

  // Writes the layout below Data/ and loads it through the cache.
  LayerLayout* Load(const std::string& name, const std::string& xml) {
    folder_.Write("Data/" + name, xml);
    return dynamic_cast<LayerLayout*>(manager_.GetLayout(("Data\\" + name).c_str()));
  }
  static int Id(const char* name) { return IdRegistry::Lookup(name); }

  TempFolder folder_;
  StandInFonts manager_;
};
