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

namespace {

// The part of fullPath below the data root joined into out after its first `base` bytes, each
// byte through `map`. False when the path does not start with the root or climbs out of it.
template <typename Map>
bool JoinDataParts(const char* fullPath, std::string* out, size_t base, Map map) {
  if (fullPath == nullptr) return false;
  const std::string& root = DataRoot();
  size_t rootLength = root.size();
  const size_t fullLength = std::strlen(fullPath);
  if (fullLength < rootLength) return false;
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
  out->reserve(base + (fullLength - rootLength));
  while (*p != '\0') {
    while (IsSeparator(*p)) ++p;
    const char* start = p;
    while (*p != '\0' && !IsSeparator(*p)) ++p;
    size_t length = static_cast<size_t>(p - start);
    if (length == 0 || (length == 1 && start[0] == '.')) continue;
    if (length == 2 && start[0] == '.' && start[1] == '.') {
      if (out->size() == base) return false;  // above the program folder
      size_t last = out->rfind('\\');
      out->resize(last == std::string::npos || last < base ? base : last);
      continue;
    }
    // A drive or stream name ("C:") has no meaning below the program folder.
    if (std::memchr(start, ':', length) != nullptr) return false;
    if (out->size() > base) *out += '\\';
    const size_t at = out->size();
    out->resize(at + length);
    char* to = out->data() + at;
    for (size_t i = 0; i < length; ++i) to[i] = map(start[i]);
  }
  return true;
}

}  // namespace

bool MakeRelativeDataPath(const char* fullPath, std::string* relative) {
  relative->clear();
  if (JoinDataParts(fullPath, relative, 0, [](char c) { return c; })) return true;
  relative->clear();
  return false;
}

bool MakeDataKey(const char* fullPath, std::string* key) {
  // The archive's key form: a leading backslash and ASCII letters in upper case.
  key->assign(1, '\\');
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (JoinDataParts(fullPath, key, 1, upper) && key->size() > 1) return true;
  key->clear();
  return false;
}

std::string NativeDataPath(const std::string& relative) {
  return platform::ToNativePath(DataRoot() + relative);
}
