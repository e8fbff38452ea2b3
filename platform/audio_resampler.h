#pragma once
// Turns a source's frames (any rate, any channel count) into the mixer's 44.1 kHz stereo, piece
// by piece: linear interpolation whose phase carries over from one piece to the next.
#include <cstddef>
#include <vector>

namespace platform {

class AudioResampler {
 public:
  AudioResampler(int inputRate, int inputChannels);

  // Appends the output frames (two floats each) for frames input frames.
  void Process(const float* input, size_t frames, std::vector<float>* out);
  // At the end of the input: appends what is still held back, then starts afresh.
  void Flush(std::vector<float>* out);
  void Reset();

 private:
  int channels_;
  double step_;  // input frames per output frame
  bool passThrough_;
  bool havePrevious_ = false;
  float previous_[2] = {0, 0};
  double phase_ = 0;  // position of the next output frame after the previous input frame
};

}  // namespace platform
