#pragma once
// Resources of the executable made from the build's own art (the splash screen's images): a
// generated source of this library defines BuildTimeResources.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct BuildResource {
  const char* type;
  int id;
  const uint8_t* data;
  size_t size;
};

std::vector<BuildResource> BuildTimeResources();

}  // namespace platform
