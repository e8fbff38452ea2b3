// The settings file: any bytes read as a hive of what can be parsed, and a value written into
// it reads back, with the rest of the file still read as before.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/settings.h"

namespace {

struct Probe {
  const char* key;
  const char* name;
};
const Probe kProbes[] = {
    {"Software\\Quentwick\\Corvantis Lindmere", "MusicVolume"},
    {"Software\\Quentwick\\Corvantis Lindmere\\3DSettings", "Use3D"},
    {"A", "B"},
    {"a\\b", "c"},
};

std::vector<std::vector<uint8_t>> ReadProbes() {
  std::vector<std::vector<uint8_t>> values;
  for (const Probe& probe : kProbes) {
    platform::ValueKind kind;
    std::vector<uint8_t> value;
    if (platform::SettingsReadValue(platform::Hive::kCurrentUser, probe.key, probe.name, &kind,
                                    &value)) {
      value.push_back(static_cast<uint8_t>(kind));
    } else {
      value = {0xEE};  // absent
    }
    values.push_back(value);
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchFile file("settings.txt");
  if (!file.Write(data, size)) return 0;
  platform::OpenSettingsFiles(file.Path(), "");
  platform::SettingsKeyExists(platform::Hive::kCurrentUser, "Software");
  const std::vector<std::vector<uint8_t>> before = ReadProbes();
  // A write rewrites the file from what was read; reading it afresh gives the same values.
  if (platform::SettingsWriteDword("Fuzz\\Written", "Value", 0x12345678)) {
    platform::OpenSettingsFiles(file.Path(), "");
    if (ReadProbes() != before) __builtin_trap();
    platform::ValueKind kind;
    std::vector<uint8_t> value;
    if (!platform::SettingsReadValue(platform::Hive::kCurrentUser, "fuzz\\WRITTEN", "value", &kind,
                                     &value) ||
        value != std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12}) {
      __builtin_trap();
    }
  }
  platform::SettingsDeleteKey("A");
  platform::OpenSettingsFiles("", "");
  return 0;
}
