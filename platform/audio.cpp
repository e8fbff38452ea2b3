#include "platform/audio.h"

namespace platform {

bool AudioInit(int, uint32_t, uint32_t, WindowObject*) {
  return false;
}
void AudioFree() {}
bool AudioIsInitialized() {
  return false;
}
AudioHandle AudioSampleLoad(const void*, size_t, int, uint32_t) {
  return 0;
}
bool AudioSampleFree(AudioHandle) {
  return false;
}
AudioHandle AudioSampleGetChannel(AudioHandle) {
  return 0;
}
bool AudioSampleStop(AudioHandle) {
  return false;
}
AudioHandle AudioStreamCreateFile(const char*, uint32_t) {
  return 0;
}
bool AudioStreamFree(AudioHandle) {
  return false;
}
bool AudioChannelPlay(AudioHandle, bool) {
  return false;
}
bool AudioChannelStop(AudioHandle) {
  return false;
}
bool AudioChannelPause(AudioHandle) {
  return false;
}
int AudioChannelIsActive(AudioHandle) {
  return AUDIO_ACTIVE_STOPPED;
}
bool AudioChannelSetAttributes(AudioHandle, int, int, int) {
  return false;
}
bool AudioChannelSlideAttributes(AudioHandle, int, int, int, uint32_t) {
  return false;
}
AudioHandle AudioChannelSetSync(AudioHandle, uint32_t, uint64_t, AudioSyncProc, void*) {
  return 0;
}
void AudioPump() {}
void AudioSetManualRender(bool) {}
size_t AudioRender(float*, size_t) {
  return 0;
}
void AudioSimulateNoDevice(bool) {}

}  // namespace platform
