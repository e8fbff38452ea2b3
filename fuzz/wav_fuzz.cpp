// WAV loading: any bytes parse to a format whose frames all lie in the file, or to a failure,
// and the source plays through to its end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::WavFormat format;
  if (platform::WavReader::Parse(data, size, &format) == platform::WavResult::kOk) {
    if (format.dataOffset + format.frames * format.blockAlign > size) __builtin_trap();
  }
  std::unique_ptr<platform::WavSource> source(
      platform::WavSource::Create(std::vector<uint8_t>(data, data + size)));
  if (source == nullptr) return 0;
  std::vector<float> buffer(static_cast<size_t>(source->Channels()) * 1024);
  size_t total = 0;
  for (size_t got; (got = source->Read(buffer.data(), 1024)) > 0 && total < (1u << 22);) {
    total += got;
  }
  source->Rewind();
  source->Read(buffer.data(), 1024);
  return 0;
}
