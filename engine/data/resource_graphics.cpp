// The resource manager's calls into the renderer: decoding images and their alpha side files,
// and bitmap fonts.
#include <memory>

#include "engine/data/id_registry.h"
#include "engine/data/resource_manager.h"
#include "graphics/renderer.h"

void ResourceManager::LoadImageNow(const char* fullPath, int id, bool loadAlpha, int colourKey) {
  if (renderer_ == nullptr) return;
  unsigned size = 0;
  std::unique_ptr<uint8_t[]> data(ReadFile(fullPath, &size));
  if (data == nullptr) return;
  // Kind 0 lets the decoder try every format; the alpha side file waits for the image type.
  renderer_->LoadImageFromMemory(id, data.get(), size, 0, colourKey);
}

void ResourceManager::UnloadImage(int id) {
  if (renderer_ != nullptr) renderer_->UnloadImage(id);
}

bool ResourceManager::LoadFont(const char* imagePath, const char* descriptionPath, bool loadAlpha,
                               int colourKey, const char* idName) {
  int id = IdRegistry::Lookup(idName);
  if (id == -1 || renderer_ == nullptr) return false;
  if (renderer_->FindFont(id) != nullptr) return true;
  LoadImage(imagePath, idName, loadAlpha, colourKey, false);
  return renderer_->LoadFontFromFile(descriptionPath, id);
}

Font* ResourceManager::GetFont(const char* idName) const {
  if (idName == nullptr || idName[0] == '\0' || renderer_ == nullptr) return nullptr;
  return renderer_->FindFont(IdRegistry::Lookup(idName));
}
