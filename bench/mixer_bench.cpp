// The audio layer side by side with SDL_mixer: decoding a whole Ogg Vorbis sample at load, and
// mixing looping sample channels into 44.1 kHz stereo float.
//
// SDL_mixer mixes only from its device callback, so it runs on SDL's "disk" driver writing to
// /dev/null with no delay: the driver's thread then calls the mixer back to back. Its figure is
// the CPU time of that thread inside the mixer's callback only: a music hook, which the mixer
// calls first, and a post-mix hook, which it calls last, read the thread's CPU clock, so the
// device's writes and the hand-over between threads are left out, as they are for ours.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <atomic>
#include <cmath>
#include <mutex>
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

// Blocks mixed and the device thread's CPU time inside the mixer, updated together.
struct MixedTotals {
  uint64_t blocks = 0;
  uint64_t ns = 0;
};
std::mutex g_totalsMutex;
MixedTotals g_totals;
uint64_t g_blockStartNs = 0;  // written and read by the device thread only

MixedTotals Totals() {
  std::lock_guard<std::mutex> lock(g_totalsMutex);
  return g_totals;
}

uint64_t ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

void StartBlock(void*, Uint8*, int) {
  g_blockStartNs = ThreadCpuNs();
}

void EndBlock(void*, Uint8*, int) {
  const uint64_t ns = ThreadCpuNs() - g_blockStartNs;
  std::lock_guard<std::mutex> lock(g_totalsMutex);
  g_totals.ns += ns;
  ++g_totals.blocks;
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
  Mix_HookMusic(StartBlock, nullptr);
  Mix_SetPostMix(EndBlock, nullptr);
  for (auto _ : state) {
    const MixedTotals start = Totals();
    MixedTotals now = start;
    while (now.blocks < start.blocks + kBlocksPerIteration) {
      std::this_thread::yield();
      now = Totals();
    }
    // The mixer's CPU time for exactly kBlocksPerIteration blocks, at their average cost.
    const double perBlock =
        static_cast<double>(now.ns - start.ns) / static_cast<double>(now.blocks - start.blocks);
    state.SetIterationTime(perBlock * kBlocksPerIteration * 1e-9);
  }
  state.SetItemsProcessed(state.iterations() * kBlocksPerIteration * kBlockFrames);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HookMusic(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
}
// The manual time is the device thread's CPU time in the mixer; compare it with our CPU time.
BENCHMARK(SdlMixerMixing)->Arg(1)->Arg(8)->Arg(32)->UseManualTime();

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
