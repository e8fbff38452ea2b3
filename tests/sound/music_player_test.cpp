// The playlist player, alone for its list handling and through the sound manager and the real
// mixer for what it plays. The shared generator is seeded so every draw is known.
#include "sound/music_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/win_arith.h"
#include "sound/sound_manager.h"
#include "tests/sound/sound_test_support.h"

namespace {

using sound_test::Constant;
using sound_test::MakeWav;
using sound_test::MeanLevel;
using sound_test::Ms;
using sound_test::Render;
using Handle = platform::AudioHandle;

std::vector<Handle> Order(const MusicPlayer& player) {
  std::vector<Handle> order;
  for (size_t i = 0; i < player.GetTrackCount(); ++i) order.push_back(player.GetTrack(i));
  return order;
}

TEST(MusicPlayerShuffleTest, EveryTrackLeavesItsPlace) {
  // Without an audio device the handles are plain numbers; the list handling is the same.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    MusicPlayer two;
    two.AddTrack(1, 30);
    two.AddTrack(2, 30);
    two.Shuffle();
    EXPECT_EQ(Order(two), (std::vector<Handle>{2, 1}));

    MusicPlayer three;
    for (Handle h : {1, 2, 3}) three.AddTrack(h, 30);
    three.Shuffle();
    std::vector<Handle> order = Order(three);
    EXPECT_TRUE(order == (std::vector<Handle>{2, 3, 1}) || order == (std::vector<Handle>{3, 1, 2}))
        << "seed " << seed << ": " << order[0] << order[1] << order[2];
  }
}

class MusicPlayerTest : public ::testing::Test {
 protected:
  static constexpr int kVolume = 80;

  void SetUp() override {
    sounds_.SetMusicVolume(kVolume);
    SeedRandom(12345);
  }

  // A music file of one constant level (levels tell the streams apart in the mix).
  int Music(int id, float level, double seconds, bool loop = false) {
    std::string path = sound_test::WriteTempFile(
        "player" + std::to_string(id) + ".wav",
        MakeWav(Constant(static_cast<size_t>(seconds * sound_test::kRate), level), 2));
    EXPECT_TRUE(sounds_.LoadMusic(id, path.c_str(), loop));
    return id;
  }
  Handle Stream(int id) { return sounds_.GetStream(id); }
  float Level(size_t frames = 100, int side = 0) {
    return MeanLevel(Render(frames), 0, frames, side);
  }
  // Plays the mix past the current track's end and lets the tick deliver the notification.
  void PlayOut(double seconds) {
    Render(static_cast<size_t>(seconds * sound_test::kRate));
    sounds_.Update(0);
  }
  MusicPlayer& player() { return sounds_.GetPlayer(); }

  sound_test::ManualSoundSystem system_;
  SoundManager sounds_;
};

TEST_F(MusicPlayerTest, TracksFollowEachOtherAtTheirEndOnTheMainThread) {
  Music(1, 0.1f, 0.2);
  Music(2, 0.2f, 0.2);
  const int one[] = {1};
  const int seconds[] = {30, 30};
  sounds_.SetupPlaylist(one, seconds, 1, false, nullptr, 0, nullptr, 0, 0, 0);
  EXPECT_NEAR(Level(), 0.1f * kVolume / 100, 1e-3);
  Render(Ms(300));
  EXPECT_EQ(Level(), 0.0f) << "the end is reported, but nothing moves before the tick";
  sounds_.Update(16);
  EXPECT_NEAR(Level(), 0.08f, 1e-3) << "one track plays again and again";

  const int both[] = {1, 2};
  sounds_.SetupPlaylist(both, seconds, 2, false, nullptr, 0, nullptr, 0, 0, 0);
  std::vector<Handle> played = {player().GetCurrent()};
  for (int i = 0; i < 4; ++i) {
    PlayOut(0.3);
    played.push_back(player().GetCurrent());
  }
  // The new list's first track is the one just played, so the previous-track check skips it.
  EXPECT_EQ(played, (std::vector<Handle>{Stream(2), Stream(1), Stream(2), Stream(1), Stream(2)}));
}

