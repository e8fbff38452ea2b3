// The engine's service rules: volume settings against the sound and music switches, and image
// files by extension.
#include <gtest/gtest.h>

#include "engine/core/app_settings.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "platform/audio.h"
#include "sound/sound_manager.h"
#include "tests/core/dialog_stack_test_support.h"

namespace {

TEST(ServicesTest, VolumesAreStoredButSilencedWhileSwitchedOff) {
  // A reference to the shared settings that the engine's setters write to, hence the copy kept to
  // put back at the end.
  AppSettings& settings = GetAppSettings();
  AppSettings saved = settings;
  TestEngine engine;
  // Comes before Init so that the sound manager starts on the manually rendered output.
  platform::AudioSetManualRender(true);  // no audio device needed
  SoundManager::Init(nullptr);
  ASSERT_TRUE(SoundManager::IsAvailable());
  struct Case {
    bool on;
    int volume;
    int heard;
  } cases[] = {{true, 80, 80}, {false, 80, 0}, {true, 0, 0}};
  // The setting and the heard volume are checked apart: with the switch off, 80 stays stored while
  // the manager gets 0, so the user's level is not lost by muting.
  for (const Case& c : cases) {
    settings.soundsOn = c.on;
    settings.musicOn = c.on;
    engine.SetSoundVolume(c.volume);
    engine.SetMusicVolume(c.volume);
    EXPECT_EQ(settings.soundsVolume, c.volume);
    EXPECT_EQ(settings.musicVolume, c.volume);
    EXPECT_EQ(engine.GetSoundManager()->GetSoundVolume(), c.heard);
    EXPECT_EQ(engine.GetSoundManager()->GetMusicVolume(), c.heard);
  }
  settings = saved;
  SoundManager::Shutdown();
  platform::AudioSetManualRender(false);
}

// The volume setters are the one bound between the settings file and the mixer: what they keep
// in the settings (and so write back) is what plays.
TEST(ServicesTest, VolumesOutOfRangeAreBoundedOnceAndStoredBounded) {
  AppSettings& settings = GetAppSettings();
  AppSettings saved = settings;
  TestEngine engine;
  platform::AudioSetManualRender(true);
  SoundManager::Init(nullptr);
  ASSERT_TRUE(SoundManager::IsAvailable());
  settings.soundsOn = true;
  settings.musicOn = true;
  struct Case {
    int volume;
    int kept;
  } cases[] = {{150, 100}, {-5, 0}, {100, 100}, {0, 0}, {2147483647, 100}};
  // Both switches are on, so the stored and the heard value must be equal; a difference would mean
  // that the settings kept a number the mixer does not play.
  for (const Case& c : cases) {
    engine.SetSoundVolume(c.volume);
    engine.SetMusicVolume(c.volume);
    EXPECT_EQ(settings.soundsVolume, c.kept) << c.volume;
    EXPECT_EQ(settings.musicVolume, c.kept) << c.volume;
    EXPECT_EQ(engine.GetSoundManager()->GetSoundVolume(), c.kept) << c.volume;
    EXPECT_EQ(engine.GetSoundManager()->GetMusicVolume(), c.kept) << c.volume;
  }
  settings = saved;
  SoundManager::Shutdown();
  platform::AudioSetManualRender(false);
}

TEST(ServicesTest, ImageFilesThatCannotBeLoadedRegisterNothing) {
  TestEngine engine;
  EXPECT_FALSE(engine.LoadImageFile(900, "Data\\NoSuchImage.png", -1));
  // A null name is refused like a missing file, with a false result.
  EXPECT_FALSE(engine.LoadImageFile(901, nullptr, -1));
  EXPECT_EQ(engine.FindImage(900), nullptr);
}

// No engine is created in this test, so each call has to cope with there being none: the ones with
// a result return null or false.
TEST(ServicesTest, FreeFunctionsWithoutARunningEngineDoNothing) {
  EXPECT_EQ(CloseTopDialog(false, 1), nullptr);
  EXPECT_FALSE(LoadImageFile(1, "x.png"));
  EXPECT_FALSE(Is3DCapable());
  // These two return nothing to compare; getting past them without a crash is the check.
  PushDialog(nullptr, true, false, false);
  PlaySoundEffect(1, false);
}

}  // namespace
