/*
 * Finds data by path and keeps what was loaded from it: parsed layouts and image ids under a data
 * key, and records of images whose loading is put off. ReadFile looks in the open archive first
 * and then among loose files, so OpenArchive must run before any read that depends on the archive.
 * Layouts raise and lower a use count on their delayed images, and the last release unloads the
 * picture. Managers are chained through g_current, so a newer one stands in for the older until it
 * is destroyed.
 */
#include "engine/data/resource_manager.h"

#include <cstring>
#include <vector>

#include "engine/data/data_path.h"
#include "engine/data/id_registry.h"
#include "engine/data/layer_layout.h"
#include "engine/data/xml_document.h"
#include "platform/files.h"
#include "sound/sound_manager.h"

namespace {

ResourceManager* g_current = nullptr;

// The cache key of a data path: its place below the program folder, without regard to case or
// to the separators used. Empty for a path outside the program folder.
std::string DataKey(const char* fullPath) {
  std::string key;
  MakeDataKey(fullPath, &key);
  return key;
}

}  // namespace

// Keeps the manager that was current before, so destroying managers in reverse order of creation
// brings each earlier one back.
ResourceManager::ResourceManager(Renderer* renderer, SoundManager* soundManager)
    : renderer_(renderer), soundManager_(soundManager), previous_(g_current) {
  g_current = this;
  if (soundManager_ != nullptr) {
    // Sound files are data files like any other: the archive first, then loose files.
    soundManager_->SetFileReader(
        [this](const char* path, unsigned* size) { return ReadFile(path, size); });
  }
}

ResourceManager::~ResourceManager() {
  layouts_.clear();
  directory_.clear();
  imageRecords_.clear();
  imagePaths_.clear();
  FreeGlobalLayout();
  // The reader set in the constructor captures this, so it must be detached before the object
  // goes.
  if (soundManager_ != nullptr) soundManager_->SetFileReader(nullptr);
  if (g_current == this) g_current = previous_;
}

ResourceManager* ResourceManager::Current() {
  return g_current;
}

XmlDocument* ResourceManager::GetLayout(const char* fileName) {
  if (fileName == nullptr || fileName[0] == '\0') return nullptr;
  std::string fullPath = std::string(GetDataRoot()) + fileName;
  std::string key = DataKey(fullPath.c_str());
  if (key.empty()) return nullptr;
  auto found = layouts_.find(key);
  if (found != layouts_.end()) return found->second.get();
  unsigned size = 0;
  std::unique_ptr<uint8_t[]> data(ReadFile(fullPath.c_str(), &size));
  if (data == nullptr) return nullptr;
  LayoutSourceScope source(key);
  XmlDocument* document = LoadXmlDocument(reinterpret_cast<const char*>(data.get()), size);
  if (document == nullptr) return nullptr;
  // The cache owns the document and callers only borrow it. A failed read or parse leaves no
  // entry, so the next call tries again.
  layouts_[key].reset(document);
  return document;
}

// The returned id can differ from the one idName stands for: a path already loaded at once keeps
// its first id, whatever name is passed later. Callers must use the result, as LoadFont does when
// it compares the two.
int ResourceManager::LoadImage(const char* fullPath, const char* idName, bool loadAlpha,
                               int colourKey, bool delayLoad) {
  std::string key = DataKey(fullPath);
  if (!key.empty()) {
    auto known = imagePaths_.find(key);
    if (known != imagePaths_.end()) return known->second;
  }
  int id = IdRegistry::Lookup(idName);
  if (id == -1) id = IdRegistry::NextAutomaticId();
  if (!delayLoad) {
    LoadImageNow(fullPath, id, loadAlpha, colourKey);
    if (!key.empty()) imagePaths_[key] = id;
    return id;
  }
  // The first record for an id wins; a later call with the same id does not replace its path or
  // options. The path is not entered in imagePaths_ here.
  imageRecords_.try_emplace(id,
                            ImageRecord{fullPath != nullptr ? fullPath : "", loadAlpha, colourKey});
  return id;
}

// Works only for images registered with delayLoad; an id without a record is ignored.
void ResourceManager::ReloadImage(int id) {
  auto found = imageRecords_.find(id);
  if (found == imageRecords_.end()) return;
  const ImageRecord& record = found->second;
  LoadImageNow(record.path.c_str(), id, record.loadAlpha, record.colourKey);
}

const ImageRecord* ResourceManager::FindImageRecord(int id) const {
  auto found = imageRecords_.find(id);
  return found == imageRecords_.end() ? nullptr : &found->second;
}

void ResourceManager::LoadDelayedImages(const LayerLayout* layout) {
  if (layout == nullptr) return;
  for (const auto& [id, mode] : layout->GetDelayLoadTable()) {
    // Every entry is counted, even one not loaded here, because ReleaseDelayedImages lowers the
    // count for every entry too.
    ++delayedUsers_[id];
    if (mode == LayerLayout::kDelayAuto) ReloadImage(id);
  }
}

