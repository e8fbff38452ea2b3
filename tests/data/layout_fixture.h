#pragma once
// A program folder with layout files written by the test, a resource manager reading it, and a
// fresh id registry. Fonts named "FONT_*" stand in as loaded, so Text records can be made
// without a renderer.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/id_registry.h"
#include "engine/data/layer_layout.h"
#include "engine/data/resource_manager.h"
#include "tests/data/temp_folder.h"

class StandInFonts : public ResourceManager {
 public:
  StandInFonts() : ResourceManager(nullptr, nullptr) {}
  Font* GetFont(const char* idName) const override {
    if (idName == nullptr || std::strncmp(idName, "FONT_", 5) != 0) return nullptr;
    return FakeFont(IdRegistry::Lookup(idName));
  }
  // Never dereferenced: only compared.
  static Font* FakeFont(int id) {
    return reinterpret_cast<Font*>(static_cast<uintptr_t>(0x10000 + id) * 16);
  }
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
