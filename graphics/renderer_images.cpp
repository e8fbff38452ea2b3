// The image and font registries, the loose images and the draw entry.
#include <algorithm>

#include "engine/base/transform2d.h"
#include "graphics/display_state.h"
#include "graphics/image.h"
#include "graphics/renderer.h"

// Looked up with find, not operator[], so a miss leaves no null entry behind for
// ReleaseImageSurfaces to dereference.
Image* Renderer::FindImage(int id) {
  auto it = images_.find(id);
  return it == images_.end() ? nullptr : it->second;
}

// An id that is already registered wins: the existing image comes back, and the new data, kind and
// colour key are ignored. UnloadImage must run first to replace a picture.
Image* Renderer::LoadImageFromMemory(int id, const void* data, unsigned size, int kind,
                                     int colorKey) {
  if (!data || size == 0) return nullptr;
  if (Image* existing = FindImage(id)) return existing;
  auto* image = new Image;
  // A failed decode leaves the id unregistered, so a later call with the same id tries again.
  if (!image->LoadFromMemory(data, size, kind)) {
    delete image;
    return nullptr;
  }
  // -1 means no colour key, so 0xFFFFFFFF cannot be passed as a key.
  if (colorKey != -1) image->SetColorKey(static_cast<uint32_t>(colorKey));
  images_[id] = image;
  return image;
}

void Renderer::LoadImageFromResource(int id, int colorKey) {
  if (FindImage(id)) return;
  auto* image = new Image;
  // Registered even when it does not decode: an image without pixels draws nothing.
  image->LoadFromResource(id, nullptr);
  if (colorKey != -1) image->SetColorKey(static_cast<uint32_t>(colorKey));
  images_[id] = image;
}

// Pointers handed out earlier for this id dangle afterwards. The entry goes before the delete, so
// the registry never holds a destroyed image.
void Renderer::UnloadImage(int id) {
  auto it = images_.find(id);
  if (it == images_.end()) return;
  Image* image = it->second;
  images_.erase(it);
  delete image;
}

// A loose image has no id; the list is what lets ReleaseImageSurfaces and UnloadAllImages reach
// it.
Image* Renderer::CreateImage(int width, int height, int colorKey) {
  auto* image = new Image;
  image->Create32(width, height, this);
  if (colorKey != -1) image->SetColorKey(static_cast<uint32_t>(colorKey));
  looseImages_.push_back(image);
  return image;
}

void Renderer::RemoveLooseImage(Image* image) {
  auto it = std::find(looseImages_.begin(), looseImages_.end(), image);
  if (it != looseImages_.end()) looseImages_.erase(it);
}

void Renderer::UnloadAllImages() {
  std::map<int, Image*> registered;
  // Swapped out first, so lookups made while the images are being destroyed find an empty
  // registry.
  registered.swap(images_);
  for (auto& entry : registered) delete entry.second;
  // A loose image leaves the list itself when deleted; each is deleted exactly once.
  while (!looseImages_.empty()) {
    Image* image = looseImages_.back();
    looseImages_.pop_back();
    // The image is already off the list, and without an owner it has no renderer to report its
    // deletion to.
    image->SetOwner(nullptr);
    delete image;
  }
}

// Drops only what was derived for drawing; the images stay registered. It relies on use3D still
// describing the path that built those surfaces, which is why InitDisplay calls Release before
// CreateDisplay chooses the path again.
void Renderer::ReleaseImageSurfaces() {
  const bool hardware = GetDisplayState().use3D;
  auto release = [hardware](Image* image) {
    if (hardware) {
      image->ReleaseTextures();
    } else {
      image->ReleaseSoftwareCache();
    }
  };
  for (auto& entry : images_) release(entry.second);
  for (Image* image : looseImages_) release(image);
}

void Renderer::GetImageInfo(int id, ImageInfo* out) {
  if (Image* image = FindImage(id); image && out) image->GetInfo(out);
}

