#pragma once
// Fixtures shared by the audio tests: WAV and Ogg Vorbis files made on the spot, temporary files,
// and the audio layer run by hand (no device thread) so that mixed output can be checked.
#include <cstdint>
#include <string>
#include <vector>

namespace sound_test {

constexpr int kRate = 44100;

// Interleaved samples as a WAV file: PCM of 8, 16, 24 or 32 bits, or IEEE float of 32 bits.
std::vector<uint8_t> MakeWav(const std::vector<float>& samples, int channels, int rate = kRate,
                             int bits = 16, bool isFloat = false);
// frames stereo frames of one value (a level the mixer's output shows directly).
std::vector<float> Constant(size_t frames, float value);
// frames stereo frames rising from 0 by step each frame (the output tells the position).
std::vector<float> Ramp(size_t frames, float step);
// A tone as an Ogg Vorbis file.
std::vector<uint8_t> MakeOgg(double seconds, double frequency, float level, int channels = 2,
                             int rate = kRate);

// Writes a file under the temporary folder, named after the running test, and returns its path.
std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes);

// The audio layer opened with manual rendering for the fixture's life.
class ManualAudio {
 public:
  ManualAudio();
  ~ManualAudio();
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

// The next frames of the mix (stereo, interleaved).
std::vector<float> Render(size_t frames);
// Frames of ms milliseconds.
constexpr size_t Ms(int ms) {
  return static_cast<size_t>(ms) * kRate / 1000;
}
// The mean level of one side (0 left, 1 right) over frames [first, first + count).
float MeanLevel(const std::vector<float>& mix, size_t first, size_t count, int side = 0);
// The root mean square of both sides.
float Rms(const std::vector<float>& mix);

}  // namespace sound_test
