#pragma once
// Sound effects and music. Sounds are samples decoded whole into memory and played on a new
// channel each time; music is a file stream played alone or through the playlist player.
// Everything is silent, and every operation does nothing, when the audio device failed to open.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "sound/music_player.h"

struct SoundRecord {
  platform::AudioHandle sample = 0;
  // The channels started by Play that may still sound; volume, stop and pause reach all of them.
  std::vector<platform::AudioHandle> channels;
  bool loop = false;
  bool paused = false;  // paused at the game's request
};

class SoundManager {
 public:
  using Handle = platform::AudioHandle;
  // Reads a whole data file: its bytes followed by two zero bytes, allocated with new[] and owned
  // by the caller; *size gets the byte count without the zeros. Null when there is no such file.
  using FileReader = std::function<uint8_t*(const char* path, unsigned* size)>;

  SoundManager();
  virtual ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // The process-wide audio device. A failed Init leaves the whole system silent.
  static void Init(platform::WindowObject* window);
  static void Shutdown();
  static bool IsAvailable();

  // Where sound files are read from; loose files until the engine provides the resource reader.
  void SetFileReader(FileReader reader);

  bool LoadSample(int id, const char* path, bool loop);
  void LoadSampleResource(int id, bool loop);
  void RegisterSample(Handle sample, int id, bool loop);
  void Play(int id, bool startPaused);
  void Stop(int id, int fadeMs);
  void StopAllExcept(int id);
  void SetSoundVolume(int volume);
  void PauseSounds(bool pause, bool onlyLooping, int exceptId);
  void SuspendSamples(bool pause);

  bool LoadMusic(int id, const char* path, bool loop);
  void PlayMusic(int id, bool restart, int fadeInMs);
  void StopMusicStream();
  void SetupPlaylist(const int* trackIds, const int* trackSeconds, int trackCount, bool shuffle,
                     const int* ambienceIds, int ambienceCount, const int* effectIds,
                     int effectCount, int mode, int fadeMs);
  void PauseMusic(bool pause);
  void SetMusicVolume(int volume);
  void FadeMusic(int percent, int ms);

  void OnAppActivate(bool active);
  // Once per engine tick: delivers the audio layer's notifications, then runs the playlist.
  void Update(int elapsedMs);

  // State, for the engine and tests.
  int GetSoundVolume() const { return soundVolume_; }
  int GetMusicVolume() const { return musicVolume_; }
  Handle GetMusicStream() const { return musicStream_; }
  Handle GetStream(int id) const;
  const SoundRecord* GetSound(int id) const;
  bool IsSuspended() const { return suspended_; }
  bool IsMusicPaused() const { return musicPaused_; }
  bool IsPlaylistActive() const { return playlistActive_; }
  MusicPlayer& GetPlayer() { return player_; }

 private:
  static void PruneChannels(SoundRecord& record);
  bool LoadSampleData(int id, const uint8_t* data, size_t size, bool loop, uint32_t extraFlags);

  std::map<int, std::unique_ptr<SoundRecord>> samples_;
  int soundVolume_ = 100;
  int musicVolume_ = 100;
  Handle musicStream_ = 0;
  std::map<int, Handle> streams_;
  bool suspended_ = false;
  bool musicPaused_ = false;
  bool playlistActive_ = false;
  // The channels that the application's deactivation paused, resumed on its activation.
  std::vector<Handle> suspendedChannels_;
  MusicPlayer player_;
  FileReader readFile_;
};
