#pragma once
// The free functions through which the game reaches the engine's services: the dialog stack,
// display switches, images, sounds and music. They forward through the process-wide engine
// pointer; before the engine has started they do nothing and report failure.
#include "engine/base/rect.h"

class Dialog;
struct ImageInfo;

bool Is3DCapable();
bool SetHardwareAcceleration(bool on);
bool SetFullScreen(bool on, bool apply);
bool SetWideScreen(bool on);

// Returns the dialog that is now on top, so that the caller can tell it the outcome.
Dialog* CloseTopDialog(bool animated, int count);
// Each takes ownership of the dialog.
void PushDialog(Dialog* dialog, bool overlay, bool dimBelow, bool fadeIn);
void SwitchToDialog(Dialog* dialog);
void ReplaceTopDialog(Dialog* dialog, bool animatedClose, bool fadeIn);

bool LoadImageFile(int id, const char* path);
void GetImageInfo(int id, ImageInfo* out);

void PlaySoundEffect(int id, bool startPaused);
void StopAllSoundsExcept(int id);
void SetSoundVolume(int volume);
void PlayMusic(int id, bool restart, int fadeInMs);
void SetupMusicPlaylist(const int* trackIds, const int* trackParams, int trackCount, bool shuffle,
                        const int* secondIds, int secondCount, const int* thirdIds, int thirdCount,
                        int mode, int fadeMs);
void SetMusicVolume(int volume);
void FadeMusic(int percent, int ms);

// Mouse coordinates of the window's client area into the 800 by 600 game screen: only a scaled
// full-screen picture needs it.
void ScaleToGameCoordinates(int* x, int* y);
void ScalePointToGameCoordinates(IntPoint* point);
