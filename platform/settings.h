#pragma once
// The registry's two hives kept as text files. A value has a kind, REG_DWORD or REG_SZ, and a
// reader asks for the kind it expects. Keys are backslash paths such as
// "Software\Quentwick\Corvantis Lindmere\3DSettings", compared without regard to case.
//
// The current-user hive lives in $XDG_CONFIG_HOME/<maker>/<product>/settings.txt (default
// ~/.config), the local-machine hive, read-only, in /etc/xdg/<maker>/<product>/settings.txt.
// Every write rewrites the current-user file atomically.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class Hive { kCurrentUser, kLocalMachine };

// The Windows value type numbers, so that a stored kind reads as it would on the home platform.
enum class ValueKind : uint32_t { kString = 1 /* REG_SZ */, kDword = 4 /* REG_DWORD */ };

// Chooses the two hive files for <maker>/<product>; nothing is read until a value is asked for.
void OpenSettings(const std::string& maker, const std::string& product);
// Tests point the hives at files of their own (an empty path means "no such hive").
void OpenSettingsFiles(const std::string& currentUserFile, const std::string& localMachineFile);

bool SettingsKeyExists(Hive hive, const std::string& key);
// Reads one value: its kind and its bytes (a DWORD as 4 little-endian bytes, a string as its
// Windows-1252 characters and the terminating NUL). False when the key or value is missing.
bool SettingsReadValue(Hive hive, const std::string& key, const std::string& name, ValueKind* kind,
                       std::vector<uint8_t>* data);
// Writers go to the current-user hive, create the key as needed and report whether the file
// was written.
bool SettingsWriteDword(const std::string& key, const std::string& name, uint32_t value);
bool SettingsWriteString(const std::string& key, const std::string& name, const std::string& text);
bool SettingsDeleteValue(const std::string& key, const std::string& name);
bool SettingsDeleteKey(const std::string& key);  // the key and every key below it

// While a batch lives, writes change the hive in memory only; the file is written once when the
// outermost batch finishes (the dozen values written back at exit make one rewrite, not twelve).
class SettingsBatch {
 public:
  SettingsBatch();
  ~SettingsBatch();
  SettingsBatch(const SettingsBatch&) = delete;
  SettingsBatch& operator=(const SettingsBatch&) = delete;
  // Writes the file when this is the outermost batch; false when that write failed.
  bool Finish();

 private:
  bool finished_ = false;
  bool result_ = true;
};

}  // namespace platform
