// The resource manager's calls into the renderer: decoding images and their alpha side files,
// and bitmap fonts.
#include <memory>
#include <string>

#include "engine/data/id_registry.h"
#include "engine/data/resource_manager.h"
#include "graphics/image.h"
#include "graphics/renderer.h"

// The alpha side file of an image: "_" and its base name with ".png", in the same folder.
static std::string AlphaSidePath(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart) dot = path.size();
  return path.substr(0, nameStart) + "_" + path.substr(nameStart, dot - nameStart) + ".png";
}

void ResourceManager::LoadImageNow(const char* fullPath, int id, bool loadAlpha, int colourKey) {
  if (renderer_ == nullptr || fullPath == nullptr) return;
  unsigned size = 0;
  std::unique_ptr<uint8_t[]> data(ReadFile(fullPath, &size));
  if (data == nullptr) return;
  Image* image = renderer_->LoadImageFromMemory(id, data.get(), size,
                                                ImageKindFromExtension(fullPath), colourKey);
  data.reset();
  if (!loadAlpha || image == nullptr) return;
  std::string sidePath = AlphaSidePath(fullPath);
  std::unique_ptr<uint8_t[]> side(ReadFile(sidePath.c_str(), &size));
  if (side == nullptr) return;  // no side file: the image stays as it is
  Image alpha;
  if (alpha.LoadFromMemory(side.get(), size, ImageKindFromExtension(sidePath.c_str()))) {
    image->MergeAlpha(&alpha);
  }
}

void ResourceManager::UnloadImage(int id) {
  if (renderer_ != nullptr) renderer_->UnloadImage(id);
}

bool ResourceManager::LoadFont(const char* imagePath, const char* descriptionPath, bool loadAlpha,
                               int colourKey, const char* idName) {
  int id = IdRegistry::Lookup(idName);
  if (id == -1 || renderer_ == nullptr) return false;
  if (renderer_->FindFont(id) != nullptr) return true;
  // A font draws its glyphs from the picture under its own id. Images are shared by path, so a
  // second font on a picture already loaded under another id needs its own copy.
  if (LoadImage(imagePath, idName, loadAlpha, colourKey, false) != id) {
    LoadImageNow(imagePath, id, loadAlpha, colourKey);
  }
  return renderer_->LoadFontFromFile(descriptionPath, id);
}

Font* ResourceManager::GetFont(const char* idName) const {
  if (idName == nullptr || idName[0] == '\0' || renderer_ == nullptr) return nullptr;
  return renderer_->FindFont(IdRegistry::Lookup(idName));
}
