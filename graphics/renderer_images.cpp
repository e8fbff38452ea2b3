// The image and font registries and the draw entry. The image type arrives separately; until it
// does the registries stay empty and draws draw nothing.
#include "graphics/renderer.h"

Image* Renderer::FindImage(int id) {
  auto it = images_.find(id);
  return it == images_.end() ? nullptr : it->second;
}

Image* Renderer::LoadImageFromMemory(int id, const void* data, unsigned size, int kind,
                                     int colorKey) {
  if (!data || size == 0) return nullptr;
  return FindImage(id);
}

void Renderer::LoadImageFromResource(int id, int colorKey) {}
void Renderer::UnloadImage(int id) {}
Image* Renderer::CreateImage(int width, int height, int colorKey) {
  return nullptr;
}

void Renderer::RemoveLooseImage(Image* image) {
  for (auto it = looseImages_.begin(); it != looseImages_.end(); ++it) {
    if (*it == image) {
      looseImages_.erase(it);
      return;
    }
  }
}

void Renderer::UnloadAllImages() {}
void Renderer::ReleaseImageSurfaces() {}
void Renderer::GetImageInfo(int id, ImageInfo* out) {}
void Renderer::PrepareImageFrames(int id, int columns, int rows) {}

bool Renderer::DrawImage(int x, int y, Image* image, const Rect* src, const Transform2D* matrix,
                         int alpha, const Rect* clip, Rect* outDrawn) {
  if (outDrawn) *outDrawn = Rect{x, y, x, y};
  return false;
}

bool Renderer::DrawImageById(int x, int y, int id, const Rect* src, const Transform2D* matrix,
                             int alpha, const Rect* clip, Rect* outDrawn) {
  Image* image = FindImage(id);
  if (!image) {
    // An id that is not registered draws nothing.
    if (outDrawn) *outDrawn = Rect{x, y, x, y};
    return false;
  }
  return DrawImage(x, y, image, src, matrix, alpha, clip, outDrawn);
}

bool Renderer::DrawImageObject(int x, int y, Image* image, const Rect* src,
                               const Transform2D* matrix, int alpha, const Rect* clip,
                               Rect* outDrawn) {
  return DrawImage(x, y, image, src, matrix, alpha, clip, outDrawn);
}

bool Renderer::LoadFontFromFile(const char* metricsPath, int id) {
  return true;
}

Font* Renderer::FindFont(int id) {
  auto it = fonts_.find(id);
  return it == fonts_.end() ? nullptr : it->second;
}

Font* Renderer::LoadFontFromResource(int id, int textResourceId, void* module) {
  return FindFont(id);
}

void Renderer::UnloadAllFonts() {}
