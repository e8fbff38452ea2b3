#pragma once
// A program folder with layout files written by the test, a resource manager reading it, and a
// fresh id registry. Fonts named "FONT_*" stand in as loaded without a renderer.
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/id_registry.h"
#include "engine/data/layer_layout.h"
#include "engine/data/resource_manager.h"
#include "tests/data/temp_folder.h"

// Fonts named "FONT_*" resolve to one pointer per id. By default the pointers only stand for
// fonts (reading a layout never draws with one); a test that draws sets makeFont.
class StandInFonts : public ResourceManager {
 public:
  StandInFonts() : ResourceManager(nullptr, nullptr) {}
  Font* GetFont(const char* idName) const override {
    if (idName == nullptr || std::strncmp(idName, "FONT_", 5) != 0) return nullptr;
    int id = IdRegistry::Lookup(idName);
    Font*& font = fonts_[id];
    if (font == nullptr) {
      if (makeFont) {
        font = makeFont(id);
      } else {
        tokens_.push_back(std::make_unique<char>());
        font = reinterpret_cast<Font*>(tokens_.back().get());
      }
    }
    return font;
  }
  Font* FontOf(const char* idName) const { return GetFont(idName); }

  std::function<Font*(int id)> makeFont;

 private:
  mutable std::map<int, Font*> fonts_;
  mutable std::vector<std::unique_ptr<char>> tokens_;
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
