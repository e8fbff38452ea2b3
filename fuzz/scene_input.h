#pragma once
// The scene documents of the fuzz targets: text read as the game reads Data\Scenes\*_Scene.xml,
// and a surface that stands in for the board's picture, with sizes and alpha made up from the
// image ids so that every object has a rectangle of its own.
#include <memory>
#include <string_view>

#include "engine/base/rect.h"
#include "engine/data/id_registry.h"
#include "engine/data/xml_document.h"
#include "game/game_hooks.h"
#include "game/game_ids.h"
#include "game/scene_object_list.h"

namespace fuzz {

// A fresh id registry (an input's own names are not kept for the next input), then the text
// through the game's document factory; null when it is no scene.
inline std::unique_ptr<SceneObjectList> ParseScene(std::string_view text) {
  SetGameIdRegistrar(&RegisterGameIds);
  IdRegistry::Reset();
  RegisterEngineIds();
  SetXmlDocumentFactory(&GameHooks::CreateXmlDocument);
  XmlDocument* document = LoadXmlDocument(text.data(), text.size());
  SetXmlDocumentFactory(nullptr);
  auto* scene = dynamic_cast<SceneObjectList*>(document);
  if (scene == nullptr) delete document;
  return std::unique_ptr<SceneObjectList>(scene);
}

class FakeSceneSurface : public SceneSurface {
 public:
  void DrawOntoScene(int, int, int) override {}
  void DrawCoinOntoScene(int, int, int) override {}
  bool GetSceneImageSize(int imageId, int* width, int* height) const override {
    if (imageId % 7 == 0) return false;  // an image the archive lacks
    *width = 10 + imageId % 90;
    *height = 10 + imageId % 50;
    return true;
  }
  bool HitTestSceneImage(int imageId, int x, int y, int, int) const override {
    return x >= 0 && y >= 0 && (x + y + imageId) % 3 != 0;
  }
};

// Every point of a coarse grid over the scene's area, clicked as the board does: a hit object
// or coin is found (made inactive).
inline void ClickAround(SceneObjectList& scene, const SceneSurface& surface) {
  for (int y = -10; y < 620; y += 29) {
    for (int x = -10; x < 820; x += 31) {
      if (SceneObject* hit = scene.HitTest(x, y, surface)) hit->active = false;
    }
  }
}

}  // namespace fuzz
