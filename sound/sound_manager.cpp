/*
 * Maps ids to loaded samples and streams and drives playback through the audio layer. Play takes a
 * channel from a sample and records it, so that later volume, stop and pause calls can find it;
 * PruneChannels drops the ones that have stopped. Music has one owner at a time: PlayMusic puts a
 * stream in musicStream_ and clears the playlist, while SetupPlaylist clears musicStream_ and
 * hands streams to player_. OnAppActivate pauses both kinds of sound and uses suspendedChannels_
 * to remember which channels to resume. Init must succeed before anything can be loaded.
 */
#include "sound/sound_manager.h"

#include <algorithm>

#include "engine/base/win_arith.h"
#include "platform/files.h"
#include "platform/resources.h"

namespace {

// The audio device; false means silence and every operation a no-op.
bool g_soundSystem = false;

constexpr int kSampleChannels = 10;  // a non-looping sound may overlap itself this often

// Loose file: the bytes and two zero bytes, as the resource manager gives them.
uint8_t* ReadLooseFile(const char* path, unsigned* size) {
  // Zeroed first, so a failed read reports no bytes along with the null pointer.
  if (size) *size = 0;
  std::vector<uint8_t> bytes;
  // The limit lets the size fit in unsigned and leaves room for the two extra bytes without
  // overflow.
  if (!path || !platform::ReadWholeFile(path, &bytes) || bytes.size() > 0x7FFFFFFF) return nullptr;
  uint8_t* data = new uint8_t[bytes.size() + 2];
  std::copy(bytes.begin(), bytes.end(), data);
  data[bytes.size()] = data[bytes.size() + 1] = 0;
  if (size) *size = static_cast<unsigned>(bytes.size());
  return data;
}

}  // namespace

SoundManager::SoundManager() : readFile_(ReadLooseFile) {}

SoundManager::~SoundManager() {
  for (auto& [id, record] : samples_) platform::AudioSampleFree(record->sample);
  samples_.clear();
  // Freeing a stream also drops its end notification, so none reaches the player afterwards.
  for (auto& [id, stream] : streams_) platform::AudioStreamFree(stream);
  streams_.clear();
}

void SoundManager::Init(platform::WindowObject* window) {
  // An open device is kept, while a failed attempt leaves the flag false, so a later call tries
  // again.
  if (g_soundSystem) return;
  g_soundSystem = platform::AudioInit(1, 44100, 0, window);
}

void SoundManager::Shutdown() {
  if (!g_soundSystem) return;
  g_soundSystem = false;
  platform::AudioFree();
}

bool SoundManager::IsAvailable() {
  return g_soundSystem;
}

void SoundManager::SetFileReader(FileReader reader) {
  // An empty reader falls back to loose files, so LoadSample can call readFile_ without testing
  // it.
  readFile_ = reader ? std::move(reader) : FileReader(ReadLooseFile);
}

bool SoundManager::LoadSample(int id, const char* path, bool loop) {
  if (!g_soundSystem || !path) return false;
  if (samples_.count(id)) return true;  // the first registration wins
  unsigned size = 0;
  uint8_t* data = readFile_(path, &size);
  // An empty file yields a buffer but size 0, so it counts as not loaded; the buffer is released
  // below either way.
  bool loaded = data && size > 0 && LoadSampleData(id, data, size, loop, 0);
  delete[] data;
  return loaded;
}

void SoundManager::LoadSampleResource(int id, bool loop) {
  if (!g_soundSystem || samples_.count(id)) return;
  const uint8_t* data = nullptr;
  size_t size = 0;
  // The data still belongs to the resource, so unlike LoadSample nothing is deleted here.
  if (!platform::FindResourceData("WAVE", id, &data, &size) || size == 0) return;
  LoadSampleData(id, data, size, loop, platform::AUDIO_SAMPLE_OVER_VOL);
}

bool SoundManager::LoadSampleData(int id, const uint8_t* data, size_t size, bool loop,
                                  uint32_t extraFlags) {
  uint32_t flags = (loop ? platform::AUDIO_SAMPLE_LOOP : 0) | extraFlags;
  // A looping sound gets a single channel, so repeated plays cannot layer the loop over itself.
  Handle sample = platform::AudioSampleLoad(data, size, loop ? 1 : kSampleChannels, flags);
  if (!sample) return false;
  RegisterSample(sample, id, loop);
  return true;
}

