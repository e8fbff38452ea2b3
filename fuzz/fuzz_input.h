#pragma once
// Helpers of the fuzz targets: splitting one input into several files, and a scratch file for
// the readers that open a path.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The input cut at each zero byte: the texts never hold one, so it separates the files of a
// folder (the first is the main file, the rest its neighbours).
inline std::vector<std::string_view> SplitAtZeros(const uint8_t* data, size_t size,
                                                  size_t maxParts) {
  std::vector<std::string_view> parts;
  const char* text = reinterpret_cast<const char*>(data);
  size_t start = 0;
  for (size_t i = 0; i <= size && parts.size() < maxParts; ++i) {
    if (i == size || data[i] == 0) {
      parts.emplace_back(text + start, i - start);
      start = i + 1;
    }
  }
  return parts;
}

// A file of this process's own, rewritten for every input: in memory (/dev/shm) where there is
// such a folder, as a write there costs no disk (the settings writer syncs each file).
class ScratchFile {
 public:
  explicit ScratchFile(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = access("/dev/shm", W_OK) == 0      ? "/dev/shm"
                         : tmp != nullptr && tmp[0] != '\0' ? tmp
                                                            : "/tmp";
    path_ = folder + "/cl-fuzz-" + std::to_string(getpid()) + "-" + name;
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  bool Write(const uint8_t* data, size_t size) const {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace fuzz
