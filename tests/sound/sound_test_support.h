#pragma once
// The sound manager run over the hand-driven audio layer of the audio fixtures.
#include "tests/platform/audio_test_support.h"

namespace sound_test {

// The sound manager's audio device opened with manual rendering for the fixture's life.
class ManualSoundSystem {
 public:
  ManualSoundSystem();
  ~ManualSoundSystem();
};

}  // namespace sound_test
