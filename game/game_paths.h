#pragma once
// Where the game keeps its files: the common data folder (ending in its separator) for every
// player and score file, and the program folder that a profile's trailer is bound to.
#include "engine/base/string.h"

// The common data folder, ending in its separator.
String GetGameDataFolder();
// The program folder as it is folded into a profile's trailer: the canonical path of the
// executable's folder with a trailing separator, so the same installation reached through a
// symlink, a relative path or another working folder keeps its profiles.
String GetProgramFolderKey();
// The canonical form of a folder with a trailing "/"; the folder as given (with a trailing "/")
// when it cannot be resolved.
String CanonicalFolderKey(const String& folder);

// Tests point the game at their own folders; an empty text restores the application's.
void SetGameFoldersForTesting(const String& dataFolder, const String& programFolder);