// Takes over the sample, which the destructor frees. The volume is set on the sample itself, so
// channels taken from it later begin at that level.
void SoundManager::RegisterSample(Handle sample, int id, bool loop) {
  if (!sample) return;
  platform::AudioChannelSetAttributes(sample, platform::AUDIO_KEEP_FREQUENCY, soundVolume_,
                                      platform::AUDIO_KEEP_PAN);
  auto record = std::make_unique<SoundRecord>();
  record->sample = sample;
  record->loop = loop;
  samples_[id] = std::move(record);
}

const SoundRecord* SoundManager::GetSound(int id) const {
  auto it = samples_.find(id);
  return it == samples_.end() ? nullptr : it->second.get();
}

SoundManager::Handle SoundManager::GetStream(int id) const {
  auto it = streams_.find(id);
  return it == streams_.end() ? 0 : it->second;
}

// Paused channels stay in the list, since a resume must still find them. Without this the list
// would grow with each Play and hold handles that no longer sound.
void SoundManager::PruneChannels(SoundRecord& record) {
  auto& channels = record.channels;
  channels.erase(std::remove_if(channels.begin(), channels.end(),
                                [](Handle channel) {
                                  return platform::AudioChannelIsActive(channel) ==
                                         platform::AUDIO_ACTIVE_STOPPED;
                                }),
                 channels.end());
}

void SoundManager::Play(int id, bool startPaused) {
  // A sound requested while the application is inactive is dropped, not kept for later.
  if (!g_soundSystem || suspended_) return;
  auto it = samples_.find(id);
  if (it == samples_.end()) return;
  SoundRecord& record = *it->second;
  Handle channel = platform::AudioSampleGetChannel(record.sample);
  if (!channel) return;   // every channel of the sound is busy
  PruneChannels(record);  // after: the new channel may have displaced an old one
  platform::AudioChannelSetAttributes(channel, platform::AUDIO_KEEP_FREQUENCY, soundVolume_,
                                      platform::AUDIO_KEEP_PAN);
  platform::AudioChannelPlay(channel, true);
  record.channels.push_back(channel);
  // The channel is started and then paused because PauseSounds resumes only channels that report
  // the paused state.
  if (startPaused) {
    platform::AudioChannelPause(channel);
    record.paused = true;
  }
}

void SoundManager::Stop(int id, int fadeMs) {
  if (!g_soundSystem) return;
  auto it = samples_.find(id);
  if (it == samples_.end()) return;
  SoundRecord& record = *it->second;
  if (fadeMs <= 0) {
    platform::AudioSampleStop(record.sample);
    record.channels.clear();
  } else {
    // The handles stay listed during the fade, so a pause still reaches them; PruneChannels
    // removes them once the slide has stopped them.
    for (Handle channel : record.channels) {
      // A paused channel would never finish its fade, so it stops at once.
      if (platform::AudioChannelIsActive(channel) == platform::AUDIO_ACTIVE_PAUSED) {
        platform::AudioChannelStop(channel);
      } else {
        platform::AudioChannelSlideAttributes(channel, platform::AUDIO_KEEP_FREQUENCY,
                                              platform::AUDIO_FADE_OUT_STOP,
                                              platform::AUDIO_KEEP_PAN, fadeMs);
      }
    }
  }
  record.paused = false;
}

// An id that is not loaded excludes nothing, so every sound stops.
void SoundManager::StopAllExcept(int id) {
  if (!g_soundSystem) return;
  for (auto& [soundId, record] : samples_) {
    if (soundId == id) continue;
    platform::AudioSampleStop(record->sample);
    record->channels.clear();
    record->paused = false;
  }
}

void SoundManager::SetSoundVolume(int volume) {
  if (!g_soundSystem) return;
  soundVolume_ = volume;  // 0 to 100, bounded by the engine's volume setters
  for (auto& [id, record] : samples_) {
    // Later channels start at the new volume too.
    platform::AudioChannelSetAttributes(record->sample, platform::AUDIO_KEEP_FREQUENCY,
                                        soundVolume_, platform::AUDIO_KEEP_PAN);
    PruneChannels(*record);
    for (Handle channel : record->channels) {
      platform::AudioChannelSetAttributes(channel, platform::AUDIO_KEEP_FREQUENCY, soundVolume_,
                                          platform::AUDIO_KEEP_PAN);
    }
  }
}

