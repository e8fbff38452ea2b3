#pragma once
// Helpers of the game files' fuzz targets: a data folder of this process's own that the game
// reads and writes its files in, and the trailer that makes any bytes a file the checksum lets
// through, so the fuzzer reaches the readers behind it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/save_archive.h"
#include "engine/base/string.h"
#include "game/game_paths.h"

namespace fuzz {

// The program folder every game file's fuzz target, and the seed maker, bind profiles to.
inline constexpr const char* kProgramFolder = "/nonexistent/cl-fuzz-program/";

// A data folder in memory (/dev/shm) where there is one, pointed at by the game's paths while
// the object lives.
class GameDataFolder {
 public:
  GameDataFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = access("/dev/shm", W_OK) == 0      ? "/dev/shm"
                             : tmp != nullptr && tmp[0] != '\0' ? tmp
                                                                : "/tmp";
    path_ = base + "/cl-fuzz-game-" + std::to_string(getpid()) + "/";
    std::error_code error;
    std::filesystem::create_directories(path_, error);
    SetGameFoldersForTesting(String(path_.c_str()), String(kProgramFolder));
  }
  ~GameDataFolder() {
    SetGameFoldersForTesting(String(""), String(""));
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  GameDataFolder(const GameDataFolder&) = delete;
  GameDataFolder& operator=(const GameDataFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Empties the folder, so that no file of an earlier input is read.
  void Clear() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
      std::filesystem::remove_all(entry.path(), error);
    }
  }

 private:
  std::string path_;
};

// The input as a file: when its first byte has the top bit clear (every game file starts with a
// tag of two letters), its last four bytes are replaced by the trailer the bytes before them
// need, with the unstored block folded in as a profile's reader folds it; otherwise the bytes
// stay as they are, so a wrong trailer is tried too.
inline std::vector<uint8_t> WithTrailer(const uint8_t* data, size_t size, const String* block) {
  std::vector<uint8_t> bytes(data, data + size);
  if (size < 4 || (data[0] & 0x80) != 0) return bytes;
  SaveArchive writer;
  writer.OpenWriteMemory();
  for (size_t i = 0; i + 4 < size; ++i) writer.WriteByte(data[i]);
  if (block != nullptr)
    writer.ChecksumWithBlock(block->CStr(), block->GetLength());
  else
    writer.Checksum();
  const uint8_t* trailer = writer.GetWriteData() + writer.GetWriteLength() - 4;
  for (int i = 0; i < 4; ++i) bytes[size - 4 + i] = trailer[i];
  return bytes;
}

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace fuzz
