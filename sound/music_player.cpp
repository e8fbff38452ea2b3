/*
 * Alternates between timed tracks and ambience, with current_ holding the stream now in charge.
 * PlayNext starts a track and sets its countdown; Update runs that down and calls StartAmbience,
 * then runs the ambience time down and calls PlayNext again. OnTrackEnd, reached from the end
 * notification, moves on when a track runs out by itself. previous_ still holds the last track
 * after current_ has changed, which is how TrackTail finds it. Fill the lists before calling
 * Start, since PlayNext does nothing without tracks.
 */
#include "sound/music_player.h"

#include <utility>

#include "engine/base/random.h"
#include "engine/base/win_arith.h"

namespace {

using platform::AUDIO_KEEP_FREQUENCY;
using platform::AUDIO_KEEP_PAN;

constexpr int kAmbienceFadeInMs = 500;
constexpr int kAmbienceFadeOutMs = 1000;
constexpr int kTrackAfterAmbienceFadeMs = 1000;
constexpr int kModeTwoFadeOutMs = 500;

// Every entry leaves its place: position k swaps with one strictly before it.
template <typename T>
void ShuffleCycle(std::vector<T>& items) {
  // {A, B, C} becomes {B, A, C} at k = 1; then C swaps with position 0 or 1, giving {C, A, B} or
  // {B, C, A}. Starting at 1 also keeps % k from dividing by zero.
  for (size_t k = 1; k < items.size(); ++k) {
    std::swap(items[k], items[static_cast<size_t>(RandomNext() & 0x7FFF) % k]);
  }
}

}  // namespace

MusicPlayer::MusicPlayer() = default;
MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::Clear(bool markStopped) {
  tracks_.clear();
  ambience_.clear();
  effects_.clear();
  if (markStopped) stopped_ = true;
}

void MusicPlayer::AddTrack(Handle stream, int seconds) {
  // synced_ outlives Clear, so a stream used again in a later list keeps its single notification;
  // a second one would report the same end twice.
  if (!synced_.count(stream)) {
    platform::AudioChannelSetSync(stream, platform::AUDIO_SYNC_END, 0, &MusicPlayer::EndSyncProc,
                                  this);
    synced_.insert(stream);
  }
  tracks_.push_back({stream, seconds});
}

void MusicPlayer::AddAmbience(Handle stream) {
  ambience_.push_back(stream);
}

void MusicPlayer::AddEffect(Handle stream) {
  effects_.push_back(stream);
}

void MusicPlayer::Shuffle() {
  ShuffleCycle(tracks_);
}

void MusicPlayer::Start(int mode, int fadeMs) {
  nextTrackIndex_ = 0;
  if (current_ && mode == 1 && !ambienceOn_) {
    stopped_ = false;  // the track plays on; the new list follows its end
    return;
  }
  if (current_) {
    if (mode == 2 || mode == 1) {
      FadeTo(0, kModeTwoFadeOutMs, false);
    } else {
      // Mode 0, and any unknown mode: nothing may go on playing untracked.
      Stop();
    }
  }
  PlayNext(fadeMs);
  // Set last because Stop above sets stopped_, which would keep Update and OnTrackEnd idle.
  stopped_ = false;
}

void MusicPlayer::Pause(bool pause) {
  paused_ = pause;
  auto apply = [pause](Handle channel) {
    // The state check keeps a resume from starting a channel that had already stopped, such as an
    // effect that is not sounding.
    int state = platform::AudioChannelIsActive(channel);
    if (pause && state == platform::AUDIO_ACTIVE_PLAYING) {
      platform::AudioChannelPause(channel);
    } else if (!pause && state == platform::AUDIO_ACTIVE_PAUSED) {
      platform::AudioChannelPlay(channel, false);
    }
  };
  if (current_) apply(current_);
  if (Handle tail = TrackTail()) apply(tail);
  for (Handle effect : effects_) apply(effect);
}

MusicPlayer::Handle MusicPlayer::TrackTail() const {
  // PlayNext sets both handles alike, so there is no tail while a track is current; StartAmbience,
  // Stop and a fade to 0 change only current_.
  return previous_ != current_ ? previous_ : 0;
}

void MusicPlayer::Stop() {
  if (current_) platform::AudioChannelStop(current_);
  if (Handle tail = TrackTail()) platform::AudioChannelStop(tail);
  current_ = 0;
  for (Handle effect : effects_) platform::AudioChannelStop(effect);
  stopped_ = true;
}

void MusicPlayer::SetVolume(int volume) {
  if (current_) {
    platform::AudioChannelSetAttributes(current_, AUDIO_KEEP_FREQUENCY, volume, AUDIO_KEEP_PAN);
  }
  for (Handle effect : effects_) {
    platform::AudioChannelSetAttributes(effect, AUDIO_KEEP_FREQUENCY, volume, AUDIO_KEEP_PAN);
  }
  volume_ = volume;
}

void MusicPlayer::FadeTo(int percent, int ms, bool markStopped) {
  // With volume_ at 80, 50 percent slides to 40. volume_ itself stays, so channels started later
  // come in at the full level.
  int target = percent == 0 ? platform::AUDIO_FADE_OUT_STOP : MulDiv(volume_, percent, 100);
  if (current_) {
    platform::AudioChannelSlideAttributes(current_, AUDIO_KEEP_FREQUENCY, target, AUDIO_KEEP_PAN,
                                          ms);
  }
  for (Handle effect : effects_) {
    platform::AudioChannelSlideAttributes(effect, AUDIO_KEEP_FREQUENCY, target, AUDIO_KEEP_PAN, ms);
  }
  Handle tail = TrackTail();
  if (percent == 0 && tail) {
    platform::AudioChannelSlideAttributes(tail, AUDIO_KEEP_FREQUENCY, target, AUDIO_KEEP_PAN, ms);
  }
  if (percent == 0) {
    // With current_ cleared, OnTrackEnd ignores the end of the faded stream.
    current_ = 0;
    if (markStopped) stopped_ = true;
  }
}

