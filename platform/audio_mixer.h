#pragma once
// The software mixer behind platform/audio: samples decoded whole, streams buffered ahead by a
// decoding thread, channels with volume, pan and linear slides, mixed into 44.1 kHz stereo float.
//
// Locking: one mixer lock guards every channel and buffer and is held only briefly (the device
// callback mixes under it). Each stream has a decoding lock, taken before the mixer lock and
// held while its decoder runs, so file reading and decoding never happen under the mixer lock.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_source.h"

namespace platform {

class AudioMixer {
 public:
  // Frames a stream keeps decoded ahead of what plays.
  static constexpr size_t kStreamAheadFrames = 32768;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  AudioHandle LoadSample(const void* data, size_t length, int maxChannels, uint32_t flags);
  bool FreeSample(AudioHandle sample);
  AudioHandle GetChannel(AudioHandle sample);
  bool StopSample(AudioHandle sample);

  AudioHandle CreateStream(std::unique_ptr<AudioSource> source, uint32_t flags);
  bool FreeStream(AudioHandle stream);

  bool Play(AudioHandle channel, bool restart);
  bool Stop(AudioHandle channel);
  bool Pause(AudioHandle channel);
  int IsActive(AudioHandle channel);
  bool SetAttributes(AudioHandle handle, int volume, int pan);
  bool Slide(AudioHandle channel, int volume, int pan, uint32_t ms);
  AudioHandle SetSync(AudioHandle channel, uint32_t type, AudioSyncProc proc, void* user);

  // Mixes the next frames (two floats each) into out, replacing what is there.
  void Render(float* out, size_t frames);
  // Decodes until every playing stream holds at least frames frames ahead (or its end).
  void FillStreams(size_t frames);
  // True when some playing stream holds fewer than frames frames ahead.
  bool StreamsNeed(size_t frames);
  // Calls the queued notifications; the caller's thread is the main thread.
  void DeliverEvents();

 private:
  struct Sample;
  struct Channel;
  struct Stream;
  struct Decoded;
  struct Event {
    AudioHandle sync;
    AudioHandle channel;
    AudioSyncProc proc;
    void* user;
  };

  static AudioHandle NewHandle();
  Channel* FindChannel(AudioHandle handle);
  // Under the lock. A channel stopped, restarted or freed by a call loses its queued
  // notifications; one that reached its end keeps them.
  void RemoveChannel(AudioHandle handle, bool dropEvents = true);
  void DropEvents(AudioHandle handle);
  // Under the lock: every channel of the sample; false for an unknown sample.
  bool RemoveSampleChannels(AudioHandle sample);
  void FireEnd(AudioHandle handle, Channel& channel);
  // Mixes up to frames frames of src into out with the channel's gains and slides; returns the
  // frames taken (fewer when a fade-out ends the channel).
  size_t MixRun(Channel& channel, const float* src, size_t frames, float* out);
  void RenderSampleChannel(AudioHandle handle, Channel& channel, size_t frames, float* out);
  void RenderStream(AudioHandle handle, Channel& channel, size_t frames, float* out);
  // Under the stream's decoding lock only.
  static void Decode(Stream& stream, size_t frames, Decoded* out);
  // Under the mixer lock.
  static void Append(Stream& stream, const Decoded& decoded);
  void FillStream(const std::shared_ptr<Stream>& stream, size_t frames);

  std::mutex mutex_;
  std::map<AudioHandle, std::unique_ptr<Sample>> samples_;
  std::map<AudioHandle, std::unique_ptr<Channel>> channels_;
  std::vector<AudioHandle> finished_;  // sample channels that ended during a render
  std::vector<Event> events_;
};

}  // namespace platform
