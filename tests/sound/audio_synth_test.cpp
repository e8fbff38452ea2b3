// The generated demo sounds: each one is made, and they survive Ogg Vorbis encoding and the
// audio layer's decoder.
#include "content/synth/audio_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/synth/ogg_encoder.h"
#include "platform/audio_ogg.h"

namespace {

// The loudness a listener hears of a short effect: the loudest 50 ms, as dB of full scale.
double LoudestWindowDb(const std::vector<float>& frames) {
  constexpr size_t kWindow = AudioSynth::kRate / 20;
  const size_t n = frames.size() / 2;
  std::vector<double> energy(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) {
    energy[i + 1] =
        energy[i] + (frames[2 * i] * frames[2 * i] + frames[2 * i + 1] * frames[2 * i + 1]) / 2;
  }
  double loudest = n < kWindow ? energy[n] / kWindow : 0;
  for (size_t i = 0; i + kWindow <= n; i += 64) {
    loudest = std::max(loudest, (energy[i + kWindow] - energy[i]) / kWindow);
  }
  return 10 * std::log10(std::max(loudest, 1e-12));
}

// Every effect peaks at the same level, and within a band of loudness, so that a held tone (a
// square wave at that peak is 6 dB louder than anything else) never startles beside a chime.
TEST(AudioSynthTest, EverySoundIsMadeWithinFullScaleAndUnknownNamesAreRefused) {
  std::set<std::string> names;
  for (const AudioSynth::Recipe& recipe : AudioSynth::Catalogue()) {
    SCOPED_TRACE(recipe.name);
    EXPECT_TRUE(names.insert(recipe.name).second) << "names are unique";
    if (recipe.loop) continue;  // the long loops are checked once below
    std::vector<float> frames;
    ASSERT_TRUE(AudioSynth::Make(recipe.name, &frames));
    ASSERT_FALSE(frames.empty());
    float peak = 0;
    for (float v : frames) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.8f, 1e-3);
    const double loudness = LoudestWindowDb(frames);
    EXPECT_GE(loudness, -15.0);
    EXPECT_LE(loudness, -4.0);
  }
  std::vector<float> frames = {1.0f};
  EXPECT_FALSE(AudioSynth::Make("no_such_sound", &frames));
  EXPECT_TRUE(frames.empty());
}

TEST(AudioSynthTest, LoopsEncodeAndDecodeAtTheirLength) {
  std::vector<float> frames;
  ASSERT_TRUE(AudioSynth::Make("ambience_nature", &frames));
  std::vector<float> again;
  AudioSynth::Make("ambience_nature", &again);
  EXPECT_EQ(frames, again) << "the same sound every build";
  EXPECT_EQ(frames.size(), 12u * AudioSynth::kRate * 2);
  // The end meets the start: the loop point jumps no more than neighbours inside do.
  float largestStep = 0;
  for (size_t i = 2; i < frames.size(); i += 2) {
    largestStep = std::max(largestStep, std::fabs(frames[i] - frames[i - 2]));
  }
  EXPECT_LE(std::fabs(frames[0] - frames[frames.size() - 2]), largestStep);

  std::vector<uint8_t> ogg;
  ASSERT_TRUE(OggEncoder::Encode(frames, 2, AudioSynth::kRate, 0.4f, &ogg));
  std::unique_ptr<platform::OggSource> source =
      platform::OggSource::FromMemory(ogg.data(), ogg.size());
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Rate(), AudioSynth::kRate);
  EXPECT_EQ(source->Channels(), 2);
  std::vector<float> decoded(4096 * 2);
  size_t total = 0, got;
  while ((got = source->Read(decoded.data(), 4096)) > 0) total += got;
  EXPECT_EQ(total, frames.size() / 2);

  EXPECT_FALSE(OggEncoder::Encode(frames, 3, AudioSynth::kRate, 0.4f, &ogg));
}

}  // namespace
