#pragma once
// TextResource: a small text read line by line, from a "TXT" resource of the executable or from
// a data file (archive first, then the loose file). Font descriptions are read this way.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/base/string.h"

class TextResource {
 public:
  enum Encoding { kAnsi = 1, kUtf16 = 2 };

  TextResource() = default;
  TextResource(const TextResource&) = delete;
  TextResource& operator=(const TextResource&) = delete;
  virtual ~TextResource();

  // The "TXT" resource of that id. There is one module, the program itself, so module is
  // accepted for the callers' sake and not looked at. False when the resource is missing.
  bool LoadFromResource(int resourceId, int encoding, void* module);
  // The bytes of a data file through the resource manager. True even when the file is missing:
  // the text is then empty.
  bool LoadFromArchive(const char* path, int encoding);

  // The next line from position (a byte offset), without its line break; false once the
  // position has reached the end. Runs of CR and LF after a line are skipped, so blank lines
  // inside the text are never returned.
  bool ReadLine(int& position, String* line) const;

  size_t GetSize() const { return size_; }
  int GetEncoding() const { return encoding_; }

 private:
  void Reset(int encoding);
  bool ReadAnsiLine(int& position, String* line) const;
  bool ReadUtf16Line(int& position, String* line) const;

  const uint8_t* data_ = nullptr;  // resource memory, or owned_ for a file's bytes
  std::unique_ptr<uint8_t[]> owned_;
  size_t size_ = 0;
  int encoding_ = kAnsi;
};

// Registers the digits font compiled into the executable: its description (TXT 54) and its
// glyph image (image 55). Generated at build time; repeated calls change nothing.
void RegisterBuiltInFontResources();
