/*
 * Moves a level save's header, board and checksum through an archive in the same order for reading
 * and writing, so both directions agree on the layout. CheckBytes vets a file's bytes with the
 * header fields alone.
 */
#include "game/level_save_header.h"

#include <cstring>

LevelSaveHeader::LevelSaveHeader(Serializable* board) : board(board) {}

void LevelSaveHeader::SerializeFields(SaveArchive* archive) {
  // The tag and version are what this program writes; a read overwrites them with the file's.
  fileTag = kFileTag;
  fileVersion = kFileVersion;
  archive->SerializeInt16(&fileTag);
  archive->SerializeInt8(&fileVersion);
  archive->SerializeInt8(&kind);
  archive->SerializeInt16(&level);
  archive->SerializeInt16(&playerId);
  archive->SerializeInt32(&points);
  archive->SerializeInt32(&bonus);
  archive->SerializeInt32(&findValue);
  archive->SerializeUInt16(&secondsLeft);
}

void LevelSaveHeader::Serialize(SaveArchive* archive) {
  SerializeFields(archive);
  if (board != nullptr) archive->Serialize(board);
  archive->Checksum();
}

bool LevelSaveHeader::CheckBytes(const std::vector<uint8_t>& bytes) {
  const int size = static_cast<int>(bytes.size());
  if (size < kHeaderSize + kTrailerSize) return false;
  // The trailer the archive would close these bytes with.
  SaveArchive expected;
  expected.OpenWriteMemory();
  // Replaying all bytes before the trailer makes the archive compute its own checksum for
  // comparison. The shortest input that gets here is 26 bytes, a 22-byte header and the 4-byte
  // trailer.
  for (int i = 0; i < size - kTrailerSize; ++i) expected.WriteByte(bytes[i]);
  expected.Checksum();
  if (expected.GetWriteLength() != size ||
      std::memcmp(expected.GetWriteData() + size - kTrailerSize, bytes.data() + size - kTrailerSize,
                  kTrailerSize) != 0) {
    return false;
  }
  SaveArchive reader;
  // The reader sees the header only. This object's fields are overwritten even if the tag or
  // version then fails.
  reader.OpenReadMemory(bytes.data(), kHeaderSize);
  SerializeFields(&reader);
  return IsValid();
}
