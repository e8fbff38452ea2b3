#pragma once
// The playlist engine inside the sound manager: tracks that play one after another, each with a
// play time after which an ambience loop (with random effects over it) takes over for a while
// before the next track. The streams belong to the sound manager; the player only plays them.
#include <cstdint>
#include <set>
#include <vector>

#include "platform/audio.h"

class MusicPlayer {
 public:
  using Handle = platform::AudioHandle;

  MusicPlayer();
  virtual ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Empties the lists; nothing playing is touched.
  void Clear(bool markStopped);
  void AddTrack(Handle stream, int seconds);
  void AddAmbience(Handle stream);
  void AddEffect(Handle stream);
  void Shuffle();
  // mode 0 stops what plays and starts the list; 1 lets the playing track finish first (unless
  // ambience plays, then as 2); 2 fades what plays out over 500 ms while the list starts.
  void Start(int mode, int fadeMs);
  void Pause(bool pause);
  void Stop();
  void SetVolume(int volume);
  void FadeTo(int percent, int ms, bool markStopped);
  void Update(int elapsedMs);

  // The end-of-stream notification; delivered on the main thread by the audio layer's pump.
  static void EndSyncProc(Handle sync, Handle channel, uint32_t data, void* user);
  void OnTrackEnd(Handle channel);

  // State, for the sound manager and tests.
  Handle GetCurrent() const { return current_; }
  Handle GetPrevious() const { return previous_; }
  bool IsStopped() const { return stopped_; }
  bool IsPaused() const { return paused_; }
  bool IsAmbienceOn() const { return ambienceOn_; }
  int GetVolume() const { return volume_; }
  int GetTrackTimeLeft() const { return trackTimeLeft_; }
  int GetAmbienceTimeLeft() const { return ambienceTimeLeft_; }
  int GetEffectCountdown() const { return effectCountdown_; }
  size_t GetTrackCount() const { return tracks_.size(); }
  Handle GetTrack(size_t index) const { return tracks_[index].stream; }
  const std::vector<Handle>& GetEffects() const { return effects_; }

 private:
  struct Track {
    Handle stream;
    int seconds;
  };

  void PlayNext(int fadeMs);
  const Track& NextTrack();
  void StartAmbience();
  void PlayEffect();
  Handle NextEffect();
  // Starts a channel at volume 0 (or the volume), sliding up over fadeMs, paused when the
  // player is.
  void StartChannel(Handle channel, int fadeMs);
  // The track that plays on to its end under the ambience (or while fading out): pausing,
  // stopping and fading out reach it too, so it never sounds on untracked.
  Handle TrackTail() const;

  std::vector<Track> tracks_;
  std::vector<Handle> ambience_;
  std::vector<Handle> effects_;
  std::set<Handle> synced_;
  bool paused_ = false;
  bool stopped_ = true;
  int volume_ = 0;
  bool ambienceOn_ = false;
  Handle current_ = 0;
  Handle previous_ = 0;
  int ambienceTimeLeft_ = 0;
  int effectCountdown_ = 0;
  int trackTimeLeft_ = 0;
  size_t nextTrackIndex_ = 0;
  size_t nextEffectIndex_ = 0;
};
