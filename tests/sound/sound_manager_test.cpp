// The sound manager over the real mixer, its output pulled by hand.
#include "sound/sound_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "tests/sound/sound_test_support.h"

namespace {

using sound_test::Constant;
using sound_test::MakeWav;
using sound_test::MeanLevel;
using sound_test::Ms;
using sound_test::Ramp;
using sound_test::Render;

constexpr float kLevel = 0.05f;  // every test sound is a constant level

// Samples are served from files_ in memory through the file reader, while music goes through real
// temporary files whose paths LoadMusic receives. Each test gets a fresh manager, and time passes
// only as the tests render the mix or call an update.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sounds_.SetFileReader([this](const char* path, unsigned* size) -> uint8_t* {
      reads_.push_back(path);
      auto it = files_.find(path);
      if (size) *size = 0;
      if (it == files_.end()) return nullptr;
      // The buffer is two zero bytes longer than the size reported, so an empty file gives a
      // non-null pointer with size 0 and a missing one gives null. The caller receives the raw
      // array; nothing here frees it.
      uint8_t* data = new uint8_t[it->second.size() + 2]();
      // An empty vector may have a null data(), which memcpy must not be given even for zero
      // bytes.
      if (!it->second.empty()) std::memcpy(data, it->second.data(), it->second.size());
      if (size) *size = static_cast<unsigned>(it->second.size());
      return data;
    });
    files_["click.wav"] = MakeWav(Constant(Ms(200), kLevel), 2);
    // Short on purpose: a 200 ms render has to go round it four times.
    files_["loop.wav"] = MakeWav(Constant(Ms(50), kLevel), 2);
    files_["other.wav"] = MakeWav(Constant(Ms(200), 2 * kLevel), 2);
    files_["empty.wav"] = {};
    files_["damaged.wav"] = std::vector<uint8_t>(64, 7);
  }

  // Rendering consumes the mix, so each call also moves every playing channel on by that many
  // frames.
  float Level(size_t frames = 100) { return MeanLevel(Render(frames), 0, frames); }

  // A music file: a rising ramp, so the output tells the position (in frames / 100000).
  int LoadRampMusic(int id, size_t frames = 200000) {
    static int serial = 0;
    std::string path =
        sound_test::WriteTempFile("music" + std::to_string(++serial) + ".wav",
                                  MakeWav(Ramp(frames, 1e-5f), 2, sound_test::kRate, 32, true));
    EXPECT_TRUE(sounds_.LoadMusic(id, path.c_str(), false));
    return id;
  }
  // Four seconds outlast what the tests render between two starts, so silence in them means
  // stopped or paused, not run out.
  int LoadLevelMusic(int id, float level) {
    std::string path = sound_test::WriteTempFile("level" + std::to_string(id) + ".wav",
                                                 MakeWav(Constant(Ms(4000), level), 2));
    EXPECT_TRUE(sounds_.LoadMusic(id, path.c_str(), false));
    return id;
  }

  // Declared before sounds_, so the device is open when the manager is built and is closed only
  // after the manager is destroyed.
  sound_test::ManualSoundSystem system_;
  SoundManager sounds_;
  std::map<std::string, std::vector<uint8_t>> files_;
  std::vector<std::string> reads_;
};

