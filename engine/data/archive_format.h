#pragma once
// The packed archive's format, shared by the reader (ResourceManager) and the build-time packing
// tool, so that both agree on names, scrambling and record layout:
//   u32 directory offset D (little-endian) | entries' data, back to back | directory up to the
//   end of the file: per entry its scrambled name, a 0 byte, and the u32 offset of its data.
// An entry's size is the next record's offset minus its own; the last one's is D minus its own.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

constexpr uint8_t kArchiveScrambleEven = 0xA7;  // bytes at even positions
constexpr uint8_t kArchiveScrambleOdd = 0xB6;   // bytes at odd positions
// Longest stored name in bytes; longer records are dropped.
constexpr size_t kArchiveMaxNameLength = 260;

struct ArchiveEntry {
  uint32_t offset = 0;
  uint32_t size = 0;
};

// Upper-cased name (ASCII letters only, with its leading backslash) to entry.
using ArchiveDirectory = std::map<std::string, ArchiveEntry>;

// Whether an entry's content is scrambled: the path relative to the program folder contains
// ".xml", ".txt" or ".inc" (an exact, case-sensitive search).
bool IsScrambledTextPath(const char* relativePath);

// XORs each byte with the constant for its position; scrambling twice restores the bytes.
void ScrambleArchiveBytes(uint8_t* data, size_t size);

// Whether a name can be stored: not empty, not too long, and no byte that would scramble to 0.
bool IsStorableArchiveName(const std::string& name);

// The directory key of a relative path: a leading backslash, backslashes for "/", ASCII letters
// upper-cased ("Data/a.xml" gives "\DATA\A.XML").
std::string ArchiveKey(const std::string& relativePath);

// Reads the directory that starts at directoryOffset and runs to the end of the data (the
// bytes from D to the end of the file). Records whose data would not lie between byte 4 and D
// (offsets out of order, past D or below 4), names that are empty or too long, and a record
// cut off by the end are dropped. A later record with the same key replaces an earlier one.
void ParseArchiveDirectory(const uint8_t* directory, size_t size, uint32_t directoryOffset,
                           ArchiveDirectory* out);