// Must be paired with LoadDelayedImages for the same layout. If two layouts use image 7, its count
// is 2: the first release lowers it to 1 and keeps the picture, the second reaches 0, drops the
// entry and unloads it.
void ResourceManager::ReleaseDelayedImages(const LayerLayout* layout) {
  if (layout == nullptr) return;
  for (const auto& entry : layout->GetDelayLoadTable()) {
    int id = entry.first;
    auto users = delayedUsers_.find(id);
    if (users != delayedUsers_.end() && --users->second > 0) continue;  // still shown elsewhere
    if (users != delayedUsers_.end()) delayedUsers_.erase(users);
    UnloadImage(id);
  }
}

int ResourceManager::DelayedImageUsers(int id) const {
  auto found = delayedUsers_.find(id);
  return found == delayedUsers_.end() ? 0 : found->second;
}

bool ResourceManager::LoadSound(const char* path, bool loop, const char* idName) {
  int id = IdRegistry::Lookup(idName);
  if (id == -1 || soundManager_ == nullptr) return false;
  return soundManager_->LoadSample(id, path, loop);
}

bool ResourceManager::LoadMusic(const char* path, bool loop, const char* idName) {
  int id = IdRegistry::Lookup(idName);
  std::string relative;
  // The path must lie within the data folders, since the sound manager is given a native path
  // rebuilt from the relative one.
  if (id == -1 || soundManager_ == nullptr || !MakeRelativeDataPath(path, &relative)) {
    return false;
  }
  return soundManager_->LoadMusic(id, NativeDataPath(relative).c_str(), loop);
}

// The old archive is dropped first, so after a failure no archive is open and ReadFile uses loose
// files alone.
bool ResourceManager::OpenArchive(const char* path) {
  directory_.clear();
  archive_.reset();
  if (path == nullptr) return false;
  std::unique_ptr<FILE, FileCloser> file(platform::OpenFile(platform::ToNativePath(path), "rb"));
  if (file == nullptr) return false;
  uint8_t header[4];
  if (std::fread(header, 1, 4, file.get()) != 4) return false;
  // The offset is stored low byte first: bytes 10 27 00 00 in hex give 0x2710, or 10000.
  uint32_t directoryOffset =
      static_cast<uint32_t>(header[0]) | static_cast<uint32_t>(header[1]) << 8 |
      static_cast<uint32_t>(header[2]) << 16 | static_cast<uint32_t>(header[3]) << 24;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  long fileSize = std::ftell(file.get());
  // The directory must start after the offset word and within the file; one that would fill
  // more memory than any real directory is taken for a damaged archive.
  constexpr uint64_t kMaxDirectoryBytes = 64u << 20;
  // The first test also catches ftell failing with -1, before the size is cast to unsigned. An
  // offset equal to the file size passes and gives an empty directory.
  if (fileSize < 4 || directoryOffset < 4 ||
      static_cast<uint64_t>(directoryOffset) > static_cast<uint64_t>(fileSize) ||
      static_cast<uint64_t>(fileSize) - directoryOffset > kMaxDirectoryBytes) {
    return false;
  }
  if (std::fseek(file.get(), static_cast<long>(directoryOffset), SEEK_SET) != 0) return false;
  std::vector<uint8_t> directory;
  uint8_t chunk[2000];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    directory.insert(directory.end(), chunk, chunk + n);
  }
  if (std::ferror(file.get()) != 0) return false;
  ParseArchiveDirectory(directory.data(), directory.size(), directoryOffset, &directory_);
  // The file stays open because ReadFile fetches entries from it on demand.
  archive_ = std::move(file);
  return true;
}

// Two zero bytes follow the data, so text can be read up to a terminator of one or two bytes. They
// are not part of the reported size.
static uint8_t* NewTerminatedBuffer(size_t size) {
  auto* buffer = new uint8_t[size + 2];
  buffer[size] = 0;
  buffer[size + 1] = 0;
  return buffer;
}

// Returns a buffer the caller must free with delete[], or null with the size set to 0. An empty
// file is not a failure: it gives a non-null buffer and size 0.
uint8_t* ResourceManager::ReadFile(const char* fullPath, unsigned* size) const {
  if (size != nullptr) *size = 0;
  std::string relative;
  if (!MakeRelativeDataPath(fullPath, &relative) || relative.empty()) return nullptr;

  if (archive_ != nullptr) {
    auto found = directory_.find(ArchiveKey(relative));
    if (found != directory_.end()) {
      const ArchiveEntry& entry = found->second;
      uint8_t* buffer = NewTerminatedBuffer(entry.size);
      // No fall-back to a loose file: a damaged archive entry is a missing file.
      if (!platform::ReadFileAt(archive_.get(), entry.offset, buffer, entry.size)) {
        delete[] buffer;
        return nullptr;
      }
      // Text entries of some paths are stored scrambled in the archive and are turned back in
      // place; loose files are returned as they are.
      if (IsScrambledTextPath(relative.c_str())) ScrambleArchiveBytes(buffer, entry.size);
      if (size != nullptr) *size = entry.size;
      return buffer;
    }
  }

  std::vector<uint8_t> data;
  if (!platform::ReadWholeFile(NativeDataPath(relative), &data)) return nullptr;
  if (data.size() > 0xFFFFFFF0u) return nullptr;  // the size must fit the result
  uint8_t* buffer = NewTerminatedBuffer(data.size());
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  if (size != nullptr) *size = static_cast<unsigned>(data.size());
  return buffer;
}
