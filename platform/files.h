#pragma once
// Paths, folders and files. The engine writes paths with backslashes, as its data was made on a
// case-insensitive system; this layer maps "\" to "/" and finds loose files without regard to
// case. Paths are Windows-1252 text; the file system sees the same bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

std::string GetExecutablePath();  // absolute, with "/" separators
// $XDG_DATA_HOME, or $HOME/.local/share; no trailing separator.
std::string GetUserDataHome();
// $XDG_CONFIG_HOME, or $HOME/.config; no trailing separator.
std::string GetUserConfigHome();

// Creates one folder with access for the user only (0700); an existing folder is success.
bool CreateFolderPrivate(const std::string& path);
// Creates the folder and its missing parents, each for the user only.
bool CreateFoldersPrivate(const std::string& path);

// Names (of files, folders, settings keys) compared as the home platform does: Windows-1252
// letters without regard to case.
bool SameNameNoCase(const std::string& a, const std::string& b);

// "\" becomes "/".
std::string ToNativePath(const std::string& path);
// Resolves a path against the file system without regard to case, component by component.
// True with the real path when a file or folder exists.
bool FindPathNoCase(const std::string& path, std::string* actual);
bool FileExists(const std::string& path);  // case-insensitive, as FindPathNoCase
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* data);
// fopen on the case-insensitive match (or on the path itself when creating).
FILE* OpenFile(const std::string& path, const char* mode);
// Reads exactly size bytes at offset of an open file in one call, without moving its position
// or going through its buffer; false on an error or a short read.
bool ReadFileAt(FILE* file, uint64_t offset, void* buffer, size_t size);
bool DeleteFile(const std::string& path);

// Replacing a file so that a crash or a full disk never loses the last good copy: the new bytes
// go to a temporary file in the same folder, which is flushed, synced and renamed over the old.
class FileReplacer {
 public:
  FileReplacer() = default;
  ~FileReplacer();  // abandons an uncommitted replacement, deleting the temporary file
  FileReplacer(const FileReplacer&) = delete;
  FileReplacer& operator=(const FileReplacer&) = delete;

  // Opens the temporary file for writing; null on failure.
  FILE* Begin(const std::string& path);
  FILE* Stream() const { return stream_; }
  // Flush, sync, close, rename. False (and the old file untouched) when any step failed,
  // including an earlier write error on the stream.
  bool Commit();
  void Abandon();

 private:
  FILE* stream_ = nullptr;
  std::string target_;
  std::string temp_;
};

// The whole file through a FileReplacer.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

// Deletes the temporary files of replacements that never committed (the process was killed or
// the machine lost power while writing) from a folder: every regular file named "." + a name +
// "." + six letters or digits. Only for a folder of this program's own files, at a start when
// nothing of it is being written. Returns how many were deleted.
int RemoveStaleReplacements(const std::string& folder);

}  // namespace platform
