#pragma once
// A resource manager whose data files are held in memory: the fuzz targets hand their input to
// the readers as files without writing any.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "engine/data/archive_format.h"
#include "engine/data/data_path.h"
#include "engine/data/resource_manager.h"

namespace fuzz {

class MemoryFolder : public ResourceManager {
 public:
  MemoryFolder() : ResourceManager(nullptr, nullptr) {
    static const bool rooted = [] {
      SetDataRoot("/nonexistent/cl-fuzz/");
      return true;
    }();
    (void)rooted;
  }

  // relative: below the data root, such as "Data\Main.xml".
  void Add(const std::string& relative, std::string_view bytes) {
    files_[ArchiveKey(relative)] = std::string(bytes);
  }
  static std::string FullPath(const std::string& relative) { return GetDataRoot() + relative; }

  uint8_t* ReadFile(const char* fullPath, unsigned* size) const override {
    if (size != nullptr) *size = 0;
    std::string relative;
    if (!MakeRelativeDataPath(fullPath, &relative)) return nullptr;
    const auto found = files_.find(ArchiveKey(relative));
    if (found == files_.end()) return nullptr;
    const std::string& bytes = found->second;
    // As every reader hands them out: the bytes and two zero bytes after them.
    auto* buffer = new uint8_t[bytes.size() + 2];
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = buffer[bytes.size() + 1] = 0;
    if (size != nullptr) *size = static_cast<unsigned>(bytes.size());
    return buffer;
  }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace fuzz