void SoundManager::PauseSounds(bool pause, bool onlyLooping, int exceptId) {
  if (!g_soundSystem) return;
  for (auto& [id, record] : samples_) {
    if ((onlyLooping && !record->loop) || id == exceptId) continue;
    PruneChannels(*record);
    for (Handle channel : record->channels) {
      // Looked up afresh for each channel, because the erase and push_back below invalidate
      // iterators. Example: deactivation paused a channel and listed it; a game pause takes it off
      // the list, and a game resume before activation puts it back, so it sounds again on
      // activation.
      auto held = std::find(suspendedChannels_.begin(), suspendedChannels_.end(), channel);
      int state = platform::AudioChannelIsActive(channel);
      if (pause) {
        // Paused by the game now, so activation must not resume it.
        if (held != suspendedChannels_.end()) suspendedChannels_.erase(held);
        if (state == platform::AUDIO_ACTIVE_PLAYING) platform::AudioChannelPause(channel);
      } else if (state == platform::AUDIO_ACTIVE_PAUSED) {
        // While the application is inactive the resume waits for its activation.
        if (!suspended_) {
          platform::AudioChannelPlay(channel, false);
        } else if (held == suspendedChannels_.end()) {
          suspendedChannels_.push_back(channel);
        }
      }
    }
    record->paused = pause;
  }
}

void SoundManager::SuspendSamples(bool pause) {
  if (!g_soundSystem) return;
  if (pause) {
    for (auto& [id, record] : samples_) {
      PruneChannels(*record);
      for (Handle channel : record->channels) {
        // Channels that the game has already paused are not listed, so activation leaves them
        // alone.
        if (platform::AudioChannelIsActive(channel) == platform::AUDIO_ACTIVE_PLAYING) {
          platform::AudioChannelPause(channel);
          suspendedChannels_.push_back(channel);
        }
      }
    }
  } else {
    // Exactly what the suspension paused resumes; what the game paused stays paused.
    for (Handle channel : suspendedChannels_) {
      // A channel stopped while the application was inactive may still be listed; the check keeps
      // it from starting again.
      if (platform::AudioChannelIsActive(channel) == platform::AUDIO_ACTIVE_PAUSED) {
        platform::AudioChannelPlay(channel, false);
      }
    }
    suspendedChannels_.clear();
  }
}

bool SoundManager::LoadMusic(int id, const char* path, bool loop) {
  if (!g_soundSystem || !path) return false;
  if (streams_.count(id)) return true;
  // The stream opens the path itself, so a reader given to SetFileReader has no effect on music.
  Handle stream = platform::AudioStreamCreateFile(path, loop ? platform::AUDIO_SAMPLE_LOOP : 0);
  if (!stream) return false;
  streams_[id] = stream;
  return true;
}

void SoundManager::PlayMusic(int id, bool restart, int fadeInMs) {
  if (!g_soundSystem) return;
  Handle stream = GetStream(id);
  // Asking for the music already playing leaves it running, or resumes it if paused. During a
  // suspension the resume is left to OnAppActivate.
  if (!restart && stream && stream == musicStream_) {
    if (musicPaused_ && !suspended_) PauseMusic(false);
    return;
  }
  // Must run while playlistActive_ is still set, since that flag is what makes it stop the player.
  // An unknown id gets this far too, so it ends the old music and leaves silence.
  StopMusicStream();
  if (playlistActive_) {
    player_.Clear(true);
    playlistActive_ = false;
  }
  if (!stream) return;
  musicStream_ = stream;
  bool fade = fadeInMs > 0;
  platform::AudioChannelSetAttributes(stream, platform::AUDIO_KEEP_FREQUENCY,
                                      fade ? 0 : musicVolume_, platform::AUDIO_KEEP_PAN);
  platform::AudioChannelPlay(stream, restart);
  if (fade) {
    platform::AudioChannelSlideAttributes(stream, platform::AUDIO_KEEP_FREQUENCY, musicVolume_,
                                          platform::AUDIO_KEEP_PAN, fadeInMs);
  }
  // Started and then paused, with musicPaused_ set, so that PauseMusic(false) on activation does
  // not return early and finds a paused channel to resume.
  if (suspended_) {
    platform::AudioChannelPause(stream);
    musicPaused_ = true;
  } else {
    musicPaused_ = false;
  }
}

void SoundManager::StopMusicStream() {
  if (!g_soundSystem) return;
  if (musicStream_) {
    platform::AudioChannelStop(musicStream_);
    musicStream_ = 0;
  } else if (playlistActive_) {
    player_.Stop();
  }
}

