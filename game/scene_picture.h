#pragma once
// The scene surface of a layer: paints a scene's pictures into one image (the scene picture the
// board draws), and measures and hit-tests them with the layer's image look-ups, so the layer
// that binds a location's board layout reaches every picture of its scene.
#include "engine/ui/layer.h"
#include "game/scene_object_list.h"

class Image;

class ScenePicture : public SceneSurface {
 public:
  // Neither is owned; picture may be null until the layer has made it.
  ScenePicture(Layer* layer, Image* picture) : layer_(layer), picture_(picture) {}
  void SetPicture(Image* picture) { picture_ = picture; }

  void DrawOntoScene(int x, int y, int imageId) override;
  // Cell kind of BONUS_COINS_SMALL, 45 by 45.
  void DrawCoinOntoScene(int x, int y, int kind) override;
  bool GetSceneImageSize(int imageId, int* width, int* height) const override;
  bool HitTestSceneImage(int imageId, int x, int y, int alphaThreshold, int radius) const override;

 private:
  Layer* layer_;
  Image* picture_;
};
