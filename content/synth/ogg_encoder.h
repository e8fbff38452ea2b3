#pragma once
// Ogg Vorbis encoding of float PCM through libvorbisenc, for the build-time sound generator and
// for test fixtures.
#include <cstddef>
#include <cstdint>
#include <vector>

class OggEncoder {
 public:
  // frames interleaved floats (channels each, -1..1) at rate Hz into a complete Ogg Vorbis file.
  // quality is the encoder's -0.1..1 scale. False when the encoder refuses the format.
  static bool Encode(const float* samples, size_t frames, int channels, int rate, float quality,
                     std::vector<uint8_t>* out);
  static bool Encode(const std::vector<float>& samples, int channels, int rate, float quality,
                     std::vector<uint8_t>* out) {
    return Encode(samples.data(), samples.size() / (channels > 0 ? channels : 1), channels, rate,
                  quality, out);
  }
};
