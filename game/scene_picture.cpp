/*
 * Forwards a scene's drawing, measuring and hit-test requests to one layer, with the picture as
 * the drawing target. While the picture is null both drawing methods do nothing, but sizes and hit
 * tests still go to the layer.
 */
#include "game/scene_picture.h"

#include "engine/base/rect.h"
#include "graphics/image.h"

void ScenePicture::DrawOntoScene(int x, int y, int imageId) {
  if (picture_ != nullptr) layer_->DrawImageOntoImage(picture_, x, y, imageId, nullptr, 255);
}

void ScenePicture::DrawCoinOntoScene(int x, int y, int kind) {
  if (picture_ == nullptr || kind < 0 || kind >= SceneObjectList::kCoinKinds) return;
  const int size = SceneObjectList::kCoinSize;
  // The cells lie side by side in one row: kind 2 covers x from 90 to 135.
  const Rect cell{size * kind, 0, size * kind + size, size};
  layer_->DrawImageOntoImage(picture_, x, y, SceneObjectList::kBonusCoinsSmallId, &cell, 255);
}

bool ScenePicture::GetSceneImageSize(int imageId, int* width, int* height) const {
  ImageInfo info;
  layer_->GetImageSize(imageId, &info);
  *width = info.width;
  *height = info.height;
  return info.width > 0 && info.height > 0;
}

bool ScenePicture::HitTestSceneImage(int imageId, int x, int y, int alphaThreshold,
                                     int radius) const {
  return layer_->HitTestImage(imageId, x, y, alphaThreshold, radius);
}
