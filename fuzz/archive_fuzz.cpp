// The packed archive: opening it (its directory) and reading every entry it lists.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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
  int read = 0;
  for (const auto& [key, entry] : manager.GetArchiveDirectory()) {
    if (++read > 64) break;
    const std::string path = std::string(GetDataRoot()) + key.substr(1);
    unsigned bytes = 0;
    std::unique_ptr<uint8_t[]> content(manager.ReadFile(path.c_str(), &bytes));
    if (content != nullptr && (bytes != entry.size || content[bytes] != 0)) __builtin_trap();
  }
  return 0;
}