TEST_F(MusicPlayerTest, AmbienceAndEffectsTakeOverAfterTheTracksPlayTime) {
  Music(1, 0.1f, 5);
  Music(2, 0.2f, 5);
  Music(10, 0.0f, 1, true);  // a silent ambience loop
  Music(20, 0.5f, 0.3);      // one short effect
  const int tracks[] = {1, 2};
  const int seconds[] = {30, 30};
  const int ambience[] = {10};
  const int effects[] = {20};
  sounds_.SetupPlaylist(tracks, seconds, 2, false, ambience, 1, effects, 1, 0, 0);
  player().Update(29990);
  EXPECT_FALSE(player().IsAmbienceOn());

  // The draws the ambience and the first effect make, in their order.
  const unsigned seed = 777;
  SeedRandom(seed);
  const int ambienceMs = (Random(10) + 25) * 1000;
  const int countdownMs = (Random(3) + 2) * 1000;
  const int pan = Random(100) - 50;
  const int effectVolume = MulDiv(Random(25) + 75, kVolume, 100);
  SeedRandom(seed);

  player().Update(10);
  EXPECT_TRUE(player().IsAmbienceOn());
  EXPECT_EQ(player().GetCurrent(), Stream(10));
  EXPECT_EQ(player().GetAmbienceTimeLeft(), ambienceMs);
  EXPECT_GE(ambienceMs, 25000);
  EXPECT_LE(ambienceMs, 34000);
  EXPECT_EQ(player().GetEffectCountdown(), countdownMs - 10) << "counting from the same tick";
  EXPECT_NEAR(Level(), 0.08f, 1e-3) << "the track plays on under the ambience";

  player().Update(countdownMs);
  std::vector<float> mix = Render(100);
  float left = MeanLevel(mix, 0, 100, 0) - 0.08f;
  float right = MeanLevel(mix, 0, 100, 1) - 0.08f;
  float expectedLeft = 0.5f * effectVolume / 100 * (pan > 0 ? 1 - pan / 100.0f : 1);
  float expectedRight = 0.5f * effectVolume / 100 * (pan < 0 ? 1 + pan / 100.0f : 1);
  EXPECT_NEAR(left, expectedLeft, 1e-3);
  EXPECT_NEAR(right, expectedRight, 1e-3);
  EXPECT_EQ(player().GetVolume(), kVolume) << "an effect leaves the player's volume alone";

  // The ambience runs out: it fades out while the next track fades in, at the full volume.
  player().Update(ambienceMs - countdownMs);
  EXPECT_FALSE(player().IsAmbienceOn());
  EXPECT_EQ(player().GetCurrent(), Stream(2));
  mix = Render(Ms(1100));
  EXPECT_NEAR(MeanLevel(mix, Ms(500), 1), 0.04f + 0.08f, 2e-3)
      << "the next track half way in, the first one's tail half way out";
  EXPECT_EQ(platform::AudioChannelIsActive(Stream(20)), platform::AUDIO_ACTIVE_STOPPED);
  sounds_.StopMusicStream();
  EXPECT_EQ(platform::AudioChannelIsActive(Stream(2)), platform::AUDIO_ACTIVE_STOPPED);
  EXPECT_EQ(platform::AudioChannelIsActive(Stream(1)), platform::AUDIO_ACTIVE_STOPPED)
      << "the track's tail under the ambience stops with the player";
}

TEST_F(MusicPlayerTest, PausedTimersDoNotCount) {
  Music(1, 0.1f, 5);
  Music(10, 0.3f, 1, true);
  const int tracks[] = {1};
  const int seconds[] = {5};
  const int ambience[] = {10};
  sounds_.SetupPlaylist(tracks, seconds, 1, false, ambience, 1, nullptr, 0, 0, 0);
  player().Update(5000);
  ASSERT_TRUE(player().IsAmbienceOn());
  std::vector<float> mix = Render(Ms(500));
  EXPECT_NEAR(MeanLevel(mix, Ms(250), 1) - 0.08f, 0.3f * 0.8f / 2, 2e-3) << "fading in over 500 ms";
  int left = player().GetAmbienceTimeLeft();
  sounds_.PauseMusic(true);
  player().Update(60000);
  EXPECT_EQ(player().GetAmbienceTimeLeft(), left);
  EXPECT_EQ(Level(), 0.0f);
  sounds_.PauseMusic(false);
  EXPECT_NEAR(Level(), 0.08f + 0.24f, 1e-3);
}

