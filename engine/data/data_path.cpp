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
  for (size_t i = 0; i < rootLength; ++i) {
    char a = fullPath[i];
    char b = root[i];
    if (a != b && !(IsSeparator(a) && IsSeparator(b))) return false;
  }
  std::vector<std::string> parts;
  const char* p = fullPath + rootLength;
  while (*p != '\0') {
    while (IsSeparator(*p)) ++p;
    const char* start = p;
    while (*p != '\0' && !IsSeparator(*p)) ++p;
    std::string part(start, static_cast<size_t>(p - start));
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return false;  // above the program folder
      parts.pop_back();
      continue;
    }
    // A drive or stream name ("C:") has no meaning below the program folder.
    if (part.find(':') != std::string::npos) return false;
    parts.push_back(std::move(part));
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) *relative += '\\';
    *relative += parts[i];
  }
  return true;
}

std::string NativeDataPath(const std::string& relative) {
  return platform::ToNativePath(DataRoot() + relative);
}
