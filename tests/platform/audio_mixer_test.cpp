// The audio layer through its public calls, with the mix pulled by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "tests/platform/audio_test_support.h"

namespace {

using namespace platform;
using sound_test::Constant;
using sound_test::MakeWav;
using sound_test::MeanLevel;
using sound_test::Ms;
using sound_test::Ramp;
using sound_test::Render;

class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(audio_.ok()); }

  AudioHandle Load(const std::vector<float>& frames, int maxChannels = 4, uint32_t flags = 0) {
    std::vector<uint8_t> wav = MakeWav(frames, 2);
    return AudioSampleLoad(wav.data(), wav.size(), maxChannels, flags);
  }
  AudioHandle Start(AudioHandle sample, int volume = 100, int pan = 0) {
    AudioHandle channel = AudioSampleGetChannel(sample);
    AudioChannelSetAttributes(channel, AUDIO_KEEP_FREQUENCY, volume, pan);
    AudioChannelPlay(channel, true);
    return channel;
  }

  sound_test::ManualAudio audio_;
};

struct SyncLog {
  std::vector<AudioHandle> channels;
  std::thread::id thread;
  static void Proc(AudioHandle, AudioHandle channel, uint32_t, void* user) {
    auto* log = static_cast<SyncLog*>(user);
    log->channels.push_back(channel);
    log->thread = std::this_thread::get_id();
  }
};