TEST_F(SoundManagerTest, LoadingKeepsTheFirstSampleAndRefusesEmptyOrDamagedFiles) {
  EXPECT_TRUE(sounds_.LoadSample(7, "click.wav", false));
  // An id already registered reports success without loading. The second file is twice as loud, so
  // a replaced sample would read 0.1 below instead of 0.05.
  EXPECT_TRUE(sounds_.LoadSample(7, "other.wav", false));
  EXPECT_EQ(reads_, std::vector<std::string>{"click.wav"}) << "the second path is never read";
  sounds_.Play(7, false);
  EXPECT_NEAR(Level(), kLevel, 1e-3);

  // Three ways to fail: the reader returns null, returns a buffer of size 0, or returns 64 bytes
  // that are no wave file. Id 8 must stay unregistered after each, or the next round would succeed
  // as a repeated load.
  for (const char* path : {"missing.wav", "empty.wav", "damaged.wav"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(sounds_.LoadSample(8, path, false));
    EXPECT_EQ(sounds_.GetSound(8), nullptr);
  }
  sounds_.Play(8, false);  // unregistered ids are ignored
  sounds_.Stop(8, 100);
  EXPECT_FALSE(sounds_.LoadSample(9, nullptr, false));
}

TEST_F(SoundManagerTest, TheBuiltInClickSoundPlays) {
  sounds_.SetSoundVolume(100);
  sounds_.LoadSampleResource(200, false);
  ASSERT_NE(sounds_.GetSound(200), nullptr);
  sounds_.Play(200, false);
  EXPECT_GT(sound_test::Rms(Render(400)), 0.01f);  // a sine: its mean is near 0
}

TEST_F(SoundManagerTest, ASoundOverlapsItselfTenTimesALoopOnce) {
  sounds_.LoadSample(1, "click.wav", false);
  sounds_.LoadSample(2, "loop.wav", true);
  // One play more than the limit: ten channels of 0.05 give 0.5, an eleventh would give 0.55.
  for (int i = 0; i < 11; ++i) sounds_.Play(1, false);
  EXPECT_NEAR(Level(), 10 * kLevel, 1e-3);
  // No sound here has the id -1, so nothing is spared; clicks still running would add to the
  // loop's level.
  sounds_.StopAllExcept(-1);
  sounds_.Play(2, false);
  sounds_.Play(2, false);
  // The file lasts 50 ms and the mean covers 200 ms. Played once it would average 0.0125, and on
  // two channels 0.1.
  EXPECT_NEAR(Level(Ms(200)), kLevel, 1e-3) << "one looping channel, still going round";
}

TEST_F(SoundManagerTest, VolumeStopAndFadeReachEveryChannelOfASound) {
  sounds_.LoadSample(1, "click.wav", false);
  for (int i = 0; i < 3; ++i) sounds_.Play(1, false);
  sounds_.SetSoundVolume(50);
  EXPECT_NEAR(Level(), 3 * kLevel / 2, 1e-3);
  sounds_.Play(1, false);
  EXPECT_NEAR(Level(), 4 * kLevel / 2, 1e-3) << "a new channel starts at the new volume";

  sounds_.Stop(1, 0);
  EXPECT_EQ(Level(), 0.0f);

  sounds_.SetSoundVolume(100);
  sounds_.Play(1, false);
  // This channel starts paused and adds nothing to the mix, yet the stop below has to reach it
  // too.
  sounds_.Play(1, true);
  sounds_.Play(1, false);
  sounds_.Stop(1, 40);
  std::vector<float> mix = Render(Ms(60));
  // Half way through the 40 ms fade the two channels stand at 0.025 each, 0.05 together. If only
  // one faded, the sum would be 0.075.
  EXPECT_NEAR(MeanLevel(mix, Ms(20), 1), kLevel, 2e-3) << "both playing channels fade";
  EXPECT_EQ(MeanLevel(mix, Ms(45), 100), 0.0f);
  EXPECT_FALSE(sounds_.GetSound(1)->paused);
  sounds_.PauseSounds(false, false, -1);
  EXPECT_EQ(Level(), 0.0f) << "the paused channel was stopped, not left to resume";
}

TEST_F(SoundManagerTest, PauseSoundsSkipsTheExceptionAndNonLoopingWhenAsked) {
  files_["a.wav"] = MakeWav(Constant(Ms(500), 0.01f), 2);
  files_["b.wav"] = MakeWav(Constant(Ms(500), 0.02f), 2);
  files_["c.wav"] = MakeWav(Constant(Ms(500), 0.04f), 2);
  sounds_.LoadSample(1, "a.wav", true);
  sounds_.LoadSample(2, "b.wav", true);
  sounds_.LoadSample(200, "c.wav", false);
  for (int id : {1, 2, 200}) sounds_.Play(id, false);
  // The levels 0.01, 0.02 and 0.04 give a different sum for every combination, so one number tells
  // which sounds play.
  struct Step {
    bool pause, onlyLooping;
    int except;
    float level;
  };
  // From 0.07, the first step pauses loop 1 (0.02 + 0.04), the second pauses loop 2 and spares 200
  // (0.04), and the third resumes both loops (0.07). Each step builds on the state the one before
  // left.
  for (const Step& step :
       {Step{true, true, 2, 0.06f}, Step{true, false, 200, 0.04f}, Step{false, true, -1, 0.07f}}) {
    sounds_.PauseSounds(step.pause, step.onlyLooping, step.except);
    EXPECT_NEAR(Level(), step.level, 1e-3);
  }
  EXPECT_FALSE(sounds_.GetSound(200)->paused);
  EXPECT_FALSE(sounds_.GetSound(1)->paused);
}

TEST_F(SoundManagerTest, DeactivationPausesWhatPlaysAndActivationResumesOnlyThat) {
  files_["a.wav"] = MakeWav(Constant(Ms(500), 0.01f), 2);
  files_["b.wav"] = MakeWav(Constant(Ms(500), 0.02f), 2);
  sounds_.LoadSample(1, "a.wav", true);
  sounds_.LoadSample(2, "b.wav", false);
  sounds_.Play(1, true);  // paused by the game
  sounds_.Play(2, false);
  sounds_.Play(2, false);
  EXPECT_NEAR(Level(), 0.04f, 1e-3);

  sounds_.OnAppActivate(false);
  EXPECT_TRUE(sounds_.IsSuspended());
  EXPECT_EQ(Level(), 0.0f) << "both channels of the second sound are held";
  sounds_.Play(2, false);  // a sound asked for while inactive never plays
  // A repeated deactivation finds everything already held; it must not replace the record of what
  // to resume, or the activation would bring back nothing.
  sounds_.OnAppActivate(false);
  sounds_.OnAppActivate(true);
  EXPECT_NEAR(Level(), 0.04f, 1e-3) << "the game's paused loop stays paused";
  // The loop paused by the game needs the game's own resume: 0.04 + 0.01.
  sounds_.PauseSounds(false, false, -1);
  EXPECT_NEAR(Level(), 0.05f, 1e-3);

  // A resume the game asks for while inactive waits for the activation.
  sounds_.PauseSounds(true, false, -1);
  // The game has paused everything by now, so this deactivation has nothing playing to hold.
  sounds_.OnAppActivate(false);
  sounds_.PauseSounds(false, false, -1);
  EXPECT_EQ(Level(), 0.0f);
  sounds_.OnAppActivate(true);
  EXPECT_NEAR(Level(), 0.05f, 1e-3);
}

TEST_F(SoundManagerTest, ButtonClickComesFromTheExecutablesWaveResource) {
  std::vector<uint8_t> wav = MakeWav(Constant(Ms(200), kLevel), 2);
  platform::RegisterResourceData("WAVE", 9200, wav.data(), wav.size());
  sounds_.LoadSampleResource(9200, false);
  sounds_.LoadSampleResource(9201, false);  // no such resource: stays unloaded
  ASSERT_NE(sounds_.GetSound(9200), nullptr);
  EXPECT_EQ(sounds_.GetSound(9201), nullptr);
  // When every channel is busy the quietest makes way, so a click is never lost.
  for (int i = 0; i < 12; ++i) sounds_.Play(9200, false);
  // Twelve plays leave ten channels. All clicks are equally loud, so the mix is 0.5 whichever ones
  // made way.
  EXPECT_EQ(sounds_.GetSound(9200)->channels.size(), 10u);
  EXPECT_NEAR(Level(), 10 * kLevel, 1e-3);
}

TEST_F(SoundManagerTest, PlayMusicKeepsRestartsAndFades) {
  LoadRampMusic(50);
  sounds_.PlayMusic(50, false, 0);
  Render(1000);
  sounds_.PlayMusic(50, false, 0);
  // Frames 0 to 999 are already rendered, so the next is frame 1000 of the ramp: 1000 * 0.00001 =
  // 0.01.
  EXPECT_NEAR(Render(1)[0], 0.01f, 1e-6) << "the same stream without restart goes on";
  sounds_.PlayMusic(50, true, 0);
  EXPECT_NEAR(Render(1)[0], 0.0f, 1e-6) << "with restart it starts from its beginning";

  LoadLevelMusic(51, 0.5f);
  sounds_.SetMusicVolume(80);
  sounds_.PlayMusic(51, true, 0);
  EXPECT_NEAR(Level(), 0.4f, 1e-3);
  // The target is a percentage of the music volume, not a volume: 80 goes to 40, so the output
  // slides from 0.4 to 0.2 and passes 0.3 at 500 ms. The mix interleaves two sides, hence the
  // index times 2.
  sounds_.FadeMusic(50, 1000);
  std::vector<float> mix = Render(Ms(1100));
  EXPECT_NEAR(mix[Ms(500) * 2], 0.3f, 2e-3);
  EXPECT_NEAR(mix[Ms(1050) * 2], 0.2f, 1e-3) << "80 at 50 percent is 40";
  sounds_.FadeMusic(0, 1000);
  // The manager lets go of the stream as soon as the fade to 0 begins; the channel itself sounds
  // on until the fade ends and then stops.
  EXPECT_EQ(sounds_.GetMusicStream(), 0u);
  mix = Render(Ms(1100));
  EXPECT_EQ(mix[Ms(1050) * 2], 0.0f);
  EXPECT_EQ(platform::AudioChannelIsActive(sounds_.GetStream(51)), platform::AUDIO_ACTIVE_STOPPED);
  sounds_.PlayMusic(51, false, 0);
  // Back at volume 80, not at the 40 or 0 the fades left behind.
  EXPECT_NEAR(Level(), 0.4f, 1e-3) << "faded out, the stream starts anew";

  sounds_.PlayMusic(52, false, 0);  // unregistered: the music stops
  EXPECT_EQ(sounds_.GetMusicStream(), 0u);
  EXPECT_EQ(Level(), 0.0f);
}

TEST_F(SoundManagerTest, PlayMusicFadesInAndWaitsWhileInactive) {
  LoadLevelMusic(51, 0.5f);
  sounds_.PlayMusic(51, true, 1000);
  std::vector<float> mix = Render(Ms(1000));
  EXPECT_NEAR(mix[Ms(500) * 2], 0.25f, 2e-3);

  sounds_.OnAppActivate(false);
  EXPECT_TRUE(sounds_.IsMusicPaused());
  sounds_.PlayMusic(51, true, 0);
  EXPECT_EQ(Level(), 0.0f) << "started while inactive, it is held";
  sounds_.OnAppActivate(true);
  EXPECT_NEAR(Level(), 0.5f, 1e-3);

  sounds_.PauseMusic(true);
  EXPECT_EQ(Level(), 0.0f);
  // Without restart, asking for the current stream also lifts a pause.
  sounds_.PlayMusic(51, false, 0);  // the current stream, paused: resumed
  EXPECT_NEAR(Level(), 0.5f, 1e-3);
  sounds_.StopMusicStream();
  EXPECT_EQ(Level(), 0.0f);
}

TEST_F(SoundManagerTest, AFadeOfNoTimeOrLessTakesEffectAtOnce) {
  // A negative time is no time, never a slide of some seven weeks; both the single stream and
  // the playlist fall silent at once.
  sounds_.SetMusicVolume(100);
  LoadLevelMusic(51, 0.5f);
  const int tracks[] = {51};
  const int seconds[] = {30};
  // The same fade takes different paths: the manager's single stream first, then the playlist
  // player.
  for (bool playlist : {false, true}) {
    if (playlist) {
      sounds_.SetupPlaylist(tracks, seconds, 1, false, nullptr, 0, nullptr, 0, 0, 0);
    } else {
      sounds_.PlayMusic(51, true, 0);
    }
    // The music must be heard first, or the silence below would prove nothing.
    ASSERT_GT(Level(), 0.0f) << playlist;
    // Read as an unsigned number of milliseconds, -1 would be 4294967295, about 49.7 days.
    sounds_.FadeMusic(0, -1);
    EXPECT_EQ(Level(), 0.0f) << playlist;
  }
}

TEST_F(SoundManagerTest, PlaylistListsEndAtZeroAndSkipUnregisteredIds) {
  sounds_.SetMusicVolume(100);
  LoadLevelMusic(61, 0.1f);
  LoadLevelMusic(62, 0.2f);
  sounds_.PlayMusic(61, true, 0);
  const int unknown[] = {70, 71, 72};
  const int seconds[] = {30, 30, 30};
  sounds_.SetupPlaylist(unknown, seconds, 3, false, nullptr, 0, nullptr, 0, 0, 0);
  // The playlist owns the music even when none of its ids could be added.
  EXPECT_TRUE(sounds_.IsPlaylistActive());
  EXPECT_EQ(sounds_.GetMusicStream(), 0u) << "the single stream is stopped";
  EXPECT_EQ(Level(), 0.0f) << "no track is registered: nothing starts";

  // A 0 ends each list: "no ambience" is the id 0, even if something were registered as 0.
  LoadLevelMusic(0, 0.3f);
  const int tracks[] = {62, 0, 61};
  const int ambience[] = {0};
  const int effects[] = {61, 0, 62};
  sounds_.SetupPlaylist(tracks, seconds, 3, false, ambience, 1, effects, 3, 0, 0);
  MusicPlayer& player = sounds_.GetPlayer();
  // Reading stops at the 0 in second place, so 61 is left out although it is registered and the
  // count passed is 3.
  EXPECT_EQ(player.GetTrackCount(), 1u);
  EXPECT_EQ(player.GetEffects().size(), 1u);
  EXPECT_NEAR(Level(), 0.2f, 1e-3);
  // The track's 30 seconds are used up here, the moment an ambience would take over; with none
  // listed, the track stays current.
  player.Update(30000);
  EXPECT_FALSE(player.IsAmbienceOn());
  EXPECT_EQ(player.GetCurrent(), sounds_.GetStream(62));

  // PlayMusic takes the music back from the playlist.
  sounds_.PlayMusic(61, true, 0);
  EXPECT_FALSE(sounds_.IsPlaylistActive());
  EXPECT_TRUE(player.IsStopped());
  EXPECT_NEAR(Level(), 0.1f, 1e-3);
}

// Stands outside the fixture, whose sound system expects an available device.
TEST(SoundManagerNoDeviceTest, EverythingIsSilentAndLoadsFail) {
  platform::AudioSimulateNoDevice(true);
  SoundManager::Init(nullptr);
  // The simulation is needed only while Init runs. Switching it off at once lets later tests open
  // a device, and this manager stays unavailable.
  platform::AudioSimulateNoDevice(false);
  ASSERT_FALSE(SoundManager::IsAvailable());
  SoundManager sounds;
  bool read = false;
  sounds.SetFileReader([&read](const char*, unsigned*) -> uint8_t* {
    read = true;
    return nullptr;
  });
  EXPECT_FALSE(sounds.LoadSample(1, "click.wav", false));
  // The load gives up before it asks the reader for the file.
  EXPECT_FALSE(read);
  EXPECT_FALSE(sounds.LoadMusic(2, "music.ogg", true));
  sounds.Play(1, false);
  sounds.SetSoundVolume(30);
  EXPECT_EQ(sounds.GetSoundVolume(), 100) << "with no sound system the value is not stored";
  sounds.PlayMusic(2, true, 100);
  sounds.FadeMusic(0, 100);
  sounds.OnAppActivate(false);
  EXPECT_FALSE(sounds.IsSuspended());
  const int tracks[] = {2};
  // One array serves as both the ids and the play times.
  sounds.SetupPlaylist(tracks, tracks, 1, true, nullptr, 0, nullptr, 0, 0, 0);
  EXPECT_FALSE(sounds.IsPlaylistActive());
  sounds.Update(16);
  SoundManager::Shutdown();
}

}  // namespace
