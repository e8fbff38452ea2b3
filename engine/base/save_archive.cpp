/*
 * Moves record fields between variables and a file or memory block, with one CRC-32 running over
 * the bytes. An open call goes through Reset, which closes the previous stream and sets up the
 * next; field calls then end in WriteByte or ReadByte, where file or memory is chosen and crc_
 * advances. Failures do not stop the caller: they are kept in write_failed_ and read_past_end_ and
 * come out through Close and Checksum. The stream holds no field tags, so reading must repeat the
 * calls of writing in the same order.
 */
#include "engine/base/save_archive.h"

#include <array>
#include <string>

#include "engine/base/random.h"
#include "engine/base/string.h"

namespace {

// kCrcTables[0] is the byte-wise table; table k advances a byte through k more zero bytes, so
// eight bytes are folded in with eight look-ups and no dependency between them.
constexpr std::array<std::array<uint32_t, 256>, 8> MakeCrcTables() {
  std::array<std::array<uint32_t, 256>, 8> tables{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // One step per bit, lowest first. For n = 128, seven shifts bring c to 1 and the eighth step
    // gives 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (int t = 1; t < 8; ++t) {
    for (uint32_t n = 0; n < 256; ++n) {
      const uint32_t c = tables[t - 1][n];
      tables[t][n] = tables[0][c & 0xFF] ^ (c >> 8);
    }
  }
  return tables;
}

constexpr std::array<std::array<uint32_t, 256>, 8> kCrcTables = MakeCrcTables();
constexpr const std::array<uint32_t, 256>& kCrcTable = kCrcTables[0];

uint32_t LoadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

void Crc32Byte(uint8_t byte, uint32_t* reg) {
  *reg = kCrcTable[(*reg ^ byte) & 0xFF] ^ (*reg >> 8);
}

void Crc32(uint32_t* reg, const uint8_t* data, int length) {
  uint32_t c = ~*reg;
  int i = 0;
  for (; i + 8 <= length; i += 8) {
    // The register overlaps the first four bytes, so it is mixed into low alone. The first byte
    // has seven more behind it and uses table 7; the last has none and uses table 0.
    const uint32_t low = c ^ LoadLe32(data + i);
    const uint32_t high = LoadLe32(data + i + 4);
    c = kCrcTables[7][low & 0xFF] ^ kCrcTables[6][(low >> 8) & 0xFF] ^
        kCrcTables[5][(low >> 16) & 0xFF] ^ kCrcTables[4][low >> 24] ^ kCrcTables[3][high & 0xFF] ^
        kCrcTables[2][(high >> 8) & 0xFF] ^ kCrcTables[1][(high >> 16) & 0xFF] ^
        kCrcTables[0][high >> 24];
  }
  for (; i < length; ++i) c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  *reg = ~c;
}

SaveArchive::SaveArchive() {
  SeedRandomFromTickCount();
}

SaveArchive::~SaveArchive() {
  Close();
}

bool SaveArchive::Close() {
  bool ok = !write_failed_;
  if (file_ && file_ == replacer_.Stream()) {
    ok = ok && replacer_.Commit();
    replacer_.Abandon();  // after a failure: drop the temporary file, keep the old one
  } else if (file_) {
    std::fclose(file_);
  }
  file_ = nullptr;
  write_failed_ = false;
  std::vector<uint8_t>().swap(write_buffer_);
  read_pos_ = 0;
  // The checksum result is lost here, so ask IsChecksumOk before closing. read_past_end_ stays
  // until the next open.
  checksum_ok_ = false;
  return ok;
}

void SaveArchive::Reset(Mode mode) {
  // The result is dropped; a caller that needs to know whether the previous file was saved calls
  // Close itself first.
  Close();
  mode_ = mode;
  crc_ = 0xFFFFFFFF;
  read_data_ = nullptr;
  read_size_ = 0;
  read_past_end_ = false;
}

bool SaveArchive::OpenWrite(const char* path) {
  Reset(kModeWrite);
  // After a failure file_ is null, so written bytes collect in write_buffer_ and Close discards
  // them.
  file_ = path ? replacer_.Begin(path) : nullptr;
  write_failed_ = file_ == nullptr;  // nothing will be saved: Close must not report success
  return file_ != nullptr;
}

bool SaveArchive::OpenRead(const char* path) {
  Reset(kModeRead);
  file_ = path ? platform::OpenFile(path, "rb") : nullptr;
  return file_ != nullptr;
}

void SaveArchive::OpenWriteMemory() {
  Reset(kModeWrite);
}

void SaveArchive::OpenReadMemory(const uint8_t* data, int size) {
  Reset(kModeRead);
  read_data_ = data;
  read_size_ = data && size > 0 ? size : 0;
}

void SaveArchive::WriteByte(uint8_t byte) {
  Crc32Byte(byte, &crc_);
  if (file_) {
    if (std::fputc(byte, file_) == EOF) write_failed_ = true;
  } else {
    write_buffer_.push_back(byte);
  }
}

uint8_t SaveArchive::ReadByte() {
  uint8_t byte;
  if (file_) {
    int c = std::fgetc(file_);
    if (c == EOF) {
      read_past_end_ = true;
      return 0;
    }
    byte = static_cast<uint8_t>(c);
  } else {
    // A failed OpenRead also ends up here with size 0, so its first read returns 0 and sets
    // read_past_end_.
    if (read_pos_ >= read_size_) {
      read_past_end_ = true;
      return 0;
    }
    byte = read_data_[read_pos_++];
  }
  Crc32Byte(byte, &crc_);
  return byte;
}

void SaveArchive::WriteBigEndian(uint32_t value, int bytes) {
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
    WriteByte(static_cast<uint8_t>(value >> shift));
  }
}

