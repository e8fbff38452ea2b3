#pragma once
// LevelSaveHeader: the record of a level save file "<data folder><player>_<level>.sav". Every
// level kind writes the same header, then its board's state, then the checksum trailer:
//
//   0  Int16   tag "PV"          12  Int32   bonus
//   2  Int8    version 1         16  Int32   next find value
//   3  Int8    level kind        20  UInt16  seconds left
//   4  Int16   level             22  ...     the board's state
//   6  Int16   player id         22+n 4      trailer (the archive's checksum)
//   8  Int32   points
#include <cstdint>
#include <vector>

#include "engine/base/save_archive.h"

class LevelSaveHeader : public Serializable {
 public:
  static constexpr int kFileTag = ('P' << 8) | 'V';
  static constexpr int kFileVersion = 1;
  // The header's bytes before the board's state, and the trailer after it.
  static constexpr int kHeaderSize = 22;
  static constexpr int kTrailerSize = 4;

  // The board's state is read and written through board (not owned; may be null for a header
  // without a board).
  explicit LevelSaveHeader(Serializable* board);

  void Serialize(SaveArchive* archive) override;
  // The header fields alone, without the board and the trailer.
  void SerializeFields(SaveArchive* archive);
  bool IsValid() const { return fileTag == kFileTag && fileVersion == kFileVersion; }

  // Reads the header fields of a whole file's bytes and checks its trailer, without reading the
  // board's state: false when the bytes are too short for a header and a trailer, the trailer
  // does not match them, or the tag or version is wrong.
  bool CheckBytes(const std::vector<uint8_t>& bytes);

  int kind = 0;
  int level = 0;
  int playerId = 0;
  int points = 0;
  int bonus = 0;
  int findValue = 0;
  int secondsLeft = 0;
  Serializable* board = nullptr;
  int fileTag = kFileTag;
  int fileVersion = kFileVersion;
};
