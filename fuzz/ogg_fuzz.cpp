// OGG loading: any bytes open as a Vorbis stream or fail, and an open stream decodes to its end
// (bounded, as a damaged stream may claim to be long).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_ogg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::LooksLikeOgg(data, size);
  std::unique_ptr<platform::OggSource> source = platform::OggSource::FromMemory(data, size);
  if (source == nullptr) return 0;
  if (source->Channels() <= 0 || source->Channels() > 255 || source->Rate() <= 0) return 0;
  std::vector<float> buffer(static_cast<size_t>(source->Channels()) * 4096);
  size_t total = 0;
  for (size_t got; (got = source->Read(buffer.data(), 4096)) > 0 && total < (1u << 20);) {
    total += got;
  }
  source->Rewind();
  source->Read(buffer.data(), 4096);
  return 0;
}