TEST_F(AudioMixerTest, VolumeAndPanScaleEachSideAndChannelsAddUp) {
  AudioHandle sample = Load(Constant(Ms(100), 0.5f));
  ASSERT_NE(sample, 0u);
  struct Case {
    int volume, pan;
    float left, right;
  };
  for (const Case& c :
       {Case{100, 0, 0.5f, 0.5f}, Case{50, 0, 0.25f, 0.25f}, Case{100, -100, 0.5f, 0.0f},
        Case{100, 50, 0.25f, 0.5f}, Case{0, 0, 0.0f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    AudioHandle channel = Start(sample, c.volume, c.pan);
    std::vector<float> mix = Render(100);
    EXPECT_NEAR(MeanLevel(mix, 0, 100, 0), c.left, 1e-4);
    EXPECT_NEAR(MeanLevel(mix, 0, 100, 1), c.right, 1e-4);
    AudioChannelStop(channel);
  }
  // Two channels of the same sample sound together.
  Start(sample, 40);
  Start(sample, 60);
  EXPECT_NEAR(MeanLevel(Render(100), 0, 100), 0.5f, 1e-4);
}

TEST_F(AudioMixerTest, SampleChannelsUpToTheirCountAndHandlesAreNeverReused) {
  AudioHandle sample = Load(Constant(Ms(10), 0.1f), 3);
  std::set<AudioHandle> seen = {sample};
  std::vector<AudioHandle> channels;
  for (int i = 0; i < 3; ++i) {
    channels.push_back(Start(sample));
    EXPECT_TRUE(seen.insert(channels.back()).second);
  }
  EXPECT_EQ(AudioSampleGetChannel(sample), 0u) << "every channel is busy";
  // A paused channel still holds its place; a stopped one gives it up.
  AudioChannelPause(channels[0]);
  EXPECT_EQ(AudioSampleGetChannel(sample), 0u);
  AudioChannelStop(channels[1]);
  AudioHandle fresh = AudioSampleGetChannel(sample);
  EXPECT_TRUE(seen.insert(fresh).second);

  // A channel that played to its end is gone: every call on it is a harmless no-op.
  Render(Ms(20));
  EXPECT_EQ(AudioChannelIsActive(channels[2]), AUDIO_ACTIVE_STOPPED);
  EXPECT_FALSE(AudioChannelPlay(channels[2], true));
  EXPECT_FALSE(AudioChannelSetAttributes(channels[2], -1, 50, -101));
  EXPECT_FALSE(AudioChannelSlideAttributes(channels[2], -1, 0, -101, 100));
  EXPECT_FALSE(AudioChannelPause(channels[2]));
  // Stopping the sample stops all of its channels, paused ones too.
  EXPECT_TRUE(AudioSampleStop(sample));
  EXPECT_EQ(AudioChannelIsActive(channels[0]), AUDIO_ACTIVE_STOPPED);
  EXPECT_TRUE(AudioSampleFree(sample));
  EXPECT_EQ(AudioSampleGetChannel(sample), 0u);
  EXPECT_FALSE(AudioSampleFree(sample));
}

TEST_F(AudioMixerTest, QuietestChannelMakesWayWhenTheSampleAllowsIt) {
  AudioHandle sample = Load(Constant(Ms(100), 0.5f), 2, AUDIO_SAMPLE_OVER_VOL);
  AudioHandle loud = Start(sample, 90);
  AudioHandle quiet = Start(sample, 10);
  AudioHandle third = Start(sample, 50);
  EXPECT_NE(third, 0u);
  EXPECT_EQ(AudioChannelIsActive(quiet), AUDIO_ACTIVE_STOPPED);
  EXPECT_EQ(AudioChannelIsActive(loud), AUDIO_ACTIVE_PLAYING);
}

TEST_F(AudioMixerTest, PauseKeepsThePlaceAndALoopGoesRound) {
  AudioHandle sample = Load(Ramp(100, 0.001f), 1, AUDIO_SAMPLE_LOOP);
  AudioHandle channel = Start(sample);
  SyncLog log;
  ASSERT_NE(AudioChannelSetSync(channel, AUDIO_SYNC_END, 0, SyncLog::Proc, &log), 0u);
  Render(30);
  EXPECT_TRUE(AudioChannelPause(channel));
  EXPECT_EQ(AudioChannelIsActive(channel), AUDIO_ACTIVE_PAUSED);
  EXPECT_EQ(MeanLevel(Render(50), 0, 50), 0.0f);
  EXPECT_TRUE(AudioChannelPlay(channel, false));
  std::vector<float> mix = Render(250);
  EXPECT_NEAR(mix[0], 0.030f, 1e-4) << "resumes where it was paused";
  EXPECT_NEAR(mix[70 * 2], 0.0f, 1e-4) << "back at the start after 100 frames";
  EXPECT_NEAR(mix[249 * 2], 0.079f, 1e-4);
  EXPECT_EQ(AudioChannelIsActive(channel), AUDIO_ACTIVE_PLAYING);
  // Each pass through the end is reported, but only when the main thread pumps.
  EXPECT_TRUE(log.channels.empty());
  AudioPump();
  EXPECT_EQ(log.channels, (std::vector<AudioHandle>{channel, channel}));
  EXPECT_EQ(log.thread, std::this_thread::get_id());
}

TEST_F(AudioMixerTest, SlidesAreLinearInPlayingTime) {
  AudioHandle sample = Load(Constant(Ms(2000), 1.0f), 2);
  AudioHandle fading = Start(sample, 100);
  ASSERT_TRUE(AudioChannelSlideAttributes(fading, -1, 0, -101, 100));
  std::vector<float> mix = Render(Ms(100));
  EXPECT_NEAR(mix[Ms(25) * 2], 0.75f, 0.01f);
  EXPECT_NEAR(mix[Ms(50) * 2], 0.5f, 0.01f);
  EXPECT_EQ(AudioChannelIsActive(fading), AUDIO_ACTIVE_PLAYING) << "a slide to 0 keeps playing";
  AudioChannelStop(fading);

  // A pan slide moves the balance too.
  AudioHandle panning = Start(sample, 100, 0);
  AudioChannelSlideAttributes(panning, -1, AUDIO_KEEP_VOLUME, 100, 100);
  mix = Render(Ms(200));
  EXPECT_NEAR(mix[Ms(50) * 2], 0.5f, 0.01f);
  EXPECT_NEAR(mix[Ms(150) * 2], 0.0f, 1e-4);
  EXPECT_NEAR(mix[Ms(150) * 2 + 1], 1.0f, 1e-4);
  AudioChannelStop(panning);

  // Fade-out-and-stop ends the channel; a paused channel's slide waits.
  AudioHandle out = Start(sample, 80);
  AudioChannelSlideAttributes(out, -1, AUDIO_FADE_OUT_STOP, -101, 100);
  Render(Ms(50));
  AudioChannelPause(out);
  Render(Ms(500));
  EXPECT_EQ(AudioChannelIsActive(out), AUDIO_ACTIVE_PAUSED);
  AudioChannelPlay(out, false);
  mix = Render(Ms(100));
  EXPECT_NEAR(mix[0], 0.4f, 0.01f);
  EXPECT_EQ(mix[Ms(60) * 2], 0.0f);
  EXPECT_EQ(AudioChannelIsActive(out), AUDIO_ACTIVE_STOPPED);

  // Setting a volume ends a slide, the stop with it.
  AudioHandle kept = Start(sample, 100);
  AudioChannelSlideAttributes(kept, -1, AUDIO_FADE_OUT_STOP, -101, 100);
  Render(Ms(50));
  AudioChannelSetAttributes(kept, -1, 30, -101);
  mix = Render(Ms(200));
  EXPECT_NEAR(mix[Ms(199) * 2], 0.3f, 1e-4);
  EXPECT_EQ(AudioChannelIsActive(kept), AUDIO_ACTIVE_PLAYING);
}

TEST_F(AudioMixerTest, FileStreamsPlayRestartLoopAndReportTheirEnd) {
  // A stream long enough to need several refills of the decoder, and a ramp tells its position.
  const size_t frames = 100000;
  std::string path = sound_test::WriteTempFile(
      "ramp.wav", MakeWav(Ramp(frames, 1e-5f), 2, sound_test::kRate, 32, true));
  AudioHandle stream = AudioStreamCreateFile(path.c_str(), 0);
  ASSERT_NE(stream, 0u);
  SyncLog log;
  AudioChannelSetSync(stream, AUDIO_SYNC_END, 0, SyncLog::Proc, &log);
  EXPECT_EQ(AudioChannelIsActive(stream), AUDIO_ACTIVE_STOPPED);
  ASSERT_TRUE(AudioChannelPlay(stream, false));
  std::vector<float> mix = Render(60000);
  EXPECT_NEAR(mix[59999 * 2], 0.59999f, 1e-4);
  // Stopped, it keeps its place; played again without restart it goes on from there.
  AudioChannelStop(stream);
  EXPECT_EQ(AudioChannelIsActive(stream), AUDIO_ACTIVE_STOPPED);
  AudioChannelPlay(stream, false);
  mix = Render(50000);
  EXPECT_NEAR(mix[0], 0.6f, 1e-4);
  EXPECT_NEAR(mix[39999 * 2], 0.99999f, 1e-4);
  EXPECT_EQ(mix[40000 * 2], 0.0f) << "silence after the end";
  EXPECT_EQ(AudioChannelIsActive(stream), AUDIO_ACTIVE_STOPPED);
  AudioPump();
  EXPECT_EQ(log.channels, std::vector<AudioHandle>{stream});
  // An ended stream plays again from its start; restart starts over at once.
  AudioChannelPlay(stream, false);
  mix = Render(10);
  EXPECT_NEAR(mix[0], 0.0f, 1e-6);
  Render(1000);
  AudioChannelPlay(stream, true);
  EXPECT_NEAR(Render(10)[2], 0.00001f, 1e-6);

  // A looping stream goes round and reports each pass.
  AudioHandle looping = AudioStreamCreateFile(path.c_str(), AUDIO_SAMPLE_LOOP);
  SyncLog loops;
  AudioChannelSetSync(looping, AUDIO_SYNC_END, 0, SyncLog::Proc, &loops);
  AudioStreamFree(stream);
  AudioChannelPlay(looping, true);
  mix = Render(frames + 10);
  EXPECT_NEAR(mix[(frames + 5) * 2], 0.00005f, 1e-6);
  EXPECT_EQ(AudioChannelIsActive(looping), AUDIO_ACTIVE_PLAYING);
  AudioPump();
  EXPECT_EQ(loops.channels.size(), 1u);
  // Freed, the stream's queued reports are dropped and its handle is stale.
  Render(frames);
  AudioStreamFree(looping);
  AudioPump();
  EXPECT_EQ(loops.channels.size(), 1u);
  EXPECT_FALSE(AudioChannelPlay(looping, true));
}

// An end that the main thread has not been told of yet is superseded by its own stop or restart
// of the stream: delivered afterwards, it would end the playing that the call began.
TEST_F(AudioMixerTest, StoppingOrRestartingAStreamDropsItsUndeliveredEnd) {
  std::string path = sound_test::WriteTempFile("short.wav", MakeWav(Constant(1000, 0.1f), 2));
  AudioHandle stream = AudioStreamCreateFile(path.c_str(), 0);
  ASSERT_NE(stream, 0u);
  SyncLog log;
  AudioChannelSetSync(stream, AUDIO_SYNC_END, 0, SyncLog::Proc, &log);
  struct Case {
    const char* name;
    bool (*call)(AudioHandle);
  };
  const Case cases[] = {
      {"stop", [](AudioHandle s) { return AudioChannelStop(s); }},
      {"restart", [](AudioHandle s) { return AudioChannelPlay(s, true); }},
      {"play again after the end", [](AudioHandle s) { return AudioChannelPlay(s, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(AudioChannelPlay(stream, true));
    Render(2000);  // the end is queued
    ASSERT_TRUE(c.call(stream));
    AudioPump();
    EXPECT_TRUE(log.channels.empty());
  }
  // An end that nothing superseded still arrives.
  Render(2000);
  AudioPump();
  EXPECT_EQ(log.channels, std::vector<AudioHandle>{stream});
}

TEST_F(AudioMixerTest, OggStreamsAndSamplesDecodeAtOtherRatesAndChannelCounts) {
  // Mono at 22.05 kHz: resampled to the mixer's rate, so 0.5 s still lasts 0.5 s.
  std::vector<uint8_t> ogg = sound_test::MakeOgg(0.5, 440, 0.5f, 1, 22050);
  AudioHandle sample = AudioSampleLoad(ogg.data(), ogg.size(), 1, 0);
  ASSERT_NE(sample, 0u);
  AudioHandle channel = AudioSampleGetChannel(sample);
  AudioChannelPlay(channel, true);
  std::vector<float> mix = Render(Ms(600));
  float rms = sound_test::Rms(std::vector<float>(mix.begin(), mix.begin() + Ms(450) * 2));
  EXPECT_NEAR(rms, 0.5f / std::sqrt(2.0f), 0.05f);
  EXPECT_EQ(mix[Ms(520) * 2], 0.0f);
  EXPECT_FLOAT_EQ(mix[Ms(100) * 2], mix[Ms(100) * 2 + 1]) << "mono plays on both sides";

  std::string path = sound_test::WriteTempFile("tone.ogg", sound_test::MakeOgg(1.0, 300, 0.4f));
  AudioHandle stream = AudioStreamCreateFile(path.c_str(), 0);
  ASSERT_NE(stream, 0u);
  AudioChannelPlay(stream, true);
  mix = Render(Ms(1100));
  EXPECT_GT(sound_test::Rms(std::vector<float>(mix.begin(), mix.begin() + Ms(900) * 2)), 0.2f);
  EXPECT_EQ(AudioChannelIsActive(stream), AUDIO_ACTIVE_STOPPED);
}

TEST_F(AudioMixerTest, DamagedOrMissingDataGivesNoHandle) {
  std::vector<uint8_t> ogg = sound_test::MakeOgg(0.2, 440, 0.5f);
  std::vector<uint8_t> wav = MakeWav(Constant(100, 0.5f), 2);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"garbage", std::vector<uint8_t>(300, 0x5A)},
      {"Ogg cut inside its headers", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60)},
      {"Ogg page magic only", {'O', 'g', 'g', 'S'}},
      {"WAV without data", std::vector<uint8_t>(wav.begin(), wav.begin() + 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AudioSampleLoad(c.bytes.data(), c.bytes.size(), 1, 0), 0u);
    std::string path = sound_test::WriteTempFile("damaged", c.bytes);
    EXPECT_EQ(AudioStreamCreateFile(path.c_str(), 0), 0u);
  }
  EXPECT_EQ(AudioSampleLoad(nullptr, 10, 1, 0), 0u);
  EXPECT_EQ(AudioStreamCreateFile("/nonexistent/music.ogg", 0), 0u);
  EXPECT_EQ(AudioStreamCreateFile(nullptr, 0), 0u);
  // Unknown handles are refused everywhere.
  EXPECT_EQ(AudioChannelSetSync(12345678, AUDIO_SYNC_END, 0, SyncLog::Proc, nullptr), 0u);
  EXPECT_FALSE(AudioChannelStop(12345678));
  EXPECT_FALSE(AudioStreamFree(12345678));
}

// The length limit of a sample holds for what it becomes at the mixer's rate: a small file whose
// header claims a very low rate would otherwise grow into gigabytes.
TEST_F(AudioMixerTest, ASampleTooLongAtTheMixersRateIsRefused) {
  const std::vector<float> samples(400000, 0.25f);  // 9 s at 44.1 kHz, 400 s at 1 kHz
  std::vector<uint8_t> normal = MakeWav(samples, 1, sound_test::kRate, 8);
  EXPECT_NE(AudioSampleLoad(normal.data(), normal.size(), 1, 0), 0u);
  std::vector<uint8_t> slow = MakeWav(samples, 1, 1000, 8);
  EXPECT_EQ(AudioSampleLoad(slow.data(), slow.size(), 1, 0), 0u);
  // As a stream it decodes piece by piece, so the same file plays.
  std::string path = sound_test::WriteTempFile("slow.wav", slow);
  EXPECT_NE(AudioStreamCreateFile(path.c_str(), 0), 0u);
}

TEST(AudioDeviceTest, NoDeviceMeansEveryCallIsANoOp) {
  AudioSimulateNoDevice(true);
  EXPECT_FALSE(AudioInit(1, 44100, 0, nullptr));
  AudioSimulateNoDevice(false);
  EXPECT_FALSE(AudioIsInitialized());
  std::vector<uint8_t> wav = MakeWav(Constant(100, 0.5f), 2);
  EXPECT_EQ(AudioSampleLoad(wav.data(), wav.size(), 1, 0), 0u);
  EXPECT_EQ(AudioSampleGetChannel(1), 0u);
  EXPECT_FALSE(AudioChannelPlay(1, true));
  float out[4];
  EXPECT_EQ(AudioRender(out, 2), 0u);
  AudioPump();
  AudioFree();
}

TEST(AudioDeviceTest, TheDeviceThreadPlaysAStream) {
  // SDL's dummy driver pulls audio on its own thread; only states are checked, never timing.
  ASSERT_TRUE(AudioInit(1, 44100, 0, nullptr));
  EXPECT_FALSE(AudioInit(1, 44100, 0, nullptr)) << "a second open fails";
  std::string path = sound_test::WriteTempFile("device.ogg", sound_test::MakeOgg(2.0, 300, 0.4f));
  AudioHandle stream = AudioStreamCreateFile(path.c_str(), AUDIO_SAMPLE_LOOP);
  ASSERT_NE(stream, 0u);
  EXPECT_TRUE(AudioChannelPlay(stream, true));
  EXPECT_EQ(AudioChannelIsActive(stream), AUDIO_ACTIVE_PLAYING);
  float out[4];
  EXPECT_EQ(AudioRender(out, 2), 0u) << "manual rendering is for the manual mode only";
  AudioFree();
  EXPECT_EQ(AudioChannelIsActive(stream), AUDIO_ACTIVE_STOPPED);
}

}  // namespace
