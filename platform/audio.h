#pragma once
// Sound output in the terms the engine's sound code was written against: samples decoded whole
// into memory and played on fresh channels, file streams that play as their own channel,
// volumes 0-100, pans -100..100, linear slides and an end-of-stream notification.
//
// One SDL audio device, 44.1 kHz stereo float. Samples (WAV PCM or Ogg Vorbis) are decoded at
// load; streams decode incrementally on a worker thread, so the audio callback never touches a
// file. Handles are never reused: an operation on a freed or finished handle is a harmless no-op
// that answers false or 0. Every operation is called from the main thread; end notifications
// are queued and delivered there by AudioPump.
#include <cstddef>
#include <cstdint>

namespace platform {

struct WindowObject;

using AudioHandle = uint32_t;  // sample, channel, stream or sync; 0 = none

constexpr uint32_t kAudioOutputRate = 44100;

// Sample and stream flags.
constexpr uint32_t AUDIO_SAMPLE_LOOP = 4;
// When every channel of a sample is busy, the quietest one makes way for the new one
// (otherwise AudioSampleGetChannel fails).
constexpr uint32_t AUDIO_SAMPLE_OVER_VOL = 0x10000;

// Attribute values meaning "leave as it is".
constexpr int AUDIO_KEEP_FREQUENCY = -1;
constexpr int AUDIO_KEEP_VOLUME = -1;
constexpr int AUDIO_KEEP_PAN = -101;
// Slide target volume: fade out and stop at the end of the slide.
constexpr int AUDIO_FADE_OUT_STOP = -2;

// AudioChannelIsActive results.
constexpr int AUDIO_ACTIVE_STOPPED = 0;
constexpr int AUDIO_ACTIVE_PLAYING = 1;
constexpr int AUDIO_ACTIVE_PAUSED = 3;

// Sync types.
constexpr uint32_t AUDIO_SYNC_END = 2;  // the channel reached its end (also at each loop)

using AudioSyncProc = void (*)(AudioHandle sync, AudioHandle channel, uint32_t data, void* user);

// Opens the output device. device 1 is the default device; frequency is the output rate the
// caller asks for (the mixer always runs at 44.1 kHz). False when no device can be opened.
bool AudioInit(int device, uint32_t frequency, uint32_t flags, WindowObject* window);
// Closes the device and frees every sample, channel and stream; all handles go stale.
void AudioFree();
bool AudioIsInitialized();

// Decodes a whole WAV (PCM 8/16/24/32-bit, float) or Ogg Vorbis file held in memory. maxChannels
// is how many channels of it may sound at once. 0 when the data is not a sound it can read.
AudioHandle AudioSampleLoad(const void* data, size_t length, int maxChannels, uint32_t flags);
bool AudioSampleFree(AudioHandle sample);
// A new channel of the sample, stopped, with the sample's default volume and pan; 0 when all of
// its channels are busy.
AudioHandle AudioSampleGetChannel(AudioHandle sample);
// Stops (and frees) every channel of the sample.
bool AudioSampleStop(AudioHandle sample);

// Opens a file stream (Ogg Vorbis or WAV) by path; "\" separators and letter case are resolved
// as for every data file. flags: AUDIO_SAMPLE_LOOP. The stream is its own channel.
AudioHandle AudioStreamCreateFile(const char* path, uint32_t flags);
bool AudioStreamFree(AudioHandle stream);

// Starts or resumes a channel; restart begins from the start. A stream that has reached its end
// starts again from the beginning.
bool AudioChannelPlay(AudioHandle channel, bool restart);
bool AudioChannelStop(AudioHandle channel);
bool AudioChannelPause(AudioHandle channel);  // false unless it was playing
int AudioChannelIsActive(AudioHandle channel);
// frequency is accepted for its "keep" value only. volume 0-100 (AUDIO_KEEP_VOLUME keeps),
// pan -100..100 (AUDIO_KEEP_PAN keeps). Setting a volume ends a volume slide in progress. A
// sample handle sets the defaults its later channels start with.
bool AudioChannelSetAttributes(AudioHandle channel, int frequency, int volume, int pan);
// Moves volume and/or pan linearly from where they are to the targets over ms of playing time.
// volume AUDIO_FADE_OUT_STOP fades to silence and then stops the channel.
bool AudioChannelSlideAttributes(AudioHandle channel, int frequency, int volume, int pan,
                                 uint32_t ms);
// Calls proc (on the thread that calls AudioPump) when the channel reaches its end. Returns the
// sync handle, 0 on failure.
AudioHandle AudioChannelSetSync(AudioHandle channel, uint32_t type, uint64_t param,
                                AudioSyncProc proc, void* user);

// Delivers the queued notifications on the calling thread. The engine's tick calls it.
void AudioPump();

// Tests: with manual rendering chosen before AudioInit, the device is opened but never pulls
// audio and no worker thread runs; AudioRender mixes the next frames (stereo, interleaved) on
// the calling thread, decoding what the streams need first. Returns the frames written (0 when
// not in manual mode).
void AudioSetManualRender(bool manual);
size_t AudioRender(float* out, size_t frames);
// Tests: makes AudioInit fail as if there were no sound device.
void AudioSimulateNoDevice(bool none);

}  // namespace platform
