#pragma once
// A fresh folder for one test, removed afterwards, that also serves as the data root.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/data/data_path.h"

class TempFolder {
 public:
  // The name may carry a marker (such as ".txt") to show that paths above the program folder
  // play no part in decisions about files inside it.
  explicit TempFolder(const std::string& marker = "") {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("cl_data" + marker + "_" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
    SetDataRoot(Root().c_str());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    SetDataRoot("");
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder with a trailing separator, as the engine keeps the program folder.
  std::string Root() const { return path_.string() + "/"; }
  const std::filesystem::path& Path() const { return path_; }

  // Writes a file below the folder; relative uses "/" separators.
  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    Write(relative, std::string(bytes.begin(), bytes.end()));
  }

 private:
  std::filesystem::path path_;
};
