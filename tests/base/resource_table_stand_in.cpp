// Stand-in for the platform string table until the platform's own resource table is linked.
#include <cstring>
#include <map>
#include <string>

#include "platform/resources.h"

namespace platform {
namespace {
std::map<int, std::string>& Table() {
  static std::map<int, std::string> table;
  return table;
}
}  // namespace

const char* FindResourceString(int id) {
  auto it = Table().find(id);
  return it == Table().end() ? nullptr : it->second.c_str();
}

int LoadResourceString(int id, char* buffer, int size) {
  const char* text = FindResourceString(id);
  if (!text || !buffer || size <= 0) return 0;
  int count = static_cast<int>(std::strlen(text));
  if (count > size - 1) count = size - 1;
  std::memcpy(buffer, text, count);
  buffer[count] = '\0';
  return count;
}

void RegisterResourceString(int id, const char* text) { Table()[id] = text; }

}  // namespace platform
