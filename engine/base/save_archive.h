#pragma once
// SaveArchive: the byte stream every saved file goes through. A record's one Serialize function
// runs the same sequence of field calls for writing and for reading; each call moves its field
// in the archive's direction. Integers are big-endian with a width per field, booleans one byte,
// strings NUL-terminated. Every byte passes through a running CRC-32 (reflected 0xEDB88320,
// started at all ones), and a record ends with its one's complement as a 32-bit trailer.
//
// Files are written through a temporary file that replaces the old one only when everything was
// written (Close reports it), so a crash or a full disk never loses the last good save. Reading
// past the end of the data gives 0 bytes and fails the checksum, so an empty or truncated file
// is never taken for a good one.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/base/rect.h"
#include "platform/files.h"

class String;
class SaveArchive;

// A saved record: one function that both writes and reads it.
class Serializable {
 public:
  virtual void Serialize(SaveArchive* archive) = 0;

 protected:
  ~Serializable() = default;
};

// The CRC-32 register update for one byte (no pre- or post-inversion).
void Crc32Byte(uint8_t byte, uint32_t* reg);
// reg = NOT update(NOT reg, data): chains like the standard CRC-32; from 0 it is the standard one.
void Crc32(uint32_t* reg, const uint8_t* data, int length);

class SaveArchive {
 public:
  enum Mode { kModeNone = 0, kModeWrite = 1, kModeRead = 2 };

  // Also reseeds the process-wide random generator from the tick count.
  SaveArchive();
  // Closes, committing a file being written.
  virtual ~SaveArchive();
  SaveArchive(const SaveArchive&) = delete;
  SaveArchive& operator=(const SaveArchive&) = delete;

  // Each open closes what was open first and restarts the checksum.
  bool OpenWrite(const char* path);  // false when the replacement file cannot be created
  bool OpenRead(const char* path);   // false when the file cannot be opened
  // Memory forms: writing collects the bytes (GetWriteData), reading takes them from data, which
  // must outlive the reading.
  void OpenWriteMemory();
  void OpenReadMemory(const uint8_t* data, int size);

  // Ends the stream and frees the write buffer; the mode stays. For a file being written: true
  // only when every byte was written and the file replaced the old one (otherwise the old file
  // is left as it was). True for everything else, except after a failed OpenWrite.
  bool Close();

  Mode GetMode() const { return mode_; }
  bool IsReading() const { return mode_ == kModeRead; }
  // The result of the last read-mode Checksum.
  bool IsChecksumOk() const { return checksum_ok_; }
  // True once a read asked for a byte past the end of the data.
  bool ReadPastEnd() const { return read_past_end_; }

  void Serialize(Serializable* object);

  // Fields: written in write mode, read in read mode, untouched in mode none. Writing keeps the
  // low bytes of wider values.
  void SerializeInt8(int* value);          // 1 byte, sign-extended on reading
  void SerializeInt16(int* value);         // 2 bytes, sign-extended
  void SerializeUInt16(int* value);        // 2 bytes, zero-extended
  void SerializeInt32(int* value);         // 4 bytes
  void SerializePoint16(IntPoint* point);  // x, then y, as Int16
  void SerializeBool(bool* value);         // 1 byte; only 1 reads as true
  void SerializeString(String* value);     // the characters and a 0 byte

  // Ends a record: writes the trailer, or reads it and sets IsChecksumOk.
  void Checksum();
  // Folds a block that is not stored into the checksum first, so a reader must fold the same.
  void ChecksumWithBlock(const char* data, int length);

  void WriteByte(uint8_t byte);
  // The next byte; 0 past the end of the data (the checksum register then stays as it is).
  uint8_t ReadByte();

  // The bytes of a memory write so far (until Close).
  const uint8_t* GetWriteData() const { return write_buffer_.data(); }
  int GetWriteLength() const { return static_cast<int>(write_buffer_.size()); }

 private:
  void Reset(Mode mode);
  void WriteBigEndian(uint32_t value, int bytes);
  uint32_t ReadBigEndian(int bytes);

  FILE* file_ = nullptr;
  platform::FileReplacer replacer_;  // owns file_ while writing a file
  uint32_t crc_ = 0xFFFFFFFF;
  std::vector<uint8_t> write_buffer_;
  Mode mode_ = kModeNone;
  const uint8_t* read_data_ = nullptr;
  int read_size_ = 0;
  int read_pos_ = 0;
  bool checksum_ok_ = false;
  bool read_past_end_ = false;
  bool write_failed_ = false;
};
