#include "engine/data/archive_format.h"

#include <cstring>

bool IsScrambledTextPath(const char* relativePath) {
  if (relativePath == nullptr) return false;
  return std::strstr(relativePath, ".xml") != nullptr ||
         std::strstr(relativePath, ".txt") != nullptr ||
         std::strstr(relativePath, ".inc") != nullptr;
}

static uint8_t ScrambleConstant(size_t position) {
  return (position & 1) == 0 ? kArchiveScrambleEven : kArchiveScrambleOdd;
}

void ScrambleArchiveBytes(uint8_t* data, size_t size) {
  // Eight bytes a step: the pattern repeats every two bytes, so a word of it starts even.
  uint8_t pattern[8];
  for (size_t i = 0; i < 8; ++i) pattern[i] = ScrambleConstant(i);
  uint64_t word;
  std::memcpy(&word, pattern, 8);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t bytes;
    std::memcpy(&bytes, data + i, 8);
    bytes ^= word;
    std::memcpy(data + i, &bytes, 8);
  }
  for (; i < size; ++i) data[i] ^= ScrambleConstant(i);
}

bool IsStorableArchiveName(const std::string& name) {
  if (name.empty() || name.size() > kArchiveMaxNameLength) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    uint8_t byte = static_cast<uint8_t>(name[i]);
    if (byte == 0 || byte == ScrambleConstant(i)) return false;
  }
  return true;
}

std::string ArchiveKey(const std::string& relativePath) {
  const bool rooted = !relativePath.empty() && (relativePath[0] == '\\' || relativePath[0] == '/');
  std::string key(relativePath.size() + (rooted ? 0 : 1), '\\');
  char* out = key.data() + (rooted ? 0 : 1);
  for (char c : relativePath) {
    if (c == '/') c = '\\';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    *out++ = c;
  }
  return key;
}

void ParseArchiveDirectory(const uint8_t* directory, size_t size, uint32_t directoryOffset,
                           ArchiveDirectory* out) {
  struct Record {
    std::string name;
    uint64_t offset = 0;
    bool valid = false;
  };
  // All sizes are worked out in 64 bits, so no offset arithmetic can wrap.
  auto enter = [&](const Record& record, uint64_t end) {
    if (!record.valid || record.name.empty()) return;
    if (record.offset < 4 || end < record.offset || end > directoryOffset) return;
    (*out)[ArchiveKey(record.name)] = ArchiveEntry{static_cast<uint32_t>(record.offset),
                                                   static_cast<uint32_t>(end - record.offset)};
  };

  Record pending;
  Record current;
  bool nameTooLong = false;
  size_t i = 0;
  while (i < size) {
    // Name: bytes up to the terminator, unscrambled by their position in the name.
    current = Record();
    nameTooLong = false;
    while (i < size && directory[i] != 0) {
      if (current.name.size() < kArchiveMaxNameLength) {
        current.name += static_cast<char>(directory[i] ^ ScrambleConstant(current.name.size()));
      } else {
        nameTooLong = true;
      }
      ++i;
    }
    if (i >= size) break;  // cut off before its terminator
    ++i;
    if (size - i < 4) break;  // cut off inside its offset
    current.offset = static_cast<uint64_t>(directory[i]) |
                     static_cast<uint64_t>(directory[i + 1]) << 8 |
                     static_cast<uint64_t>(directory[i + 2]) << 16 |
                     static_cast<uint64_t>(directory[i + 3]) << 24;
    i += 4;
    current.valid = !nameTooLong;
    // The record before this one ends where this one's data begins.
    enter(pending, current.offset);
    pending = current;
  }
  enter(pending, directoryOffset);
}