TEST_F(MusicPlayerTest, StartModesDecideWhatHappensToWhatPlays) {
  Music(1, 0.1f, 0.5);
  Music(2, 0.2f, 2);
  const int oldList[] = {1};
  const int newList[] = {2};
  const int seconds[] = {30};
  struct Case {
    int mode;
    float levelAfter;    // 100 ms after the start: the old track and/or the new one
    Handle currentWith;  // the id whose stream is current right after the start
  };
  for (const Case& c : {Case{1, 0.08f, 1}, Case{0, 0.16f, 2}, Case{7, 0.16f, 2}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    sounds_.SetupPlaylist(oldList, seconds, 1, false, nullptr, 0, nullptr, 0, 0, 0);
    Render(Ms(100));
    sounds_.SetupPlaylist(newList, seconds, 1, false, nullptr, 0, nullptr, 0, c.mode, 0);
    EXPECT_EQ(player().GetCurrent(), Stream(c.currentWith));
    EXPECT_NEAR(Level(), c.levelAfter, 1e-3);
  }
  // Mode 1: the earlier list's track finishes, and the new list's first track follows its end.
  sounds_.SetupPlaylist(oldList, seconds, 1, false, nullptr, 0, nullptr, 0, 0, 0);
  sounds_.SetupPlaylist(newList, seconds, 1, false, nullptr, 0, nullptr, 0, 1, 0);
  PlayOut(0.6);
  EXPECT_EQ(player().GetCurrent(), Stream(2));
  EXPECT_NEAR(Level(), 0.16f, 1e-3);

  // Mode 2: what plays fades out over 500 ms while the new list starts.
  sounds_.SetupPlaylist(oldList, seconds, 1, false, nullptr, 0, nullptr, 0, 0, 0);
  sounds_.SetupPlaylist(newList, seconds, 1, false, nullptr, 0, nullptr, 0, 2, 0);
  std::vector<float> mix = Render(Ms(600));
  EXPECT_NEAR(MeanLevel(mix, Ms(250), 1), 0.16f + 0.04f, 2e-3);
  EXPECT_NEAR(MeanLevel(mix, Ms(550), 1), 0.16f, 1e-3);
}

TEST_F(MusicPlayerTest, TrackWithoutPlayTimeHandsOverToTheAmbienceAtItsEnd) {
  Music(1, 0.1f, 0.3);
  Music(10, 0.3f, 1, true);
  const int tracks[] = {1};
  const int seconds[] = {0};
  const int ambience[] = {10};
  sounds_.SetupPlaylist(tracks, seconds, 1, false, ambience, 1, nullptr, 0, 0, 0);
  player().Update(60000);
  EXPECT_FALSE(player().IsAmbienceOn());
  PlayOut(0.4);
  EXPECT_TRUE(player().IsAmbienceOn()) << "not silence for good";
  Render(Ms(500));
  EXPECT_NEAR(Level(), 0.24f, 1e-3);
}

TEST_F(MusicPlayerTest, FadeToStopsThePlaylistWhenAskedTo) {
  Music(1, 0.1f, 2);
  const int tracks[] = {1};
  const int seconds[] = {30};
  sounds_.SetupPlaylist(tracks, seconds, 1, false, nullptr, 0, nullptr, 0, 0, 0);
  sounds_.FadeMusic(50, 100);
  std::vector<float> mix = Render(Ms(200));
  EXPECT_NEAR(MeanLevel(mix, Ms(150), 1), 0.04f, 1e-3);
  sounds_.FadeMusic(0, 100);
  EXPECT_EQ(player().GetCurrent(), 0u);
  EXPECT_TRUE(player().IsStopped());
  Render(Ms(150));
  EXPECT_EQ(Level(), 0.0f);
  PlayOut(3);
  EXPECT_EQ(player().GetCurrent(), 0u) << "a stopped player starts nothing at a track's end";
}

}  // namespace
