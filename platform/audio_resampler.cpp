/*
 * Converts interleaved input to stereo at the output rate by drawing a line between each pair of
 * neighbouring input frames. Process keeps the last frame and the fractional phase between calls,
 * so a stream may be cut into pieces anywhere; Flush ends the stream and clears that state.
 */
#include "platform/audio_resampler.h"

#include "platform/audio.h"

namespace platform {

// An input rate that is not positive gives a step of 1.0, so the loops adding step_ always finish.
AudioResampler::AudioResampler(int inputRate, int inputChannels)
    : channels_(inputChannels > 0 ? inputChannels : 1),
      step_(inputRate > 0 ? static_cast<double>(inputRate) / kAudioOutputRate : 1.0),
      passThrough_(inputRate == static_cast<int>(kAudioOutputRate)) {}

void AudioResampler::Reset() {
  havePrevious_ = false;
  phase_ = 0;
}

void AudioResampler::Process(const float* input, size_t frames, std::vector<float>* out) {
  if (passThrough_ && channels_ == 2) {
    out->insert(out->end(), input, input + frames * 2);
    return;
  }
  if (passThrough_) {
    // Mono on both sides, or the first two of more channels.
    const size_t at = out->size();
    out->resize(at + frames * 2);
    float* to = out->data() + at;
    for (size_t i = 0; i < frames; ++i) {
      const float* frame = input + i * channels_;
      to[2 * i] = frame[0];
      to[2 * i + 1] = channels_ > 1 ? frame[1] : frame[0];
    }
    return;
  }
  for (size_t i = 0; i < frames; ++i) {
    // Mono plays on both sides; beyond two channels the first two are left and right.
    const float* frame = input + i * channels_;
    float left = frame[0];
    float right = channels_ > 1 ? frame[1] : frame[0];
    if (passThrough_) {
      out->push_back(left);
      out->push_back(right);
      continue;
    }
    if (!havePrevious_) {
      previous_[0] = left;
      previous_[1] = right;
      havePrevious_ = true;
      continue;
    }
    // At 22050 Hz the step is 0.5, giving outputs at t = 0 and 0.5. At 88200 Hz it is 2, so every
    // second interval gives none.
    while (phase_ < 1.0) {
      float t = static_cast<float>(phase_);
      out->push_back(previous_[0] + (left - previous_[0]) * t);
      out->push_back(previous_[1] + (right - previous_[1]) * t);
      phase_ += step_;
    }
    phase_ -= 1.0;
    previous_[0] = left;
    previous_[1] = right;
  }
}

void AudioResampler::Flush(std::vector<float>* out) {
  // The last frame has no successor to blend towards, so it is repeated for the rest of its
  // interval.
  if (!passThrough_ && havePrevious_) {
    while (phase_ < 1.0) {
      out->push_back(previous_[0]);
      out->push_back(previous_[1]);
      phase_ += step_;
    }
  }
  Reset();
}

}  // namespace platform
