/*
 * Chooses between the application's folders and the test overrides, an empty override meaning
 * none. The data folder is returned as it stands, while the program folder is also brought to one
 * canonical spelling so that equal folders give equal keys.
 */
#include "game/game_paths.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/application_base.h"
#include "platform/files.h"

namespace {

struct Overrides {
  String dataFolder;
  String programFolder;
};

Overrides& TestOverrides() {
  static Overrides overrides;
  return overrides;
}

String WithTrailingSlash(std::string path) {
  // The empty test must come first, as back() on an empty string is undefined. "/opt/game" becomes
  // "/opt/game/", and "/" stays as it is.
  if (path.empty() || path.back() != '/') path += '/';
  return String(path);
}

}  // namespace

String GetGameDataFolder() {
  const Overrides& o = TestOverrides();
  return o.dataFolder.IsEmpty() ? GetCommonDataFolder() : o.dataFolder;
}

String GetProgramFolderKey() {
  const Overrides& o = TestOverrides();
  return CanonicalFolderKey(o.programFolder.IsEmpty() ? GetExecutableFolder() : o.programFolder);
}

String CanonicalFolderKey(const String& folder) {
  const std::string native = platform::ToNativePath(folder.CStr());
  if (native.empty()) return folder;
  std::error_code error;
  // The overload with an error code reports a folder that does not exist without throwing.
  const std::filesystem::path canonical = std::filesystem::canonical(native, error);
  if (error) return WithTrailingSlash(native);
  return WithTrailingSlash(canonical.string());
}

void SetGameFoldersForTesting(const String& dataFolder, const String& programFolder) {
  TestOverrides().dataFolder = dataFolder;
  TestOverrides().programFolder = programFolder;
}
