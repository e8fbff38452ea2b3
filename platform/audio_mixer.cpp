/*
 * Decodes WAV and Ogg data into 44.1 kHz stereo float and mixes the playing channels into one
 * output buffer. A sample is decoded whole when loaded, and its channels share that buffer, each
 * with its own position. A stream moves in pieces: Decode fills a Decoded without the mixer lock,
 * Append puts it into the stream's ring under the lock, and RenderStream plays from there.
 * Rendering queues end notifications, and DeliverEvents calls them later. Code that needs both
 * locks takes decodeMutex before mutex_; the reverse order could deadlock.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <vector>

#include "platform/audio_ogg.h"
#include "platform/audio_resampler.h"
#include "platform/audio_wav.h"

namespace platform {
namespace {

// A sample longer than this is refused rather than decoded into a huge buffer.
constexpr size_t kMaxSampleFrames = static_cast<size_t>(kAudioOutputRate) * 60 * 5;
// The largest single read from a source, in source frames. FillStream also caps each request with
// it, so it rechecks the stream's state between pieces.
constexpr size_t kDecodeChunkFrames = 4096;

// 50 becomes 0.5. AUDIO_KEEP_VOLUME (-1) would clamp to silence, so callers test for it first.
float VolumeGain(int volume) {
  return std::clamp(volume, 0, 100) / 100.0f;
}
// AUDIO_KEEP_PAN (-101) would clamp to hard left, so callers have to filter it out.
float PanValue(int pan) {
  return std::clamp(pan, -100, 100) / 100.0f;
}

// Whether frames more source frames at rate still fit a sample of `have` mixer frames. Checked
// before resampling: at a very low rate a few source frames become a great many.
bool FitsSample(size_t have, size_t frames, int rate) {
  // A zero rate would divide by zero, and a negative one would convert to a huge unsigned divisor.
  if (rate <= 0) return false;
  // The extra 1 covers the truncated division: 4096 frames at 8000 Hz give 22579 + 1. The product
  // is 64-bit so that a large frame count does not overflow it early.
  const uint64_t added = static_cast<uint64_t>(frames) * kAudioOutputRate / rate + 1;
  // The first test keeps the subtraction from wrapping below zero.
  return have <= kMaxSampleFrames && added <= kMaxSampleFrames - have;
}

// Decodes a whole source into the mixer's format; false when it holds nothing or too much.
bool DecodeAll(AudioSource& source, std::vector<float>* out) {
  AudioResampler resampler(source.Rate(), source.Channels());
  std::vector<float> buffer(kDecodeChunkFrames * source.Channels());
  // Room for what the stream announces, within the most a sample may hold.
  if (const size_t hint = source.FramesHint(); hint > 0 && source.Rate() > 0) {
    const uint64_t frames = static_cast<uint64_t>(hint) * kAudioOutputRate / source.Rate() + 2;
    // The hint affects capacity alone. One that is too low costs reallocations, and one that is
    // too high is cut to 13,230,000 frames. A frame is two floats, hence the factor.
    out->reserve(static_cast<size_t>(std::min<uint64_t>(frames, kMaxSampleFrames)) * 2);
  }
  while (true) {
    size_t got = source.Read(buffer.data(), kDecodeChunkFrames);
    if (got == 0) break;
    // Checked for each chunk against what was really decoded, since the hint may be missing or
    // wrong.
    if (!FitsSample(out->size() / 2, got, source.Rate())) return false;
    resampler.Process(buffer.data(), got, out);
  }
  // Has to follow the last Process call, so that the end of the sound is part of the output.
  resampler.Flush(out);
  return !out->empty();
}

// Tells the format from the bytes themselves: what does not look like Ogg is parsed as WAV. On
// failure out may hold a partial result, which LoadSample discards.
bool DecodeSampleData(const uint8_t* bytes, size_t length, std::vector<float>* out) {
  if (LooksLikeOgg(bytes, length)) {
    std::unique_ptr<OggSource> source = OggSource::FromMemory(bytes, length);
    return source && DecodeAll(*source, out);
  }
  WavFormat format;
  if (WavReader::Parse(bytes, length, &format) != WavResult::kOk) return false;
  // The WAV format gives its frame count up front, so the length limit is applied before the
  // native buffer is allocated.
  if (!FitsSample(0, format.frames, format.rate)) return false;
  std::vector<float> native(format.frames * format.channels);
  WavReader::Convert(bytes, format, 0, format.frames, native.data());
  AudioResampler resampler(format.rate, format.channels);
  resampler.Process(native.data(), format.frames, out);
  resampler.Flush(out);
  return !out->empty();
}

// Decoded stereo frames waiting to be mixed: a ring that grows when a decoder overshoots.
class FrameRing {
 public:
  size_t Frames() const { return count_; }
  void Clear() { start_ = count_ = 0; }
  // Growing first means the modulo below does not meet a zero capacity. With capacity 8, start 6
  // and count 1, three new frames land at 7, 0 and 1.
  void Push(const float* frames, size_t n) {
    if (count_ + n > Capacity()) Grow(count_ + n);
    for (size_t i = 0; i < n; ++i) {
      size_t at = ((start_ + count_ + i) % Capacity()) * 2;
      data_[at] = frames[i * 2];
      data_[at + 1] = frames[i * 2 + 1];
    }
    count_ += n;
  }
  // The frames from the oldest one up to the end of the storage (or of the contents).
  const float* Run(size_t* n) const {
    *n = std::min(count_, Capacity() - start_);
    // Wrapped contents take two calls: with capacity 8, start 6 and count 5, the first run is 2
    // frames, and after Consume(2) the second is the 3 frames at index 0. An empty ring gives a
    // run of 0.
    return data_.data() + start_ * 2;
  }
  void Consume(size_t n) {
    n = std::min(n, count_);
    // The capacity test avoids a modulo by zero on a ring that has not stored anything yet.
    start_ = Capacity() ? (start_ + n) % Capacity() : 0;
    count_ -= n;
  }

 private:
  size_t Capacity() const { return data_.size() / 2; }
  void Grow(size_t needed) {
    // At least doubling keeps repeated small pushes from copying the contents each time.
    size_t capacity = std::max(needed, Capacity() * 2);
    std::vector<float> grown(capacity * 2);
    // Unrolls the contents to the front of the new storage, oldest first. The old capacity is
    // still in force for the modulo here, so the swap and the reset of start_ come afterwards.
    for (size_t i = 0; i < count_; ++i) {
      size_t at = ((start_ + i) % Capacity()) * 2;
      grown[i * 2] = data_[at];
      grown[i * 2 + 1] = data_[at + 1];
    }
    data_.swap(grown);
    start_ = 0;
  }

  std::vector<float> data_;
  // start_ and count_ are in frames, while data_ is indexed in floats, two to a frame.
  size_t start_ = 0;
  size_t count_ = 0;
};

// Samples, channels, streams and syncs draw from this one counter, so a handle cannot mean both a
// sample and a channel; SetAttributes relies on that. It is atomic because LoadSample and
// CreateStream take a handle before they lock.
std::atomic<uint32_t> g_nextHandle{1};

}  // namespace

struct AudioMixer::Sample {
  std::shared_ptr<const std::vector<float>> frames;  // stereo
  int maxChannels = 1;
  uint32_t flags = 0;
  float volume = 1.0f;
  float pan = 0.0f;
  // Live channels, oldest first, stopped ones included. Has to stay in step with channels_:
  // GetChannel looks up each entry without testing for a missing one.
  std::vector<AudioHandle> channels;
};

// Held by its channel and, for a while, by Play or FillStreams, so it outlives its channel's
// removal while a decode is running. Its fields fall into two groups, each with its own lock.
struct AudioMixer::Stream {
  // Decoding side: only under decodeMutex.
  std::mutex decodeMutex;
  std::unique_ptr<AudioSource> source;
  AudioResampler resampler;
  size_t passFrames = 0;  // source frames read since the last rewind
  std::vector<float> scratch;

  // Mixing side: only under the mixer lock.
  bool loop = false;
  // Set when the channel is removed. FillStream tests it before and after decoding and then gives
  // up.
  bool freed = false;
  FrameRing ahead;                  // decoded frames not yet played
  // written minus played equals the frames in ahead. loopPoints and endAt are on the same scale,
  // so the counts must be reset together, as Play does.
  uint64_t written = 0;             // frames decoded since the start
  uint64_t played = 0;              // frames mixed since the start
  std::deque<uint64_t> loopPoints;  // frame counts at which the source started over
  bool ended = false;               // the source's end is decoded; it plays at endAt
  uint64_t endAt = 0;
  bool finished = false;  // played to its end

  // Initialisation follows declaration order, so source is already set when the resampler asks it
  // for its rate and channels.
  Stream(std::unique_ptr<AudioSource> from, bool loops)
      : source(std::move(from)), resampler(source->Rate(), source->Channels()), loop(loops) {}
};

// Carries one piece from Decode, which runs without the mixer lock, to Append, which needs it.
struct AudioMixer::Decoded {
  std::vector<float> frames;
  std::vector<size_t> loopOffsets;  // frame offsets in frames at which the source started over
  bool end = false;
};

// Plays either a sample, through frames and position, or a stream. Whether stream is set decides
// which path the code takes.
struct AudioMixer::Channel {
  enum class State { kStopped, kPlaying, kPaused };
  // Progress is counted in mixed frames, so a slide stands still while its channel is paused or
  // its stream has run out of decoded frames.
  struct Slide {
    bool active = false;
    float from = 0, to = 0;
    uint64_t total = 0, done = 0;
  };
  struct Sync {
    AudioHandle handle;
    AudioSyncProc proc;
    void* user;
  };

  State state = State::kStopped;
  AudioHandle sample = 0;  // the owning sample, for a sample's channel
  std::shared_ptr<const std::vector<float>> frames;
  size_t position = 0;
  bool loop = false;
  std::shared_ptr<Stream> stream;  // for a stream
  float volume = 1.0f;
  float pan = 0.0f;
  Slide volumeSlide, panSlide;
  // Has an effect only when an active volume slide completes. A new volume or volume slide
  // replaces it, so an abandoned fade-out cannot stop the channel later.
  bool stopAtSlideEnd = false;
  std::vector<Sync> syncs;
};

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [handle, channel] : channels_) {
    if (channel->stream) channel->stream->freed = true;
  }
}

AudioHandle AudioMixer::NewHandle() {
  uint32_t handle = g_nextHandle.fetch_add(1);
  if (handle == 0) handle = g_nextHandle.fetch_add(1);  // after four billion handles
  return handle;
}

// The pointer is good only while the lock is held, as another call may remove the channel. Null
// for an unknown handle.
AudioMixer::Channel* AudioMixer::FindChannel(AudioHandle handle) {
  auto it = channels_.find(handle);
  return it == channels_.end() ? nullptr : it->second.get();
}

void AudioMixer::RemoveChannel(AudioHandle handle, bool dropEvents) {
  auto it = channels_.find(handle);
  if (it == channels_.end()) return;
  Channel& channel = *it->second;
  if (channel.stream) channel.stream->freed = true;
  if (channel.sample) {
    auto owner = samples_.find(channel.sample);
    if (owner != samples_.end()) {
      auto& list = owner->second->channels;
      list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    }
  }
  // Render passes false for sample channels that ended. Their events hold copies of the procedure
  // and its argument, so they can be delivered after the channel is gone.
  if (dropEvents) DropEvents(handle);
  // Destroys what the channel reference above points to, so it comes last.
  channels_.erase(it);
}

void AudioMixer::DropEvents(AudioHandle handle) {
  events_.erase(std::remove_if(events_.begin(), events_.end(),
                               [handle](const Event& e) { return e.channel == handle; }),
                events_.end());
}

AudioHandle AudioMixer::LoadSample(const void* data, size_t length, int maxChannels,
                                   uint32_t flags) {
  if (!data || length == 0) return 0;
  auto frames = std::make_shared<std::vector<float>>();
  // Decoding runs before the lock is taken, so a long sample does not hold up the mixing.
  if (!DecodeSampleData(static_cast<const uint8_t*>(data), length, frames.get())) return 0;
  auto sample = std::make_unique<Sample>();
  sample->frames = std::move(frames);
  // A limit of 0 or less becomes 1, which guarantees GetChannel a channel to replace when the
  // sample is full.
  sample->maxChannels = std::clamp(maxChannels, 1, 65535);
  sample->flags = flags;
  AudioHandle handle = NewHandle();
  std::lock_guard<std::mutex> lock(mutex_);
  samples_[handle] = std::move(sample);
  return handle;
}

bool AudioMixer::FreeSample(AudioHandle sample) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The channels go first, because RemoveSampleChannels finds them through the sample's entry.
  return RemoveSampleChannels(sample) && samples_.erase(sample) > 0;
}

bool AudioMixer::StopSample(AudioHandle sample) {
  std::lock_guard<std::mutex> lock(mutex_);
  return RemoveSampleChannels(sample);
}

bool AudioMixer::RemoveSampleChannels(AudioHandle sample) {
  auto it = samples_.find(sample);
  if (it == samples_.end()) return false;
  std::vector<AudioHandle> channels = it->second->channels;  // RemoveChannel edits the list
  for (AudioHandle channel : channels) RemoveChannel(channel);
  return true;
}

AudioHandle AudioMixer::GetChannel(AudioHandle sampleHandle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = samples_.find(sampleHandle);
  if (it == samples_.end()) return 0;
  Sample& sample = *it->second;
  // Stopped channels and those not yet played count too; a channel gives up its place when it is
  // removed.
  if (static_cast<int>(sample.channels.size()) >= sample.maxChannels) {
    if (!(sample.flags & AUDIO_SAMPLE_OVER_VOL)) return 0;
    // The quietest channel makes way; among equals the oldest.
    AudioHandle quietest = 0;
    // Above the highest gain of 1, so the first channel is taken at once. The strict comparison
    // then keeps the older of two equals: of 0.8, 0.3 and 0.3 the second goes.
    float lowest = 2.0f;
    for (AudioHandle handle : sample.channels) {
      float volume = channels_[handle]->volume;
      if (volume < lowest) {
        lowest = volume;
        quietest = handle;
      }
    }
    RemoveChannel(quietest);
  }
  auto channel = std::make_unique<Channel>();
  channel->sample = sampleHandle;
  // Shares the decoded data; volume and pan are copied, so later changes to the sample's defaults
  // leave this channel alone.
  channel->frames = sample.frames;
  channel->loop = (sample.flags & AUDIO_SAMPLE_LOOP) != 0;
  channel->volume = sample.volume;
  channel->pan = sample.pan;
  AudioHandle handle = NewHandle();
  sample.channels.push_back(handle);
  channels_[handle] = std::move(channel);
  return handle;
}

AudioHandle AudioMixer::CreateStream(std::unique_ptr<AudioSource> source, uint32_t flags) {
  // Decode sizes its reads and its scratch buffer from these values. Nothing is decoded yet; the
  // first Play does that.
  if (!source || source->Rate() <= 0 || source->Channels() <= 0) return 0;
  auto channel = std::make_unique<Channel>();
  channel->stream = std::make_shared<Stream>(std::move(source), (flags & AUDIO_SAMPLE_LOOP) != 0);
  AudioHandle handle = NewHandle();
  std::lock_guard<std::mutex> lock(mutex_);
  channels_[handle] = std::move(channel);
  return handle;
}

bool AudioMixer::FreeStream(AudioHandle stream) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(stream);
  if (!channel || !channel->stream) return false;
  RemoveChannel(stream);
  return true;
}

// A sample's channel just changes state, from its present position or from 0. A stream with
// decoded frames resumes where it was. A restart, a first play or a finished stream goes through
// the decoder again.
bool AudioMixer::Play(AudioHandle handle, bool restart) {
  std::shared_ptr<Stream> stream;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Channel* channel = FindChannel(handle);
    if (!channel) return false;
    if (!channel->stream) {
      if (restart) {
        channel->position = 0;
        DropEvents(handle);
      }
      channel->state = Channel::State::kPlaying;
      return true;
    }
    // Keeps the stream alive once the lock is released, even if its channel is removed meanwhile.
    stream = channel->stream;
    // A stream that has not played yet starts as a restart does, with its first piece ready.
    if (!restart && !stream->finished && stream->written > 0) {
      channel->state = Channel::State::kPlaying;
      return true;
    }
  }
  // From the start: the decoder rewinds and the first piece is decoded before the stream is
  // switched over, so it does not start with a gap.
  std::lock_guard<std::mutex> decoding(stream->decodeMutex);
  // decodeMutex is held from here to the end, so FillStream cannot append frames of the old pass
  // after the ring is cleared.
  stream->source->Rewind();
  stream->resampler.Reset();
  stream->passFrames = 0;
  Decoded first;
  // Decode caps a single read at 4096 source frames, so a 44.1 kHz source yields about 4096 frames
  // here, not 8192.
  Decode(*stream, kDecodeChunkFrames * 2, &first);
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  // The lock was not held while decoding, so the channel may have gone. It has to be looked up
  // again.
  if (!channel || channel->stream != stream) return false;
  stream->ahead.Clear();
  stream->loopPoints.clear();
  stream->written = stream->played = 0;
  stream->ended = stream->finished = false;
  DropEvents(handle);  // an end not yet delivered belongs to the pass this call replaced
  Append(*stream, first);
  channel->state = Channel::State::kPlaying;
  return true;
}

bool AudioMixer::Stop(AudioHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  if (!channel) return false;
  if (channel->stream) {
    channel->state = Channel::State::kStopped;  // a stream keeps its place
    // The volume and pan stay at the value the slides had reached.
    channel->volumeSlide.active = channel->panSlide.active = false;
    channel->stopAtSlideEnd = false;
    DropEvents(handle);
  } else {
    RemoveChannel(handle);  // a sample's channel is done with
  }
  return true;
}

bool AudioMixer::Pause(AudioHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  // An already paused channel answers false as well.
  if (!channel || channel->state != Channel::State::kPlaying) return false;
  channel->state = Channel::State::kPaused;
  return true;
}

int AudioMixer::IsActive(AudioHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  if (!channel) return AUDIO_ACTIVE_STOPPED;
  switch (channel->state) {
    case Channel::State::kPlaying:
      return AUDIO_ACTIVE_PLAYING;
    case Channel::State::kPaused:
      return AUDIO_ACTIVE_PAUSED;
    default:
      return AUDIO_ACTIVE_STOPPED;
  }
}

bool AudioMixer::SetAttributes(AudioHandle handle, int volume, int pan) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto sample = samples_.find(handle);
  if (sample != samples_.end()) {
    // Applies to channels created from now on; existing ones took their copy in GetChannel.
    if (volume != AUDIO_KEEP_VOLUME) sample->second->volume = VolumeGain(volume);
    if (pan != AUDIO_KEEP_PAN) sample->second->pan = PanValue(pan);
    return true;
  }
  Channel* channel = FindChannel(handle);
  if (!channel) return false;
  if (volume != AUDIO_KEEP_VOLUME) {
    channel->volume = VolumeGain(volume);
    channel->volumeSlide.active = false;
    channel->stopAtSlideEnd = false;
  }
  if (pan != AUDIO_KEEP_PAN) {
    channel->pan = PanValue(pan);
    channel->panSlide.active = false;
  }
  return true;
}

bool AudioMixer::Slide(AudioHandle handle, int volume, int pan, uint32_t ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  if (!channel) return false;
  // 1500 ms is 66150 frames. Only 0 ms gives 0 frames, and then the target applies at once.
  uint64_t frames = static_cast<uint64_t>(ms) * kAudioOutputRate / 1000;
  if (volume != AUDIO_KEEP_VOLUME) {
    bool fadeOut = volume == AUDIO_FADE_OUT_STOP;
    float target = fadeOut ? 0.0f : VolumeGain(volume);
    channel->stopAtSlideEnd = fadeOut;
    // Starts from the current volume, so replacing a slide halfway does not cause a jump.
    channel->volumeSlide = {frames > 0, channel->volume, target, frames, 0};
    if (frames == 0) {
      channel->volume = target;
      if (fadeOut) {
        if (channel->stream) {
          channel->state = Channel::State::kStopped;
        } else {
          // Frees the channel that the pointer refers to, so the function has to return before the
          // pan is handled.
          RemoveChannel(handle);
          return true;
        }
      }
    }
  }
  if (pan != AUDIO_KEEP_PAN) {
    float target = PanValue(pan);
    channel->panSlide = {frames > 0, channel->pan, target, frames, 0};
    if (frames == 0) channel->pan = target;
  }
  return true;
}

AudioHandle AudioMixer::SetSync(AudioHandle handle, uint32_t type, AudioSyncProc proc, void* user) {
  if (type != AUDIO_SYNC_END || !proc) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  Channel* channel = FindChannel(handle);
  if (!channel) return 0;
  AudioHandle sync = NewHandle();
  channel->syncs.push_back({sync, proc, user});
  return sync;
}

// Runs under the lock during a render, so it queues copies and leaves the calls to DeliverEvents.
void AudioMixer::FireEnd(AudioHandle handle, Channel& channel) {
  for (const Channel::Sync& sync : channel.syncs) {
    events_.push_back({sync.handle, handle, sync.proc, sync.user});
  }
}

void AudioMixer::DeliverEvents() {
  std::vector<Event> events;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Takes the whole queue in one step. Events queued while the procedures run wait for the next
    // call.
    events.swap(events_);
  }
  // Called without the lock: the procedures call back into the mixer.
  for (const Event& event : events) event.proc(event.sync, event.channel, 0, event.user);
}

// Adds to out, so channels sum up and Render has to clear the buffer first.
size_t AudioMixer::MixRun(Channel& channel, const float* src, size_t frames, float* out) {
  Channel::Slide& vs = channel.volumeSlide;
  Channel::Slide& ps = channel.panSlide;
  if (!vs.active && !ps.active) {
    // Steady gains, the common case: one multiply-add per sample.
    const float left = channel.volume * (channel.pan > 0 ? 1.0f - channel.pan : 1.0f);
    // Pan turns down the opposite side and leaves the near one alone: volume 0.8 with pan 0.5
    // gives left 0.4 and right 0.8.
    const float right = channel.volume * (channel.pan < 0 ? 1.0f + channel.pan : 1.0f);
    for (size_t i = 0; i < frames; ++i) {
      out[i * 2] += src[i * 2] * left;
      out[i * 2 + 1] += src[i * 2 + 1] * right;
    }
    return frames;
  }
  for (size_t i = 0; i < frames; ++i) {
    if (vs.active) {
      // Counted before use, so the first frame already moves. A slide from 1 to 0 over 4 frames
      // gives 0.75, 0.5, 0.25 and then exactly 0.
      ++vs.done;
      if (vs.done >= vs.total) {
        vs.active = false;
        channel.volume = vs.to;
        if (channel.stopAtSlideEnd) {
          channel.stopAtSlideEnd = false;
          channel.state = Channel::State::kStopped;
          // This frame is not mixed, so i is the number taken and the caller advances by just that
          // much.
          return i;
        }
      } else {
        channel.volume = vs.from + (vs.to - vs.from) * (static_cast<float>(vs.done) / vs.total);
      }
    }
    if (ps.active) {
      ++ps.done;
      if (ps.done >= ps.total) {
        ps.active = false;
        channel.pan = ps.to;
      } else {
        channel.pan = ps.from + (ps.to - ps.from) * (static_cast<float>(ps.done) / ps.total);
      }
    }
    float left = channel.volume * (channel.pan > 0 ? 1.0f - channel.pan : 1.0f);
    float right = channel.volume * (channel.pan < 0 ? 1.0f + channel.pan : 1.0f);
    out[i * 2] += src[i * 2] * left;
    out[i * 2 + 1] += src[i * 2 + 1] * right;
  }
  return frames;
}

void AudioMixer::RenderSampleChannel(AudioHandle handle, Channel& channel, size_t frames,
                                     float* out) {
  const std::vector<float>& data = *channel.frames;
  const size_t length = data.size() / 2;
  size_t done = 0;
  while (done < frames && channel.state == Channel::State::kPlaying) {
    // Tested before mixing, so an end that falls on the last frame of a buffer is reported in the
    // next render. Loading refuses empty samples, so a looping one makes progress on every turn.
    if (channel.position >= length) {
      FireEnd(handle, channel);
      if (!channel.loop) {
        channel.state = Channel::State::kStopped;
        break;
      }
      channel.position = 0;
    }
    // A loop can wrap within one buffer: with length 100, position 90 and 64 frames wanted, the
    // runs are 10 and 54.
    size_t run = std::min(frames - done, length - channel.position);
    size_t mixed = MixRun(channel, data.data() + channel.position * 2, run, out + done * 2);
    channel.position += mixed;
    done += mixed;
  }
  // Also reached by a completed fade-out, which queues no end notification. Removal waits because
  // Render is still iterating over channels_.
  if (channel.state == Channel::State::kStopped) finished_.push_back(handle);
}

void AudioMixer::RenderStream(AudioHandle handle, Channel& channel, size_t frames, float* out) {
  Stream& stream = *channel.stream;
  size_t done = 0;
  while (done < frames && channel.state == Channel::State::kPlaying) {
    if (stream.ended && stream.played >= stream.endAt) {
      channel.state = Channel::State::kStopped;
      stream.finished = true;
      FireEnd(handle, channel);
      break;
    }
    // Reaching a loop point needs no seek, as the frames of the next pass already follow in the
    // ring.
    if (!stream.loopPoints.empty() && stream.played >= stream.loopPoints.front()) {
      stream.loopPoints.pop_front();
      FireEnd(handle, channel);  // a loop counts as reaching the end
      continue;
    }
    size_t run = 0;
    const float* src = stream.ahead.Run(&run);
    uint64_t limit = run;
    if (!stream.loopPoints.empty()) {
      // The test above leaves played below the first loop point, so this cannot wrap. With played
      // at 900, a point at 1000 and 512 frames wanted, 100 are mixed, the notification is queued,
      // and 412 follow.
      limit = std::min(limit, stream.loopPoints.front() - stream.played);
    }
    if (stream.ended) limit = std::min(limit, stream.endAt - stream.played);
    size_t count = static_cast<size_t>(std::min<uint64_t>(limit, frames - done));
    if (count == 0) break;  // the decoder is behind: silence until it catches up
    size_t mixed = MixRun(channel, src, count, out + done * 2);
    stream.ahead.Consume(mixed);
    stream.played += mixed;
    done += mixed;
  }
}

void AudioMixer::Render(float* out, size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [handle, channel] : channels_) {
    if (channel->state != Channel::State::kPlaying) continue;
    if (channel->stream) {
      RenderStream(handle, *channel, frames, out);
    } else {
      RenderSampleChannel(handle, *channel, frames, out);
    }
  }
  // Ended channels of samples are freed; their notifications are already queued.
  for (AudioHandle handle : finished_) RemoveChannel(handle, false);
  finished_.clear();
  // Clamped after all channels are summed: two at 0.7 make 1.4, which becomes 1.
  for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Decode(Stream& stream, size_t frames, Decoded* out) {
  AudioSource& source = *stream.source;
  const int channels = source.Channels();
  // Converts output frames to source frames: 4096 at 22050 Hz need 2048, plus 1 for the
  // truncation.
  size_t wanted =
      static_cast<size_t>(static_cast<uint64_t>(frames) * source.Rate() / kAudioOutputRate) + 1;
  // A high source rate can ask for more than one chunk. The rest comes from FillStream, which
  // calls again until the ring is full enough.
  wanted = std::clamp<size_t>(wanted, 1, kDecodeChunkFrames);
  stream.scratch.resize(wanted * channels);
  size_t got = source.Read(stream.scratch.data(), wanted);
  stream.resampler.Process(stream.scratch.data(), got, &out->frames);
  stream.passFrames += got;
  // A short read is taken as the end of the source.
  if (got < wanted) {
    stream.resampler.Flush(&out->frames);
    // A source with nothing in it must not loop for ever.
    if (stream.loop && stream.passFrames > 0 && source.Rewind()) {
      stream.passFrames = 0;
      // Recorded after the flush, so the tail of the old pass comes before the loop point. The new
      // pass begins with the next Decode.
      out->loopOffsets.push_back(out->frames.size() / 2);
    } else {
      out->end = true;
    }
  }
}

void AudioMixer::Append(Stream& stream, const Decoded& decoded) {
  // Offsets count from the start of this piece, so this must precede the update of written: 10000
  // written and offset 300 give 10300.
  for (size_t offset : decoded.loopOffsets) stream.loopPoints.push_back(stream.written + offset);
  stream.ahead.Push(decoded.frames.data(), decoded.frames.size() / 2);
  stream.written += decoded.frames.size() / 2;
  if (decoded.end) {
    stream.ended = true;
    // Set after written has grown, so this last piece still plays in full.
    stream.endAt = stream.written;
  }
}

void AudioMixer::FillStream(const std::shared_ptr<Stream>& stream, size_t frames) {
  std::lock_guard<std::mutex> decoding(stream->decodeMutex);
  while (true) {
    size_t need;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stream->freed || stream->ended) return;
      size_t have = stream->ahead.Frames();
      if (have >= frames) return;
      // Measured under the lock, but decoding starts after it is released. Rendering can take
      // frames in between, so the loop measures again.
      need = std::min(frames - have, kDecodeChunkFrames);
    }
    Decoded decoded;
    Decode(*stream, need, &decoded);
    std::lock_guard<std::mutex> lock(mutex_);
    // The stream was freed during decoding, so the piece is dropped.
    if (stream->freed) return;
    Append(*stream, decoded);
  }
}

bool AudioMixer::StreamsNeed(size_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [handle, channel] : channels_) {
    const Stream* stream = channel->stream.get();
    // An ended stream gets no more frames, so counting it would keep the answer true until it had
    // played out.
    if (stream && channel->state == Channel::State::kPlaying && !stream->ended &&
        stream->ahead.Frames() < frames) {
      return true;
    }
  }
  return false;
}

void AudioMixer::FillStreams(size_t frames) {
  std::vector<std::shared_ptr<Stream>> streams;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [handle, channel] : channels_) {
      if (channel->stream && channel->state == Channel::State::kPlaying) {
        // Collects shared pointers first, because FillStream takes mutex_ itself and must take
        // decodeMutex before it.
        streams.push_back(channel->stream);
      }
    }
  }
  for (const auto& stream : streams) FillStream(stream, frames);
}

}  // namespace platform
