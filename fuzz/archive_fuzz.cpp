// The packed archive: opening it (its directory) and reading every entry it lists.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/archive_format.h"
#include "engine/data/data_path.h"
#include "engine/data/resource_manager.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchFile file("archive.qwr");
  static const bool started = [] {
    SetDataRoot("/nonexistent/cl-fuzz/");
    return true;
  }();
  (void)started;
  if (!file.Write(data, size)) return 0;
  ResourceManager manager(nullptr, nullptr);
  if (!manager.OpenArchive(file.Path().c_str())) return 0;
  const ArchiveDirectory& directory = manager.GetArchiveDirectory();
  int read = 0;
  for (const auto& [key, entry] : directory) {
    if (++read > 64) break;
    const std::string path = std::string(GetDataRoot()) + key.substr(1);
    unsigned bytes = 0;
    std::unique_ptr<uint8_t[]> content(manager.ReadFile(path.c_str(), &bytes));
    if (content == nullptr) continue;
    // A stored name with "." or ".." in it reads the entry its path comes to.
    std::string relative;
    if (!MakeRelativeDataPath(path.c_str(), &relative)) __builtin_trap();
    const auto found = directory.find(ArchiveKey(relative));
    if (found == directory.end() || bytes != found->second.size || content[bytes] != 0) {
      __builtin_trap();
    }
  }
  return 0;
}
