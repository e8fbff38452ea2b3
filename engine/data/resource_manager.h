#pragma once
// The engine's owner of loaded data: the packed archive and every file read through it, the
// cache of parsed layout documents, and the images, fonts, sounds and music that layouts name.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/data/archive_format.h"

class Renderer;
class SoundManager;

class ResourceManager {
 public:
  ResourceManager(Renderer* renderer, SoundManager* soundManager);
  virtual ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Opens the archive and reads its whole directory. True when the directory could be read,
  // even if it is empty; a missing or malformed archive leaves the directory empty.
  bool OpenArchive(const char* path);
  bool HasArchive() const { return archive_ != nullptr; }
  const ArchiveDirectory& GetArchiveDirectory() const { return directory_; }

  // Reads a data file: fullPath is the data root followed by the file's relative path. The
  // archive's entry wins over a loose file; loose files are found without regard to case.
  // The buffer holds the bytes and two zero bytes after them; the caller frees it with
  // delete[]. *size (when given) receives the byte count without the zeros, 0 on failure.
  // Null for a missing file, a failed read, or a path outside the program folder.
  uint8_t* ReadFile(const char* fullPath, unsigned* size) const;

  Renderer* GetRenderer() const { return renderer_; }
  SoundManager* GetSoundManager() const { return soundManager_; }

 private:
  struct FileCloser {
    void operator()(FILE* file) const {
      if (file != nullptr) std::fclose(file);
    }
  };

  std::unique_ptr<FILE, FileCloser> archive_;
  Renderer* renderer_;
  SoundManager* soundManager_;
  ArchiveDirectory directory_;
};