void Renderer::PrepareImageFrames(int id, int columns, int rows) {
  if (Image* image = FindImage(id)) image->PrepareFrames(columns, rows);
}

bool Renderer::DrawImage(int x, int y, Image* image, const Rect* src, const Transform2D* matrix,
                         int alpha, const Rect* clip, Rect* outDrawn) {
  const Rect nothing{x, y, x, y};
  // Set before the first early return, so a refused draw reports an empty rectangle at (x, y).
  if (outDrawn) *outDrawn = nothing;
  if (alpha <= 0 || !image) return false;
  alpha = std::min(alpha, 255);
  // 8-bit pixels are masks for composing, not colours: drawn they would show nothing sensible.
  if (image->GetBitsPerPixel() == 8) return false;
  // Only pixels inside the image are read; what is kept stays where it would have been drawn.
  Rect source;
  Transform2D m;
  if (!image->ClampSource(src, matrix, &source, &m)) return false;
  m.Translate(static_cast<float>(x), static_cast<float>(y));
  Rect drawn;
  // With an identity m before the translation, a 64 by 32 source at (100, 50) gives (100, 50, 164,
  // 82); a clip ending at x = 120 cuts that to (100, 50, 120, 82).
  m.TransformRect(&drawn, Rect{0, 0, source.right - source.left, source.bottom - source.top});
  if (IsRectEmpty(drawn)) return false;
  if (clip && !IntersectRect(&drawn, drawn, *clip)) return false;
  if (outDrawn) *outDrawn = drawn;
  DisplayState& ds = GetDisplayState();
  const bool blend = image->HasColorKey() || image->GetBitsPerPixel() == 32 || alpha < 255;
  const bool device = ds.use3D && ds.device;
  // Switched on for this draw only and off again below, because opaque draws expect the false that
  // BeginFrame set.
  if (device && blend) ds.blendEnabled = true;
  const bool ok = image->Draw(&source, &m, alpha, clip);
  if (device && blend) ds.blendEnabled = false;
  return ok;
}

bool Renderer::DrawImageById(int x, int y, int id, const Rect* src, const Transform2D* matrix,
                             int alpha, const Rect* clip, Rect* outDrawn) {
  // An id that is not registered draws nothing.
  return DrawImage(x, y, FindImage(id), src, matrix, alpha, clip, outDrawn);
}

bool Renderer::DrawImageObject(int x, int y, Image* image, const Rect* src,
                               const Transform2D* matrix, int alpha, const Rect* clip,
                               Rect* outDrawn) {
  return DrawImage(x, y, image, src, matrix, alpha, clip, outDrawn);
}

bool Renderer::LoadFontFromFile(const char* metricsPath, int id) {
  // True means the id is taken; the path is not compared with the one loaded earlier.
  if (FindFont(id)) return true;
  if (!hooks_.loadFontFile) return false;
  // Not checked: a font whose metrics could not be read is registered all the same.
  fonts_[id] = hooks_.loadFontFile(id, metricsPath);
  return true;
}

Font* Renderer::FindFont(int id) {
  auto it = fonts_.find(id);
  return it == fonts_.end() ? nullptr : it->second;
}

Font* Renderer::LoadFontFromResource(int id, int textResourceId, void* module) {
  if (Font* existing = FindFont(id)) return existing;
  if (!hooks_.loadFontResource) return nullptr;
  // The glyph image is registered under the font's own id, before the font maker runs.
  LoadImageFromResource(id, -1);
  Font* font = hooks_.loadFontResource(id, textResourceId, module);
  fonts_[id] = font;
  return font;
}

void Renderer::UnloadAllFonts() {
  std::map<int, Font*> fonts;
  // Emptied before the fonts are freed, so FindFont cannot return one that is going away.
  fonts.swap(fonts_);
  if (!hooks_.freeFont) return;
  for (auto& entry : fonts) hooks_.freeFont(entry.second);
}
