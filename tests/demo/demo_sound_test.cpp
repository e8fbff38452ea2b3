// The sound screen on a started engine (the dummy audio driver under the test runner): the
// layout loads the effects, the music and the click sound, and the buttons and sliders reach
// the sound manager.
#include <cstdlib>
#include <string>

#include "engine/ui/slider.h"
#include "sound/sound_manager.h"
#include "tests/demo/demo_screen_fixture.h"

namespace {

// Opens the sound screen in SetUp, then drives it with clicks at fixed window coordinates and
// slider changes. Each result is checked twice: on the page's status line and in the sound manager
// itself. Without an audio device the tests are skipped, but only after the screen has opened.
class DemoSoundTest : public DemoScreenTest {
 protected:
  // An ASSERT that fails in the base SetUp returns from that function only, so the fatal failure
  // is tested here before engine_ is used.
  void SetUp() override {
    DemoScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Open("sound"));
    sounds_ = engine_.GetSoundManager();
    ASSERT_NE(sounds_, nullptr);
    if (!SoundManager::IsAvailable()) GTEST_SKIP() << "no audio device";
  }
  SoundManager* sounds_ = nullptr;
};

TEST_F(DemoSoundTest, TheLayoutLoadsTheEffectsAndTheClickSound) {
  for (const char* name :
       {"IDR_WAVE_BUTTON_CLICK", "SOUND_DEMO_FOUND", "SOUND_DEMO_COIN", "SOUND_DEMO_MATCH",
        "SOUND_DEMO_WHOOSH", "SOUND_DEMO_WARNING", "SOUND_DEMO_BAD"}) {
    EXPECT_NE(sounds_->GetSound(Id(name)), nullptr) << name;
  }
  // The id is pinned because the last check below looks the click sound up by the bare number 200.
  EXPECT_EQ(Id("IDR_WAVE_BUTTON_CLICK"), 200);

  Click(110, 130);
  EXPECT_EQ(Status(), "playing the found object sound");
  EXPECT_FALSE(sounds_->GetSound(Id("SOUND_DEMO_FOUND"))->channels.empty());
  EXPECT_FALSE(sounds_->GetSound(200)->channels.empty());  // the press clicked
}

// The clicks build on one another, so their order matters: the same button at 500,230 first pauses
// and then resumes, and a paused tune still has a stream. Only the stop button brings the stream
// back to 0.
TEST_F(DemoSoundTest, MusicButtonsAndVolumeSliders) {
  EXPECT_EQ(sounds_->GetMusicStream(), 0u);
  struct Case {
    int x, y;
    const char* status;
    bool streaming;
  };
  const Case cases[] = {
      {500, 130, "music: tune 1 started, fading in over 800 ms", true},
      {500, 230, "music: paused", true},
      {500, 230, "music: playing again", true},
      {670, 130, "music: tune 2 started, fading in over 800 ms", true},
      {500, 180, "music: fading to 20% over 1500 ms", true},
      {672, 230, "music: stopped", false},
  };
  for (const Case& c : cases) {
    Click(c.x, c.y);
    EXPECT_EQ(Status(), c.status) << "click at " << c.x << "," << c.y;
    EXPECT_EQ(sounds_->GetMusicStream() != 0, c.streaming) << c.status;
  }

  for (const char* name : {"SLIDER_DEMO_SOUND_VOLUME", "SLIDER_DEMO_MUSIC_VOLUME"}) {
    auto* slider = Find<Slider>(name);
    ASSERT_NE(slider, nullptr) << name;
    // Both sliders write to the same status line, so the final text is that of the music slider,
    // moved last.
    slider->SetValueAndNotify(40);
  }
  EXPECT_EQ(sounds_->GetSoundVolume(), 40);
  EXPECT_EQ(sounds_->GetMusicVolume(), 40);
  EXPECT_EQ(Status(), "slider: music volume 40");
}

}  // namespace
