#include "engine/data/resource_manager.h"

#include <cstring>
#include <vector>

#include "engine/data/data_path.h"
#include "platform/files.h"

ResourceManager::ResourceManager(Renderer* renderer, SoundManager* soundManager)
    : renderer_(renderer), soundManager_(soundManager) {}

ResourceManager::~ResourceManager() = default;

bool ResourceManager::OpenArchive(const char* path) {
  directory_.clear();
  archive_.reset();
  if (path == nullptr) return false;
  std::unique_ptr<FILE, FileCloser> file(platform::OpenFile(platform::ToNativePath(path), "rb"));
  if (file == nullptr) return false;
  uint8_t header[4];
  if (std::fread(header, 1, 4, file.get()) != 4) return false;
  uint32_t directoryOffset = static_cast<uint32_t>(header[0]) |
                             static_cast<uint32_t>(header[1]) << 8 |
                             static_cast<uint32_t>(header[2]) << 16 |
                             static_cast<uint32_t>(header[3]) << 24;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  long fileSize = std::ftell(file.get());
  // The directory must start after the offset word and within the file.
  if (fileSize < 4 || directoryOffset < 4 ||
      static_cast<uint64_t>(directoryOffset) > static_cast<uint64_t>(fileSize)) {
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
  archive_ = std::move(file);
  return true;
}

static uint8_t* NewTerminatedBuffer(size_t size) {
  auto* buffer = new uint8_t[size + 2];
  buffer[size] = 0;
  buffer[size + 1] = 0;
  return buffer;
}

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
      if (std::fseek(archive_.get(), static_cast<long>(entry.offset), SEEK_SET) != 0 ||
          std::fread(buffer, 1, entry.size, archive_.get()) != entry.size) {
        delete[] buffer;
        return nullptr;
      }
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
