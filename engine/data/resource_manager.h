#pragma once
// The engine's owner of loaded data: the packed archive and every file read through it, the
// cache of parsed layout documents, and the images, fonts, sounds and music that layouts name.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/data/archive_format.h"

class Font;
class LayerLayout;
class Renderer;
class SoundManager;
class XmlDocument;

struct ImageRecord {
  std::string path;  // the full path
  bool loadAlpha = false;
  int colourKey = -1;  // -1 for none
};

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
  // Null for a missing file, a failed read, or a path outside the program folder. Virtual so
  // that a folder held in memory can stand in for the files (the fuzz targets).
  virtual uint8_t* ReadFile(const char* fullPath, unsigned* size) const;

  // The layout document of a file relative to the data root, parsed once and cached; names
  // that differ only in case or separators share one document. Null (and not cached) when the
  // file cannot be read or parsed.
  XmlDocument* GetLayout(const char* fileName);

  // The id of the image at fullPath: a path seen before keeps its id; otherwise the id of
  // idName, or the next automatic id without a name. Without delayLoad it is decoded now; with
  // it only its record is kept, for LoadDelayedImages or ReloadImage.
  int LoadImage(const char* fullPath, const char* idName, bool loadAlpha, int colourKey,
                bool delayLoad);
  void LoadImageNow(const char* fullPath, int id, bool loadAlpha, int colourKey);
  void ReloadImage(int id);
  const ImageRecord* FindImageRecord(int id) const;
  // A binding layer's share of the layout's delayed images: the auto ones are loaded, and an
  // image leaves the renderer only when the last layer holding it releases it.
  void LoadDelayedImages(const LayerLayout* layout);
  void ReleaseDelayedImages(const LayerLayout* layout);
  int DelayedImageUsers(int id) const;

  bool LoadFont(const char* imagePath, const char* descriptionPath, bool loadAlpha, int colourKey,
                const char* idName);
  // Virtual so that tests can stand in fonts of their own.
  virtual Font* GetFont(const char* idName) const;
  bool LoadSound(const char* path, bool loop, const char* idName);
  // Music streams from disk by path, never from the archive; the path must lie in the program
  // folder.
  bool LoadMusic(const char* path, bool loop, const char* idName);

  Renderer* GetRenderer() const { return renderer_; }
  SoundManager* GetSoundManager() const { return soundManager_; }

  // The resource manager that layouts load their resources through: the most recently made
  // one that still exists.
  static ResourceManager* Current();

 private:
  void UnloadImage(int id);

  struct FileCloser {
    void operator()(FILE* file) const {
      if (file != nullptr) std::fclose(file);
    }
  };

  std::unique_ptr<FILE, FileCloser> archive_;
  Renderer* renderer_;
  SoundManager* soundManager_;
  ArchiveDirectory directory_;
  std::map<std::string, std::unique_ptr<XmlDocument>> layouts_;  // by normalised file name
  std::map<std::string, int> imagePaths_;  // normalised relative path -> image id
  std::map<int, ImageRecord> imageRecords_;
  std::map<int, int> delayedUsers_;  // image id -> binding layers holding it
  ResourceManager* previous_ = nullptr;
};
