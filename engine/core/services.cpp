// The engine's service functions: the free functions the game calls, and the engine's own
// forwarders to the sound manager and the renderer that layers and dialogs use.
#include "engine/core/services.h"

#include <algorithm>

#include "engine/core/app_settings.h"
#include "engine/core/engine.h"
#include "engine/data/resource_manager.h"
#include "graphics/image.h"
#include "graphics/renderer.h"
#include "sound/sound_manager.h"

// --- Free functions ---------------------------------------------------------------------------

bool Is3DCapable() {
  // The pointer is fetched on each call and not cached, so these functions start to work as soon
  // as the engine is set. The && stops a null pointer from being used.
  Engine* engine = GetEngine();
  return engine && engine->Is3DCapable();
}

// False has two meanings here: there is no engine yet, or the engine itself returned false. The
// caller cannot tell them apart.
bool SetHardwareAcceleration(bool on) {
  Engine* engine = GetEngine();
  return engine && engine->SetHardwareAcceleration(on);
}

bool SetFullScreen(bool on, bool apply) {
  Engine* engine = GetEngine();
  return engine && engine->SetFullscreen(on, apply);
}

bool SetWideScreen(bool on) {
  Engine* engine = GetEngine();
  return engine && engine->SetWideScreen(on);
}

// The result is whatever PopScreen returns, or null without an engine, so check it before use.
Dialog* CloseTopDialog(bool animated, int count) {
  Engine* engine = GetEngine();
  return engine ? engine->PopScreen(animated, count) : nullptr;
}

void PushDialog(Dialog* dialog, bool overlay, bool dimBelow, bool fadeIn) {
  if (Engine* engine = GetEngine()) engine->PushScreen(dialog, overlay, dimBelow, fadeIn);
}

void SwitchToDialog(Dialog* dialog) {
  if (Engine* engine = GetEngine()) engine->SwitchToDialog(dialog);
}

void ReplaceTopDialog(Dialog* dialog, bool animatedClose, bool fadeIn) {
  if (Engine* engine = GetEngine()) engine->ReplaceTopDialog(dialog, animatedClose, fadeIn);
}

// This route fixes the last argument, the colour key, at -1; code that needs another key calls
// Engine::LoadImageFile directly.
bool LoadImageFile(int id, const char* path) {
  Engine* engine = GetEngine();
  return engine && engine->LoadImageFile(id, path, -1);
}

// Without an engine *out is not written, so a caller that may run early has to initialise it
// first.
void GetImageInfo(int id, ImageInfo* out) {
  if (Engine* engine = GetEngine()) engine->GetImageInfo(id, out);
}

void PlaySoundEffect(int id, bool startPaused) {
  if (Engine* engine = GetEngine()) engine->PlaySound(id, startPaused);
}

void StopAllSoundsExcept(int id) {
  if (Engine* engine = GetEngine()) engine->StopAllSoundsExcept(id);
}

// Values outside 0 to 100 may be passed, since Engine::SetSoundVolume clamps them before they are
// stored or played.
void SetSoundVolume(int volume) {
  if (Engine* engine = GetEngine()) engine->SetSoundVolume(volume);
}

void PlayMusic(int id, bool restart, int fadeInMs) {
  if (Engine* engine = GetEngine()) engine->PlayMusic(id, restart, fadeInMs);
}

// One trackCount goes with both trackIds and trackParams, while the second and third lists each
// bring their own count. Nothing is checked or reordered on the way to the sound manager.
void SetupMusicPlaylist(const int* trackIds, const int* trackParams, int trackCount, bool shuffle,
                        const int* secondIds, int secondCount, const int* thirdIds, int thirdCount,
                        int mode, int fadeMs) {
  if (Engine* engine = GetEngine())
    engine->SetupMusicPlaylist(trackIds, trackParams, trackCount, shuffle, secondIds, secondCount,
                               thirdIds, thirdCount, mode, fadeMs);
}

void SetMusicVolume(int volume) {
  if (Engine* engine = GetEngine()) engine->SetMusicVolume(volume);
}

// Has no effect while music is switched off in the settings, because Engine::FadeMusic returns
// early then.
void FadeMusic(int percent, int ms) {
  if (Engine* engine = GetEngine()) engine->FadeMusic(percent, ms);
}

// --- Sound forwarders -------------------------------------------------------------------------

void Engine::LoadSampleResource(int id, bool loop) {
  // The forwarders in this section use soundManager_ without a null check, so the sound manager
  // has to exist before the first of them is called.
  soundManager_->LoadSampleResource(id, loop);
}

void Engine::PlaySound(int id, bool startPaused) {
  soundManager_->Play(id, startPaused);
}

void Engine::StopSound(int id, int fadeMs) {
  soundManager_->Stop(id, fadeMs);
}

void Engine::StopAllSoundsExcept(int id) {
  soundManager_->StopAllExcept(id);
}

