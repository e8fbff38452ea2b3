/*
 * Turns generated samples into sound files and reads the platform layer's mix back as numbers.
 * Interleaved floats from Constant, Ramp or a test go through MakeWav, while MakeOgg makes its own
 * tone; WriteTempFile then gives the bytes a path and remembers it for removal at exit. Render
 * pulls stereo frames from the mixer, and MeanLevel and Rms boil them down. A ManualAudio has to
 * be alive around Render, because its constructor selects manual rendering and opens the layer.
 */
#include "tests/platform/audio_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "content/synth/ogg_encoder.h"
#include "platform/audio.h"

namespace sound_test {
namespace {

// Low byte first, the order RIFF uses: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(v & 0xFF);
  out->push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The files the tests wrote, removed when the process ends.
struct TempFiles {
  std::vector<std::string> paths;
  ~TempFiles() {
    for (const std::string& path : paths) std::remove(path.c_str());
  }
};
TempFiles g_tempFiles;

}  // namespace

std::vector<uint8_t> MakeWav(const std::vector<float>& samples, int channels, int rate, int bits,
                             bool isFloat) {
  std::vector<uint8_t> data;
  for (float s : samples) {
    if (isFloat) {
      uint32_t raw;
      std::memcpy(&raw, &s, 4);
      Put32(&data, raw);
      continue;
    }
    // Full scale is 2^(bits-1), so at 16 bits 0.5 gives 16384, while 1.0 gives 32768 and is
    // clamped to 32767.
    double scaled = std::round(s * std::pow(2.0, bits - 1));
    double top = std::pow(2.0, bits - 1) - 1;
    int64_t v = static_cast<int64_t>(std::fmax(-top - 1, std::fmin(top, scaled)));
    // 8-bit WAV samples are unsigned with silence at 128, so -128..127 moves to 0..255.
    if (bits == 8) v += 128;
    for (int b = 0; b < bits / 8; ++b) data.push_back(static_cast<uint8_t>((v >> (8 * b)) & 0xFF));
  }
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36.
  Put32(&out, static_cast<uint32_t>(36 + data.size()));
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
  Put32(&out, 16);
  // Format tag 3 is IEEE float, 1 is integer PCM.
  Put16(&out, isFloat ? 3 : 1);
  Put16(&out, channels);
  Put32(&out, rate);
  Put32(&out, rate * channels * bits / 8);
  Put16(&out, channels * bits / 8);
  Put16(&out, bits);
  for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
  Put32(&out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<float> Constant(size_t frames, float value) {
  return std::vector<float>(frames * 2, value);
}

std::vector<float> Ramp(size_t frames, float step) {
  std::vector<float> out(frames * 2);
  for (size_t i = 0; i < frames; ++i) out[i * 2] = out[i * 2 + 1] = i * step;
  return out;
}

std::vector<uint8_t> MakeOgg(double seconds, double frequency, float level, int channels,
                             int rate) {
  size_t frames = static_cast<size_t>(seconds * rate);
  std::vector<float> samples(frames * channels);
  for (size_t i = 0; i < frames; ++i) {
    float v = level * static_cast<float>(std::sin(2 * 3.14159265358979 * frequency * i / rate));
    for (int c = 0; c < channels; ++c) samples[i * channels + c] = v;
  }
  std::vector<uint8_t> out;
  EXPECT_TRUE(OggEncoder::Encode(samples, channels, rate, 0.5f, &out));
  return out;
}

std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  // Tests run side by side in separate processes (and other checkouts): a token drawn once per
  // process and the test's name keep every file to its writer.
  static const std::string token = std::to_string(std::random_device()());
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  // Outside a running test gtest has no current test, and the owner part stays empty.
  std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
  std::string path = testing::TempDir() + "sound_test_" + token + "_" + owner + "_" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr) << path;
  g_tempFiles.paths.push_back(path);
  if (file) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return path;
}

ManualAudio::ManualAudio() {
  platform::AudioSetManualRender(true);
  ok_ = platform::AudioInit(1, kRate, 0, nullptr);
}

ManualAudio::~ManualAudio() {
  platform::AudioFree();
  platform::AudioSetManualRender(false);
}

std::vector<float> Render(size_t frames) {
  // -9 is far outside the normal sample range, so frames the mixer left unwritten stand out in
  // later checks.
  std::vector<float> out(frames * 2, -9.0f);
  EXPECT_EQ(platform::AudioRender(out.data(), frames), frames);
  return out;
}

// The caller keeps first + count within the mix's frames; a count of zero gives 0 instead of a
// division by zero.
float MeanLevel(const std::vector<float>& mix, size_t first, size_t count, int side) {
  double sum = 0;
  for (size_t i = first; i < first + count; ++i) sum += mix[i * 2 + side];
  return count ? static_cast<float>(sum / count) : 0.0f;
}

float Rms(const std::vector<float>& mix) {
  double sum = 0;
  for (float v : mix) sum += static_cast<double>(v) * v;
  return mix.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / mix.size()));
}

}  // namespace sound_test
