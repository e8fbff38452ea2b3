// The audio layer side by side with SDL_mixer: decoding a whole Ogg Vorbis sample at load, and
// mixing looping sample channels into 44.1 kHz stereo float.
//
// SDL_mixer mixes only from its device callback, so it runs on SDL's "disk" driver writing to
// /dev/null with no delay: the driver's thread then calls the mixer back to back, and a
// benchmark iteration waits for that thread to have mixed the same number of blocks that our
// mixer renders in one iteration by hand.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "content/synth/ogg_encoder.h"
#include "platform/audio.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlockFrames = 1024;
constexpr int kBlocksPerIteration = 16;

const std::vector<uint8_t>& OggFixture() {
  static const std::vector<uint8_t> ogg = [] {
    std::vector<float> samples(kRate * 2 * 2);
    for (size_t i = 0; i < samples.size() / 2; ++i) {
      float v = 0.3f * static_cast<float>(std::sin(2 * 3.14159265 * 440.0 * i / kRate));
      samples[i * 2] = samples[i * 2 + 1] = v;
    }
    std::vector<uint8_t> out;
    OggEncoder::Encode(samples, 2, kRate, 0.4f, &out);
    return out;
  }();
  return ogg;
}

void OurSampleLoad(benchmark::State& state) {
  platform::AudioSetManualRender(true);
  platform::AudioInit(1, kRate, 0, nullptr);
  const std::vector<uint8_t>& ogg = OggFixture();
  for (auto _ : state) {
    platform::AudioHandle sample = platform::AudioSampleLoad(ogg.data(), ogg.size(), 1, 0);
    benchmark::DoNotOptimize(sample);
    platform::AudioSampleFree(sample);
  }
  platform::AudioFree();
  platform::AudioSetManualRender(false);
}
BENCHMARK(OurSampleLoad)->Unit(benchmark::kMillisecond);

void SdlMixerSampleLoad(benchmark::State& state) {
  Mix_Init(MIX_INIT_OGG);
  Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, kBlockFrames, nullptr, 0);
  const std::vector<uint8_t>& ogg = OggFixture();
  for (auto _ : state) {
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(ogg.data(), static_cast<int>(ogg.size())), 1);
    benchmark::DoNotOptimize(chunk);
    Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
}
BENCHMARK(SdlMixerSampleLoad)->Unit(benchmark::kMillisecond);

void OurMixing(benchmark::State& state) {
  platform::AudioSetManualRender(true);
  platform::AudioInit(1, kRate, 0, nullptr);
  const std::vector<uint8_t>& ogg = OggFixture();
  const int channels = static_cast<int>(state.range(0));
  platform::AudioHandle sample =
      platform::AudioSampleLoad(ogg.data(), ogg.size(), channels, platform::AUDIO_SAMPLE_LOOP);
  for (int i = 0; i < channels; ++i) {
    platform::AudioHandle channel = platform::AudioSampleGetChannel(sample);
    platform::AudioChannelSetAttributes(channel, -1, 50, platform::AUDIO_KEEP_PAN);
    platform::AudioChannelPlay(channel, true);
  }
  std::vector<float> out(kBlockFrames * 2);
  for (auto _ : state) {
    for (int b = 0; b < kBlocksPerIteration; ++b) {
      platform::AudioRender(out.data(), kBlockFrames);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kBlocksPerIteration * kBlockFrames);
  platform::AudioFree();
  platform::AudioSetManualRender(false);
}
BENCHMARK(OurMixing)->Arg(1)->Arg(8)->Arg(32);

std::atomic<uint64_t> g_mixedBlocks{0};
void CountBlock(void*, Uint8*, int) {
  g_mixedBlocks.fetch_add(1, std::memory_order_release);
}

void SdlMixerMixing(benchmark::State& state) {
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, kBlockFrames, nullptr, 0) != 0) {
    state.SkipWithError("no SDL_mixer device");
    return;
  }
  const int channels = static_cast<int>(state.range(0));
  Mix_AllocateChannels(channels);
  const std::vector<uint8_t>& ogg = OggFixture();
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(ogg.data(), static_cast<int>(ogg.size())), 1);
  for (int i = 0; i < channels; ++i) {
    Mix_Volume(i, MIX_MAX_VOLUME / 2);
    Mix_PlayChannel(i, chunk, -1);
  }
  Mix_SetPostMix(CountBlock, nullptr);
  for (auto _ : state) {
    uint64_t until = g_mixedBlocks.load(std::memory_order_acquire) + kBlocksPerIteration;
    while (g_mixedBlocks.load(std::memory_order_acquire) < until) std::this_thread::yield();
  }
  state.SetItemsProcessed(state.iterations() * kBlocksPerIteration * kBlockFrames);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
}
BENCHMARK(SdlMixerMixing)->Arg(1)->Arg(8)->Arg(32)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // SDL_mixer's device thread runs flat out on the disk driver into /dev/null.
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
  SDL_Init(SDL_INIT_AUDIO);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