void Engine::PauseSounds(bool pause, bool onlyLooping, int exceptId) {
  soundManager_->PauseSounds(pause, onlyLooping, exceptId);
}

void Engine::PlayMusic(int id, bool restart, int fadeInMs) {
  // Plays even with the music switched off, at the volume 0 that SetMusicVolume gave.
  soundManager_->PlayMusic(id, restart, fadeInMs);
}

void Engine::SetupMusicPlaylist(const int* trackIds, const int* trackParams, int trackCount,
                                bool shuffle, const int* secondIds, int secondCount,
                                const int* thirdIds, int thirdCount, int mode, int fadeMs) {
  soundManager_->SetupPlaylist(trackIds, trackParams, trackCount, shuffle, secondIds, secondCount,
                               thirdIds, thirdCount, mode, fadeMs);
}

// The one bound on the way from the settings file or a slider to the mixer: the settings keep
// the volume that plays, and the sound manager passes it on as given.
void Engine::SetSoundVolume(int volume) {
  // This is a reference to the shared settings, so the assignment below changes what the rest of
  // the engine reads.
  AppSettings& settings = GetAppSettings();
  settings.soundsVolume = std::clamp(volume, 0, 100);
  // The clamped volume is kept even while sounds are off, and only the mixer is given 0. A request
  // for 130 stores 100; with soundsOn false the manager gets 0, and a later call with soundsOn
  // true and the stored 100 brings the level back. Changing soundsOn alone does not reach the
  // manager: this function has to be called again.
  soundManager_->SetSoundVolume(settings.soundsOn ? settings.soundsVolume : 0);
}

void Engine::SetMusicVolume(int volume) {
  AppSettings& settings = GetAppSettings();
  settings.musicVolume = std::clamp(volume, 0, 100);
  // Follows the same scheme as the sound volume: -5 is stored and played as 0, while 70 with music
  // off is stored as 70 and played as 0. The music is silenced, not stopped.
  soundManager_->SetMusicVolume(settings.musicOn ? settings.musicVolume : 0);
}

void Engine::FadeMusic(int percent, int ms) {
  // With music off SetMusicVolume holds the level at 0, so no fade request may reach the manager
  // and work against that.
  if (!GetAppSettings().musicOn) return;
  soundManager_->FadeMusic(percent, ms);
}

// --- Image and drawing forwarders -------------------------------------------------------------

bool Engine::LoadImageFile(int id, const char* path, int colourKey) {
  // Reads the whole file through the resource manager, picks the decoder from the path's extension
  // and lets the renderer register the image under id. A null path or a failed read returns false
  // before the renderer is involved.
  if (!path) return false;
  unsigned size = 0;
  uint8_t* data = resourceManager_->ReadFile(path, &size);
  if (!data) return false;
  int kind = ImageKindFromExtension(path);
  // Kind 0 means that the extension gave no usable image kind. It skips the decoding but not the
  // delete[] below, so the buffer is released on this path too.
  bool loaded = kind != 0 && renderer_->LoadImageFromMemory(id, data, size, kind, colourKey);
  // ReadFile's buffer belongs to this function and is freed right after loading, so the renderer
  // must not keep a pointer into it.
  delete[] data;
  return loaded;
}

void Engine::LoadImageResource(int id, int colourKey) {
  renderer_->LoadImageFromResource(id, colourKey);
}

Image* Engine::CreateImage(int width, int height, int colourKey) {
  return renderer_->CreateImage(width, height, colourKey);
}

Image* Engine::FindImage(int id) {
  return renderer_->FindImage(id);
}

void Engine::DrawImageObject(int x, int y, Image* image, const Rect* src, const Transform2D* matrix,
                             int alpha, const Rect* clip, Rect* drawn) {
  // A local rectangle lets the renderer report its result even when the caller passes a null
  // drawn. After a failed draw it is reset to an empty Rect, so the caller never sees a
  // half-written or stale area.
  Rect covered;
  if (!renderer_->DrawImageObject(x, y, image, src, matrix, alpha, clip, &covered))
    covered = Rect{};
  if (drawn) *drawn = covered;
}

void Engine::BlendScreenRect(const Rect& rect, int alpha, uint32_t colour) {
  ::BlendScreenRect(&rect, alpha, colour);
}

void Engine::FillScreenRect(const Rect& rect, uint32_t colour) {
  ::FillScreenRect(&rect, colour);
}

void Engine::GetImageInfo(int id, ImageInfo* out) {
  renderer_->GetImageInfo(id, out);
}

void Engine::PrepareImageFrames(int id, int columns, int rows) {
  renderer_->PrepareImageFrames(id, columns, rows);
}

Font* Engine::LoadFontFromResource(int id, int textResourceId) {
  // The third argument is always null on this route; callers choose just the font and its text
  // resource.
  return renderer_->LoadFontFromResource(id, textResourceId, nullptr);
}

Font* Engine::FindFont(int id) {
  return renderer_->FindFont(id);
}
