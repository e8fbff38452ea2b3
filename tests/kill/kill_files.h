#pragma once
// What the kill-safety test and the program it kills agree on: the files the program saves, the
// folders it keeps them in, and the generation each save carries, so that a reader can tell the
// last good file from the new one.
#include <string>

#include "engine/base/string.h"
#include "game/game_paths.h"

namespace killtest {

// The settings key and value every save generation writes.
inline constexpr const char* kSettingsKey = "Software\\Quentwick\\Corvantis Lindmere";
inline constexpr const char* kSettingsValue = "SaveGeneration";
inline constexpr const char* kMaker = "Quentwick";
inline constexpr const char* kProduct = "Corvantis Lindmere";
// The level whose save is written (a match-three round: the save of a real board).
inline constexpr int kLevel = 5;
// The program folder the profile is bound to, the same for the saver and the checker.
inline constexpr const char* kProgramFolder = "/nonexistent/kill-safety/";

// The user folder's parts: the game's data folder and the settings folder below it.
inline std::string DataFolder(const std::string& user) {
  return user + "/data/";
}
inline std::string ConfigHome(const std::string& user) {
  return user + "/config";
}
inline std::string SettingsFolder(const std::string& user) {
  return ConfigHome(user) + "/" + kMaker + "/" + kProduct;
}

inline void UseFolders(const std::string& user) {
  SetGameFoldersForTesting(String(DataFolder(user).c_str()), String(kProgramFolder));
}

}  // namespace killtest
