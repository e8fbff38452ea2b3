// The resampler at the mixer's own rate: frames pass as they are, mono on both sides and the
// first two of more channels, appended after what the output already holds.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio.h"
#include "platform/audio_resampler.h"

namespace {

using platform::AudioResampler;

TEST(AudioResamplerTest, AtTheOutputRateFramesPassAsTheyAreForEveryChannelCount) {
  for (int channels = 1; channels <= 3; ++channels) {
    SCOPED_TRACE(channels);
    std::vector<float> input;
    for (int i = 0; i < 5 * channels; ++i) input.push_back(static_cast<float>(i) * 0.5f);
    std::vector<float> out = {9.0f, 9.0f};
    AudioResampler resampler(static_cast<int>(platform::kAudioOutputRate), channels);
    resampler.Process(input.data(), 5, &out);
    resampler.Flush(&out);
    std::vector<float> expected = {9.0f, 9.0f};
    for (int i = 0; i < 5; ++i) {
      expected.push_back(input[i * channels]);
      expected.push_back(input[i * channels + (channels > 1 ? 1 : 0)]);
    }
    EXPECT_EQ(out, expected);
  }
}

}  // namespace