uint32_t SaveArchive::ReadBigEndian(int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | ReadByte();
  return value;
}

void SaveArchive::Serialize(Serializable* object) {
  if (object) object->Serialize(this);
}

void SaveArchive::SerializeInt8(int* value) {
  if (mode_ == kModeWrite) WriteBigEndian(static_cast<uint32_t>(*value), 1);
  // The cast restores the sign: -56 is written as 0xC8, which reads back as 200 and becomes -56.
  if (mode_ == kModeRead) *value = static_cast<int8_t>(ReadBigEndian(1));
}

void SaveArchive::SerializeInt16(int* value) {
  if (mode_ == kModeWrite) WriteBigEndian(static_cast<uint32_t>(*value), 2);
  if (mode_ == kModeRead) *value = static_cast<int16_t>(ReadBigEndian(2));
}

void SaveArchive::SerializeUInt16(int* value) {
  if (mode_ == kModeWrite) WriteBigEndian(static_cast<uint32_t>(*value), 2);
  if (mode_ == kModeRead) *value = static_cast<int>(ReadBigEndian(2));
}

void SaveArchive::SerializeInt32(int* value) {
  if (mode_ == kModeWrite) WriteBigEndian(static_cast<uint32_t>(*value), 4);
  if (mode_ == kModeRead) *value = static_cast<int32_t>(ReadBigEndian(4));
}

void SaveArchive::SerializePoint16(IntPoint* point) {
  SerializeInt16(&point->x);
  SerializeInt16(&point->y);
}

void SaveArchive::SerializeBool(bool* value) {
  if (mode_ == kModeWrite) WriteByte(*value ? 1 : 0);
  if (mode_ == kModeRead) *value = ReadByte() == 1;
}

void SaveArchive::SerializeString(String* value) {
  if (mode_ == kModeWrite) {
    for (int i = 0; i < value->GetLength(); ++i) WriteByte(static_cast<uint8_t>(value->GetAt(i)));
    WriteByte(0);
  }
  if (mode_ == kModeRead) {
    // The end of the data reads as 0, so a string also ends there.
    std::string text;
    for (uint8_t byte = ReadByte(); byte != 0; byte = ReadByte()) text += static_cast<char>(byte);
    *value = String(text);
  }
}

void SaveArchive::Checksum() {
  if (mode_ == kModeWrite) {
    WriteBigEndian(~crc_, 4);
  } else if (mode_ == kModeRead) {
    // Taken before the trailer is read, because ReadByte folds the trailer's own bytes into crc_.
    // The register is not restarted, so a later record's checksum also covers the earlier ones.
    uint32_t expected = ~crc_;
    uint32_t stored = ReadBigEndian(4);
    checksum_ok_ = stored == expected && !read_past_end_;
  }
}

void SaveArchive::ChecksumWithBlock(const char* data, int length) {
  // Crc32 inverts the register on entry and exit, so this is not interchangeable with passing the
  // same bytes through WriteByte.
  if (data) Crc32(&crc_, reinterpret_cast<const uint8_t*>(data), length);
  Checksum();
}
