// Engine services that forward to the sound manager and the renderer.
#include "engine/core/app_settings.h"
#include "engine/core/engine.h"
#include "engine/data/resource_manager.h"
#include "graphics/renderer.h"
#include "sound/sound_manager.h"

void Engine::LoadSampleResource(int id, bool loop) { soundManager_->LoadSampleResource(id, loop); }
void Engine::PlaySound(int id, bool startPaused) { soundManager_->Play(id, startPaused); }
void Engine::StopSound(int id, int fadeMs) { soundManager_->Stop(id, fadeMs); }
void Engine::StopAllSoundsExcept(int id) { soundManager_->StopAllExcept(id); }
void Engine::PauseSounds(bool pause, bool onlyLooping, int exceptId) {
  soundManager_->PauseSounds(pause, onlyLooping, exceptId);
}
void Engine::PlayMusic(int id, bool restart, int fadeInMs) {
  soundManager_->PlayMusic(id, restart, fadeInMs);
}
void Engine::SetupMusicPlaylist(const int* trackIds, const int* trackParams, int trackCount,
                                bool shuffle, const int* secondIds, int secondCount,
                                const int* thirdIds, int thirdCount, int mode, int fadeMs) {
  soundManager_->SetupPlaylist(trackIds, trackParams, trackCount, shuffle, secondIds, secondCount,
                               thirdIds, thirdCount, mode, fadeMs);
}

void Engine::SetSoundVolume(int volume) {
  AppSettings& s = GetAppSettings();
  s.soundsVolume = volume;
  soundManager_->SetSoundVolume(s.soundsOn ? volume : 0);
}

void Engine::SetMusicVolume(int volume) {
  AppSettings& s = GetAppSettings();
  s.musicVolume = volume;
  soundManager_->SetMusicVolume(s.musicOn ? volume : 0);
}

void Engine::FadeMusic(int percent, int ms) {
  if (GetAppSettings().musicOn) soundManager_->FadeMusic(percent, ms);
}

bool Engine::LoadImageFile(int id, const char* path, int colourKey) { return false; }
void Engine::LoadImageResource(int id, int colourKey) {
  renderer_->LoadImageFromResource(id, colourKey);
}
Image* Engine::CreateImage(int width, int height, int colourKey) {
  return renderer_->CreateImage(width, height, colourKey);
}
Image* Engine::FindImage(int id) { return renderer_->FindImage(id); }
void Engine::DrawImageObject(int x, int y, Image* image, const Rect* src,
                             const Transform2D* matrix, int alpha, const Rect* clip, Rect* drawn) {
  renderer_->DrawImageObject(x, y, image, src, matrix, alpha, clip, drawn);
}
void Engine::BlendScreenRect(const Rect& rect, int alpha, uint32_t colour) {
  ::BlendScreenRect(&rect, alpha, colour);
}
void Engine::FillScreenRect(const Rect& rect, uint32_t colour) { ::FillScreenRect(&rect, colour); }
void Engine::GetImageInfo(int id, ImageInfo* out) { renderer_->GetImageInfo(id, out); }
void Engine::PrepareImageFrames(int id, int columns, int rows) {
  renderer_->PrepareImageFrames(id, columns, rows);
}
Font* Engine::LoadFontFromResource(int id, int textResourceId) {
  return renderer_->LoadFontFromResource(id, textResourceId, nullptr);
}
Font* Engine::FindFont(int id) { return renderer_->FindFont(id); }
