/*
 * Runs one mixer behind a handle-based audio interface, with SDL as the output. Normally SDL's
 * callback renders from the mixer while a worker thread keeps its streams decoded ahead; in manual
 * mode neither drives it, and AudioRender does both jobs on the caller's thread. All calls share
 * g_audio, and its mixer pointer tells whether audio is open: without it they answer zero, false
 * or stopped. The manual and no-device switches are read by AudioInit, so they must be set before
 * it.
 */
#include "platform/audio.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/audio_ogg.h"
#include "platform/audio_wav.h"
#include "platform/files.h"

namespace platform {
namespace {

constexpr int kDeviceBufferFrames = 1024;
constexpr size_t kManualChunkFrames = 4096;
// The decoding thread tops a stream up once it has less than this left.
constexpr size_t kRefillBelowFrames = AudioMixer::kStreamAheadFrames * 3 / 4;

struct AudioSystem {
  std::unique_ptr<AudioMixer> mixer;
  SDL_AudioDeviceID device = 0;
  bool sdlAudio = false;
  bool manual = false;
  std::thread worker;
  std::mutex workerMutex;
  std::condition_variable wake;
  // Read and written under workerMutex while the worker runs.
  bool quit = false;
};

AudioSystem g_audio;
bool g_manualRender = false;
bool g_noDevice = false;

// Runs on SDL's audio thread. The length is in bytes and a stereo float frame takes 8, so 8192
// bytes are 1024 frames.
void DeviceCallback(void* user, Uint8* stream, int length) {
  auto* mixer = static_cast<AudioMixer*>(user);
  mixer->Render(reinterpret_cast<float*>(stream),
                static_cast<size_t>(length) / (2 * sizeof(float)));
}

void DecodeLoop(AudioMixer* mixer) {
  std::unique_lock<std::mutex> lock(g_audio.workerMutex);
  while (!g_audio.quit) {
    // Decoding happens with the lock released, so WakeDecoder and AudioFree never wait for it. A
    // wake-up sent meanwhile is lost, but the timed wait limits that delay to 20 ms.
    lock.unlock();
    if (mixer->StreamsNeed(kRefillBelowFrames)) mixer->FillStreams(AudioMixer::kStreamAheadFrames);
    lock.lock();
    // A quarter of the buffer plays in about 190 ms, so a look every 20 ms keeps well ahead.
    g_audio.wake.wait_for(lock, std::chrono::milliseconds(20));
  }
}

void WakeDecoder() {
  // Manual mode has no worker to wake.
  if (!g_audio.worker.joinable()) return;
  std::lock_guard<std::mutex> lock(g_audio.workerMutex);
  g_audio.wake.notify_one();
}

std::unique_ptr<AudioSource> OpenStreamSource(const char* path) {
  std::FILE* file = OpenFile(path, "rb");
  if (!file) return nullptr;
  uint8_t magic[4] = {0, 0, 0, 0};
  size_t got = std::fread(magic, 1, sizeof magic, file);
  // If the file cannot be rewound, the header counts as unread and the length test below turns the
  // file away.
  if (std::fseek(file, 0, SEEK_SET) != 0) got = 0;
  // The open file is handed on to the Ogg source and is not closed here.
  if (LooksLikeOgg(magic, got)) return OggSource::FromFile(file);
  if (got < 4 || std::memcmp(magic, "RIFF", 4) != 0) {
    std::fclose(file);  // neither kind: not worth reading whole
    return nullptr;
  }
  // A WAV stream is read whole: it is PCM already, and the file is closed at once.
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  std::fclose(file);
  return std::unique_ptr<AudioSource>(WavSource::Create(std::move(bytes)));
}

AudioMixer* Mixer() {
  return g_audio.mixer.get();
}

}  // namespace

bool AudioInit(int device, uint32_t frequency, uint32_t flags, WindowObject* window) {
  if (g_audio.mixer) return false;  // already open: a second open fails
  if (g_noDevice) return false;
  bool manual = g_manualRender;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    g_audio.sdlAudio = true;
  } else if (!manual) {
    return false;
  }
  auto mixer = std::make_unique<AudioMixer>();
  if (g_audio.sdlAudio) {
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = static_cast<int>(kAudioOutputRate);
    // Stereo floats are what DeviceCallback assumes, so the format and channel count must change
    // together with it.
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceBufferFrames;
    want.callback = DeviceCallback;
    want.userdata = mixer.get();
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware takes.
    g_audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  // Manual rendering needs no hardware, so it goes on without a device. If one did open, it stays
  // paused, as SDL opens it, and its callback does not compete with AudioRender.
  if (!g_audio.device && !manual) {
    // The audio subsystem stays initialised (SDL releases it at exit): quitting it waits for
    // SDL's device-watching thread, up to a tenth of a second on a machine without sound.
    g_audio.sdlAudio = false;
    return false;
  }
  g_audio.mixer = std::move(mixer);
  g_audio.manual = manual;
  if (!manual) {
    // An earlier AudioFree leaves this true, and the new worker would exit at once.
    g_audio.quit = false;
    g_audio.worker = std::thread(DecodeLoop, g_audio.mixer.get());
    // Playback starts last, when the mixer is stored and the decoder is running.
    SDL_PauseAudioDevice(g_audio.device, 0);
  }
  return true;
}

void AudioFree() {
  if (!g_audio.mixer) return;
  if (g_audio.device) {
    // The callback and the worker both hold a bare pointer to the mixer, so both must have ended
    // before it is destroyed.
    SDL_CloseAudioDevice(g_audio.device);  // waits for the callback to return
    g_audio.device = 0;
  }
  if (g_audio.worker.joinable()) {
    {
      std::lock_guard<std::mutex> lock(g_audio.workerMutex);
      g_audio.quit = true;
      g_audio.wake.notify_one();
    }
    g_audio.worker.join();
  }
  g_audio.mixer.reset();
  if (g_audio.sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_audio.sdlAudio = false;
  g_audio.manual = false;
}

bool AudioIsInitialized() {
  return g_audio.mixer != nullptr;
}

AudioHandle AudioSampleLoad(const void* data, size_t length, int maxChannels, uint32_t flags) {
  return Mixer() ? Mixer()->LoadSample(data, length, maxChannels, flags) : 0;
}

bool AudioSampleFree(AudioHandle sample) {
  return Mixer() && Mixer()->FreeSample(sample);
}

AudioHandle AudioSampleGetChannel(AudioHandle sample) {
  return Mixer() ? Mixer()->GetChannel(sample) : 0;
}

bool AudioSampleStop(AudioHandle sample) {
  return Mixer() && Mixer()->StopSample(sample);
}

AudioHandle AudioStreamCreateFile(const char* path, uint32_t flags) {
  if (!Mixer() || !path) return 0;
  return Mixer()->CreateStream(OpenStreamSource(path), flags);
}

bool AudioStreamFree(AudioHandle stream) {
  return Mixer() && Mixer()->FreeStream(stream);
}

bool AudioChannelPlay(AudioHandle channel, bool restart) {
  if (!Mixer() || !Mixer()->Play(channel, restart)) return false;
  // Starts decoding for the channel without waiting out the worker's 20 ms pause.
  WakeDecoder();
  return true;
}

bool AudioChannelStop(AudioHandle channel) {
  return Mixer() && Mixer()->Stop(channel);
}

bool AudioChannelPause(AudioHandle channel) {
  return Mixer() && Mixer()->Pause(channel);
}

int AudioChannelIsActive(AudioHandle channel) {
  return Mixer() ? Mixer()->IsActive(channel) : AUDIO_ACTIVE_STOPPED;
}

bool AudioChannelSetAttributes(AudioHandle channel, int frequency, int volume, int pan) {
  return Mixer() && Mixer()->SetAttributes(channel, volume, pan);
}

bool AudioChannelSlideAttributes(AudioHandle channel, int frequency, int volume, int pan,
                                 uint32_t ms) {
  return Mixer() && Mixer()->Slide(channel, volume, pan, ms);
}

AudioHandle AudioChannelSetSync(AudioHandle channel, uint32_t type, uint64_t param,
                                AudioSyncProc proc, void* user) {
  return Mixer() ? Mixer()->SetSync(channel, type, proc, user) : 0;
}

void AudioPump() {
  if (Mixer()) Mixer()->DeliverEvents();
}

void AudioSetManualRender(bool manual) {
  g_manualRender = manual;
}

size_t AudioRender(float* out, size_t frames) {
  // Refused outside manual mode, where the device callback renders from the same mixer. The buffer
  // must hold two floats per frame.
  if (!Mixer() || !g_audio.manual || !out) return 0;
  for (size_t done = 0; done < frames;) {
    // Each piece is decoded just before it is rendered: 10000 frames go as 4096, 4096 and 1808.
    size_t chunk = std::min(frames - done, kManualChunkFrames);
    Mixer()->FillStreams(chunk);
    Mixer()->Render(out + done * 2, chunk);
    done += chunk;
  }
  return frames;
}

void AudioSimulateNoDevice(bool none) {
  g_noDevice = none;
}

}  // namespace platform