void SoundManager::SetupPlaylist(const int* trackIds, const int* trackSeconds, int trackCount,
                                 bool shuffle, const int* ambienceIds, int ambienceCount,
                                 const int* effectIds, int effectCount, int mode, int fadeMs) {
  if (!g_soundSystem) return;
  if (musicStream_) {
    platform::AudioChannelStop(musicStream_);
    musicStream_ = 0;
  }
  // Only the lists are emptied: the player must still know its current track for mode 1 to let it
  // finish.
  player_.Clear(false);
  // Each list ends at its count or at its first 0 id; 0 is never a stream (no ambience, no
  // effect).
  for (int i = 0; trackIds && i < trackCount && trackIds[i] != 0; ++i) {
    if (Handle stream = GetStream(trackIds[i])) {
      player_.AddTrack(stream, trackSeconds ? trackSeconds[i] : 0);
    }
  }
  for (int i = 0; ambienceIds && i < ambienceCount && ambienceIds[i] != 0; ++i) {
    if (Handle stream = GetStream(ambienceIds[i])) player_.AddAmbience(stream);
  }
  for (int i = 0; effectIds && i < effectCount && effectIds[i] != 0; ++i) {
    if (Handle stream = GetStream(effectIds[i])) player_.AddEffect(stream);
  }
  if (shuffle) player_.Shuffle();
  // If the player is paused, the first track starts paused too and waits for PauseMusic(false).
  player_.Start(mode, fadeMs);
  playlistActive_ = true;
}

void SoundManager::PauseMusic(bool pause) {
  if (!g_soundSystem || musicPaused_ == pause) return;
  musicPaused_ = pause;
  if (musicStream_) {
    int state = platform::AudioChannelIsActive(musicStream_);
    if (pause && state == platform::AUDIO_ACTIVE_PLAYING) {
      platform::AudioChannelPause(musicStream_);
    } else if (!pause && state == platform::AUDIO_ACTIVE_PAUSED) {
      platform::AudioChannelPlay(musicStream_, false);
    }
  }
  // Passed on even when a single stream plays, so the player's own pause flag follows and a
  // playlist set up meanwhile starts paused.
  player_.Pause(pause);
}

void SoundManager::SetMusicVolume(int volume) {
  if (!g_soundSystem) return;
  musicVolume_ = volume;  // 0 to 100, bounded by the engine's volume setters
  if (musicStream_) {
    platform::AudioChannelSetAttributes(musicStream_, platform::AUDIO_KEEP_FREQUENCY, musicVolume_,
                                        platform::AUDIO_KEEP_PAN);
  }
  // The player holds its own volume, which begins at 0, so it is told even when no playlist is
  // active.
  player_.SetVolume(musicVolume_);
}

void SoundManager::FadeMusic(int percent, int ms) {
  if (!g_soundSystem) return;
  ms = std::max(ms, 0);  // the audio layer counts slides unsigned: less than none is none
  if (musicStream_) {
    // At musicVolume_ 80, 25 percent slides to 20; musicVolume_ is unchanged, so the next
    // PlayMusic uses 80 again.
    int target = percent == 0 ? platform::AUDIO_FADE_OUT_STOP : MulDiv(musicVolume_, percent, 100);
    platform::AudioChannelSlideAttributes(musicStream_, platform::AUDIO_KEEP_FREQUENCY, target,
                                          platform::AUDIO_KEEP_PAN, ms);
    // Forgetting the stream also means that PlayMusic with the same id starts it again instead of
    // taking it as already playing.
    if (percent == 0) musicStream_ = 0;  // the slide stops it
  } else if (playlistActive_) {
    // Marking the player stopped keeps it from following a fade to 0 with another track.
    player_.FadeTo(percent, ms, true);
  }
}

void SoundManager::OnAppActivate(bool active) {
  if (!g_soundSystem) return;
  // Acting only on a change makes repeated notices harmless. While suspended_ is set, Play drops
  // new sounds and PauseSounds defers its resumes.
  if (!active && !suspended_) {
    PauseMusic(true);
    SuspendSamples(true);
    suspended_ = true;
  } else if (active && suspended_) {
    PauseMusic(false);
    SuspendSamples(false);
    suspended_ = false;
  }
}

void SoundManager::Update(int elapsedMs) {
  // Pumped first, so a track's end reaches OnTrackEnd before the countdowns advance. With no
  // playlist started the player is marked stopped and its Update returns at once.
  platform::AudioPump();
  player_.Update(elapsedMs);
}
