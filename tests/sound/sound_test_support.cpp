/*
 * Brackets a test's sound device: manual rendering is switched on before Init opens it and off
 * again after Shutdown closes it.
 */
#include "tests/sound/sound_test_support.h"

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "sound/sound_manager.h"

namespace sound_test {

ManualSoundSystem::ManualSoundSystem() {
  platform::AudioSetManualRender(true);
  SoundManager::Init(nullptr);
  EXPECT_TRUE(SoundManager::IsAvailable());
}

ManualSoundSystem::~ManualSoundSystem() {
  SoundManager::Shutdown();
  platform::AudioSetManualRender(false);
}

}  // namespace sound_test
