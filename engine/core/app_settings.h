#pragma once
// The settings the program keeps in its registry key, read once at start-up and written back
// at exit. The display settings (full screen, wide screen, hardware acceleration, UseDDTM)
// live in the renderer's DisplayState.
#include "engine/base/string.h"

struct AppSettings {
  bool soundsOn = true;
  int soundsVolume = 100;
  bool musicOn = true;
  int musicVolume = 50;
  bool fullScreen = true;  // the stored value; the live flag is DisplayState::fullScreen
  // 3DSettings: the display check's cache (its meaning belongs to the display check).
  int minVideoMemory = 6;
  int goodVideoMemory = 16;
  int textureManageVideoMemory = 100;
  String lastTestVersion;
  int lastTestBitCount = 0;
  int lastResolution = 0;
  String initError3D;
  String initWarning3D;
  int freeVideoBlocks = 0;
  String directXVersion;
};

AppSettings& GetAppSettings();

// The subkey of the display check's values.
inline constexpr const char* k3DSettingsKey = "3DSettings";
