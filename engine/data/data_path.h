#pragma once
// The data root and the paths under it. The data root is the program folder with a trailing
// separator; every data path is the data root followed by a path relative to it, written with
// backslashes as the data files name them. A path that would leave the program folder, through
// ".." or by not starting with the root at all, is refused.
#include <string>

// The engine sets it at start-up from the executable's folder; tests point it elsewhere. A
// missing trailing separator is added (a backslash).
void SetDataRoot(const char* folder);
const char* GetDataRoot();

// Splits a full data path into its part relative to the data root, with backslashes and
// without "." or ".." components ("Data\Img\a.png"). False when the path does not start with
// the data root or climbs out of it. Separators may be "\" or "/" in both.
bool MakeRelativeDataPath(const char* fullPath, std::string* relative);

// In one pass, what ArchiveKey makes of that relative path (the key of archive entries and
// caches). False, with an empty key, where MakeRelativeDataPath fails or gives an empty path.
bool MakeDataKey(const char* fullPath, std::string* key);

// The file-system form of a relative data path: the data root with "/" separators.
std::string NativeDataPath(const std::string& relative);
