/*
 * Reads and writes typed values under a single product settings key. Every reader goes through
 * ReadValue, which consults the process-wide defaults switch and the maker key before it touches
 * the store; the typed readers then check kind and size and otherwise hand back the caller's
 * default. Writers skip the switch, test the maker key themselves and take no root. The switch is
 * a plain global with no locking.
 */
#include "engine/core/registry.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/application_base.h"
#include "platform/settings.h"

namespace {

bool g_defaultsInForce = false;

// A null or empty subkey gives the product key itself. With maker M, product P and subkey S the
// result is Software\M\P\S. Callers rule out an empty maker key first, as it would leave two
// backslashes in a row.
std::string KeyPath(const char* subkey) {
  std::string key = "Software\\";
  key += GetMakerKey().CStr();
  key += "\\";
  key += GetProductKey().CStr();
  if (subkey && *subkey) {
    key += "\\";
    key += subkey;
  }
  return key;
}

platform::Hive HiveOf(RegistryRoot root) {
  return root == RegistryRoot::kLocalMachine ? platform::Hive::kLocalMachine
                                             : platform::Hive::kCurrentUser;
}

// The value's kind and bytes, unless reads fall back to their defaults.
bool ReadValue(RegistryRoot root, const char* subkey, const char* name, platform::ValueKind* kind,
               std::vector<uint8_t>* data) {
  if (g_defaultsInForce || GetMakerKey().IsEmpty() || !name) return false;
  return platform::SettingsReadValue(HiveOf(root), KeyPath(subkey), name, kind, data);
}

}  // namespace

void SetRegistryDefaultsInForce(bool inForce) {
  g_defaultsInForce = inForce;
}
bool RegistryDefaultsInForce() {
  return g_defaultsInForce;
}

int RegistryReadInt(const char* subkey, const char* name, int defaultValue, RegistryRoot root) {
  platform::ValueKind kind;
  std::vector<uint8_t> data;
  if (!ReadValue(root, subkey, name, &kind, &data)) return defaultValue;
  // Only a DWORD is an integer: four bytes of text are not reinterpreted as a number.
  if (kind != platform::ValueKind::kDword || data.size() != 4) return defaultValue;
  // The bytes are little-endian: 2C 01 00 00 gives 300. The top byte is widened to unsigned before
  // its shift, because 0x80 shifted by 24 does not fit a signed int.
  uint32_t v = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
  return static_cast<int>(v);
}

bool RegistryReadBool(const char* subkey, const char* name, bool defaultValue, RegistryRoot root) {
  // The default counts only when no DWORD can be read; a stored 2 gives false even if the default
  // is true.
  return RegistryReadInt(subkey, name, defaultValue ? 1 : 0, root) == 1;
}

String RegistryReadString(const char* subkey, const char* name, const char* defaultValue,
                          RegistryRoot root) {
  platform::ValueKind kind;
  std::vector<uint8_t> data;
  if (!ReadValue(root, subkey, name, &kind, &data) || kind != platform::ValueKind::kString) {
    return String(defaultValue ? defaultValue : "");
  }
  // The stored text runs up to its NUL (or the end of the data).
  size_t length = 0;
  while (length < data.size() && data[length] != 0) ++length;
  String result;
  result.AssignChars(reinterpret_cast<const char*>(data.data()), static_cast<int>(length));
  return result;
}

bool RegistryReadRaw(void* buffer, int bufferSize, const char* subkey, const char* name,
                     RegistryRoot root) {
  platform::ValueKind kind;
  std::vector<uint8_t> data;
  if (!buffer || bufferSize < 0 || !ReadValue(root, subkey, name, &kind, &data)) return false;
  // A value that is too large leaves the buffer untouched. A shorter one fills only its own
  // length, and that length is not reported.
  if (data.size() > static_cast<size_t>(bufferSize)) return false;
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  return true;
}

bool RegistryWriteInt(const char* subkey, const char* name, int value) {
  if (GetMakerKey().IsEmpty() || !name) return false;
  // Negative numbers survive the round trip: -1 is stored as 0xFFFFFFFF and RegistryReadInt casts
  // it back to -1.
  return platform::SettingsWriteDword(KeyPath(subkey), name, static_cast<uint32_t>(value));
}

bool RegistryWriteBool(const char* subkey, const char* name, bool value) {
  return RegistryWriteInt(subkey, name, value ? 1 : 0);
}

bool RegistryWriteString(const char* subkey, const char* name, const char* text) {
  if (GetMakerKey().IsEmpty()) return false;
  // The name is tested before the text, so two nulls delete the key, not a value.
  if (!name) return platform::SettingsDeleteKey(KeyPath(subkey));
  if (!text) return platform::SettingsDeleteValue(KeyPath(subkey), name);
  return platform::SettingsWriteString(KeyPath(subkey), name, text);
}
