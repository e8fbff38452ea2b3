#pragma once
// A test's own data and program folders for the game's files, and a byte builder that makes
// those files the way the file layouts describe them, with its own CRC-32 as the oracle.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/game_paths.h"

// Big-endian fields, NUL-terminated strings, and the two kinds of trailer.
class FileBytes {
 public:
  FileBytes& I8(int v) { return Put(v, 1); }
  FileBytes& I16(int v) { return Put(v, 2); }
  FileBytes& I32(int v) { return Put(v, 4); }
  FileBytes& Text(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    bytes_.push_back(0);
    return *this;
  }
  FileBytes& Tag(const char* two) {
    bytes_.push_back(static_cast<uint8_t>(two[0]));
    bytes_.push_back(static_cast<uint8_t>(two[1]));
    return *this;
  }

  // The register update over bytes, reflected polynomial 0xEDB88320, bit by bit.
  static uint32_t Update(uint32_t reg, const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      reg ^= data[i];
      for (int k = 0; k < 8; ++k) reg = (reg & 1) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
    }
    return reg;
  }
  // The standard CRC-32 of every byte so far.
  FileBytes& Trailer() {
    return Put(static_cast<int>(~Update(0xFFFFFFFFu, bytes_.data(), bytes_.size())), 4);
  }
  // The register over every byte, then stepped over a text that is not stored.
  FileBytes& TrailerBoundTo(const std::string& text) {
    const uint32_t reg = Update(0xFFFFFFFFu, bytes_.data(), bytes_.size());
    const uint32_t bound = Update(~reg, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return Put(static_cast<int>(bound), 4);
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  FileBytes& Put(int v, int width) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
      bytes_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
    }
    return *this;
  }
  std::vector<uint8_t> bytes_;
};

class GameFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() /
            ("cl_game_" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(root_ / "data");
    std::filesystem::create_directories(root_ / "program");
    SetGameFoldersForTesting(String(DataFolder()), String(ProgramFolder()));
  }
  void TearDown() override {
    SetGameFoldersForTesting(String(), String());
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }

  std::string DataFolder() const { return (root_ / "data").string() + "/"; }
  std::string ProgramFolder() const { return (root_ / "program").string() + "/"; }
  // What a profile trailer is bound to: the program folder's canonical path and a "/".
  std::string ProgramKey() const {
    return std::filesystem::canonical(root_ / "program").string() + "/";
  }
  const std::filesystem::path& Root() const { return root_; }

  void WriteData(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(root_ / "data" / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> ReadData(const std::string& name) const {
    std::ifstream in(root_ / "data" / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
  }
  bool DataExists(const std::string& name) const {
    return std::filesystem::exists(root_ / "data" / name);
  }

 private:
  std::filesystem::path root_;
};
