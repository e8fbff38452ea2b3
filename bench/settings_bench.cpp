// The settings reader on hive files of growing size, side by side with the least any reader of
// them must do: reading the file and splitting it into lines. A reader that is linear in its
// file keeps the same ratio to that floor at every size; one that searches what it has read for
// every key and value falls behind as the file grows.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/settings.h"

namespace {

// A hive of `keys` keys of eight values each, about 330 bytes a key.
std::string HiveText(int keys) {
  std::string text = "; Settings.\n";
  for (int k = 0; k < keys; ++k) {
    text += "\n[Software\\Quentwick\\Corvantis Lindmere\\Profiles\\Player";
    text += std::to_string(k);
    text += "]\n";
    for (int v = 0; v < 8; ++v) {
      text += "\"Value";
      text += std::to_string(v);
      if (v % 2 == 0) {
        text += "\"=dword:000000";
        text += std::to_string(10 + v);
      } else {
        text += "\"=\"Some text of player ";
        text += std::to_string(k);
        text += '"';
      }
      text += '\n';
    }
  }
  return text;
}

class HiveFile {
 public:
  explicit HiveFile(int keys) : path_("/tmp/cl-settings-bench-" + std::to_string(getpid())) {
    const std::string text = HiveText(keys);
    bytes_ = text.size();
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  ~HiveFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }
  size_t Bytes() const { return bytes_; }

 private:
  std::string path_;
  size_t bytes_ = 0;
};

// The first read after opening reads and parses the whole file.
void BM_SettingsFirstRead(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  HiveFile file(keys);
  const std::string last =
      "Software\\Quentwick\\Corvantis Lindmere\\Profiles\\Player" + std::to_string(keys - 1);
  for (auto _ : state) {
    platform::OpenSettingsFiles(file.Path(), "");
    platform::ValueKind kind;
    std::vector<uint8_t> value;
    benchmark::DoNotOptimize(
        platform::SettingsReadValue(platform::Hive::kCurrentUser, last, "Value7", &kind, &value));
  }
  platform::OpenSettingsFiles("", "");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.Bytes()));
}

// The floor: the file read whole and cut into lines.
void BM_ReadAndSplitLines(benchmark::State& state) {
  HiveFile file(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    platform::ReadWholeFile(file.Path(), &bytes);
    const std::string text(bytes.begin(), bytes.end());
    size_t lines = 0;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      benchmark::DoNotOptimize(line);
      ++lines;
      start = end + 1;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.Bytes()));
}

}  // namespace

// 150, 840 and 8400 keys: 44 KB, 248 KB and 2.5 MB.
BENCHMARK(BM_SettingsFirstRead)->Arg(150)->Arg(840)->Arg(8400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndSplitLines)->Arg(150)->Arg(840)->Arg(8400)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