void MusicPlayer::Update(int elapsedMs) {
  if (paused_ || stopped_) return;
  if (trackTimeLeft_ > 0) {
    trackTimeLeft_ -= elapsedMs;
    if (trackTimeLeft_ <= 0) {
      trackTimeLeft_ = 0;
      // The track plays on to its end under the ambience; its end is then ignored.
      if (!ambience_.empty()) StartAmbience();
    }
  } else if (ambienceTimeLeft_ > 0) {
    ambienceTimeLeft_ -= elapsedMs;
    if (ambienceTimeLeft_ <= 0) {
      ambienceTimeLeft_ = 0;
      // The fade must come first: PlayNext overwrites current_ and previous_, and the fade would
      // then hit the new track.
      FadeTo(0, kAmbienceFadeOutMs, false);
      PlayNext(kTrackAfterAmbienceFadeMs);
    }
  }
  // Tested after the switch above, so no effect starts once PlayNext has turned the ambience off.
  if (ambienceOn_ && effectCountdown_ > 0) {
    effectCountdown_ -= elapsedMs;
    if (effectCountdown_ <= 0) {
      PlayEffect();
      effectCountdown_ = (Random(3) + 2) * 1000;
    }
  }
}

void MusicPlayer::EndSyncProc(Handle sync, Handle channel, uint32_t data, void* user) {
  if (user) static_cast<MusicPlayer*>(user)->OnTrackEnd(channel);
}

void MusicPlayer::OnTrackEnd(Handle channel) {
  // A track ending under the ambience is no longer current_ and stops here. A current track that
  // ends with play time left, while there is ambience, changes nothing below; the countdown in
  // Update brings the ambience in.
  if (channel != current_ || stopped_) return;
  if (ambience_.empty()) {
    PlayNext(0);
  } else if (!ambienceOn_ && trackTimeLeft_ <= 0) {
    // A track whose play time is over (or was never given) ends with no ambience yet: bring it
    // in now rather than fall silent.
    StartAmbience();
  }
}

const MusicPlayer::Track& MusicPlayer::NextTrack() {
  // Needs a non-empty list, which PlayNext checks; the % below would otherwise divide by zero.
  if (nextTrackIndex_ >= tracks_.size()) nextTrackIndex_ = 0;
  const Track& track = tracks_[nextTrackIndex_];
  nextTrackIndex_ = (nextTrackIndex_ + 1) % tracks_.size();
  return track;
}

void MusicPlayer::StartChannel(Handle channel, int fadeMs) {
  bool fade = fadeMs > 0;
  // The starting volume is set before playback, so a fade-in does not begin with a burst at the
  // old level.
  platform::AudioChannelSetAttributes(channel, AUDIO_KEEP_FREQUENCY, fade ? 0 : volume_,
                                      AUDIO_KEEP_PAN);
  platform::AudioChannelPlay(channel, true);
  if (fade) {
    platform::AudioChannelSlideAttributes(channel, AUDIO_KEEP_FREQUENCY, volume_, AUDIO_KEEP_PAN,
                                          fadeMs);
  }
  if (paused_) platform::AudioChannelPause(channel);
}

void MusicPlayer::PlayNext(int fadeMs) {
  if (tracks_.empty()) return;
  ambienceOn_ = false;
  const Track* track = &NextTrack();
  // Avoids repeating the last track, even across an ambience; a list of one wraps round and
  // repeats it anyway.
  if (track->stream == previous_) track = &NextTrack();
  previous_ = current_ = track->stream;
  StartChannel(current_, fadeMs);
  // 0 means untimed: Update counts nothing down, and the track's own end decides what follows.
  trackTimeLeft_ = track->seconds > 0 ? track->seconds * 1000 : 0;
}

void MusicPlayer::StartAmbience() {
  if (ambience_.empty()) return;
  ambienceOn_ = true;
  current_ =
      ambience_.size() > 1 ? ambience_[Random(static_cast<int>(ambience_.size()))] : ambience_[0];
  StartChannel(current_, kAmbienceFadeInMs);
  ambienceTimeLeft_ = (Random(10) + 25) * 1000;
  effectCountdown_ = (Random(3) + 2) * 1000;
  ShuffleCycle(effects_);
  nextEffectIndex_ = 0;
}

MusicPlayer::Handle MusicPlayer::NextEffect() {
  if (nextEffectIndex_ >= effects_.size()) nextEffectIndex_ = 0;
  Handle effect = effects_[nextEffectIndex_];
  nextEffectIndex_ = (nextEffectIndex_ + 1) % effects_.size();
  return effect;
}

void MusicPlayer::PlayEffect() {
  if (effects_.empty()) return;
  Handle effect = NextEffect();
  // The pan runs from -50 to 49 and the level below from 75 to 99 percent of volume_: a draw of 5
  // at volume 80 gives 64.
  int pan = Random(100) - 50;
  // The effect's own level; the player's volume stays as it is.
  int level = MulDiv(Random(25) + 75, volume_, 100);
  platform::AudioChannelSetAttributes(effect, AUDIO_KEEP_FREQUENCY, level, pan);
  platform::AudioChannelPlay(effect, true);
  if (paused_) platform::AudioChannelPause(effect);
}
