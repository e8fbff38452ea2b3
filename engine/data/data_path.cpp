#include "engine/data/data_path.h"

#include <cstring>
#include <vector>

#include "platform/files.h"

namespace {

std::string& DataRoot() {
  static std::string root;
  return root;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

void SetDataRoot(const char* folder) {
  std::string root = folder != nullptr ? folder : "";
  if (!root.empty() && !IsSeparator(root.back())) root += '\\';
  DataRoot() = root;
}

const char* GetDataRoot() {
  return DataRoot().c_str();
}

bool MakeRelativeDataPath(const char* fullPath, std::string* relative) {
  relative->clear();
  if (fullPath == nullptr) return false;
  const std::string& root = DataRoot();
  size_t rootLength = root.size();
  if (std::strlen(fullPath) < rootLength) return false;
  // Most paths spell the root exactly as it was set; only the others are compared by byte.
  for (size_t i = std::memcmp(fullPath, root.data(), rootLength) == 0 ? rootLength : 0;
       i < rootLength; ++i) {
    char a = fullPath[i];
    char b = root[i];
    if (a != b && !(IsSeparator(a) && IsSeparator(b))) return false;
  }
  // The parts are joined straight into the result; ".." drops the last one again (a part
  // holds no separator, so it starts after the last one in the result).
  const char* p = fullPath + rootLength;
  relative->reserve(std::strlen(p));
  while (*p != '\0') {
    while (IsSeparator(*p)) ++p;
    const char* start = p;
    while (*p != '\0' && !IsSeparator(*p)) ++p;
    size_t length = static_cast<size_t>(p - start);
    if (length == 0 || (length == 1 && start[0] == '.')) continue;
    if (length == 2 && start[0] == '.' && start[1] == '.') {
      if (relative->empty()) return false;  // above the program folder
      size_t last = relative->rfind('\\');
      relative->resize(last == std::string::npos ? 0 : last);
      continue;
    }
    // A drive or stream name ("C:") has no meaning below the program folder.
    if (std::memchr(start, ':', length) != nullptr) {
      relative->clear();
      return false;
    }
    if (!relative->empty()) *relative += '\\';
    relative->append(start, length);
  }
  return true;
}

std::string NativeDataPath(const std::string& relative) {
  return platform::ToNativePath(DataRoot() + relative);
}
