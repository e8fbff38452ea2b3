#pragma once
// RIFF WAVE reading: PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits (plain or in
// the extensible header), any channel count up to 8. Every size in the file is checked against
// the bytes there are.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio_source.h"

namespace platform {

enum class WavResult {
  kOk,
  kNotWav,     // no RIFF/WAVE header
  kTruncated,  // a chunk header or the format chunk runs past the end
  kBadFormat,  // an encoding, channel count, rate or sample size it does not play
  kNoData,     // no "data" chunk, or one without a whole frame
};

struct WavFormat {
  int channels = 0;
  int rate = 0;
  int bitsPerSample = 0;
  bool isFloat = false;
  size_t blockAlign = 0;  // bytes per frame
  size_t dataOffset = 0;  // where the frames start in the file
  size_t frames = 0;      // whole frames present (a data chunk cut short keeps what is there)
};

class WavReader {
 public:
  // Parses the header of a file held in memory; the frames are not copied.
  static WavResult Parse(const uint8_t* data, size_t size, WavFormat* format);
  // Converts count frames starting at frame first into floats (-1..1), format.channels each.
  static void Convert(const uint8_t* data, const WavFormat& format, size_t first, size_t count,
                      float* out);
};

// A parsed file as a source; it keeps its own copy of the bytes.
class WavSource : public AudioSource {
 public:
  // Null when the bytes are not a playable WAV file.
  static WavSource* Create(std::vector<uint8_t> bytes, WavResult* result = nullptr);

  int Rate() const override { return format_.rate; }
  int Channels() const override { return format_.channels; }
  size_t Read(float* out, size_t frames) override;
  bool Rewind() override;

 private:
  WavSource(std::vector<uint8_t> bytes, const WavFormat& format);

  std::vector<uint8_t> bytes_;
  WavFormat format_;
  size_t position_ = 0;
};

}  // namespace platform
