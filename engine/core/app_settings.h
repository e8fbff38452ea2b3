#pragma once
// The settings the program keeps in its registry key, read once at start-up and written back
// at exit. The display settings (full screen, wide screen, hardware acceleration, UseDDTM)
// live in the renderer's DisplayState, the display check's cache in its DisplayCheckSettings.
struct AppSettings {
  bool soundsOn = true;
  int soundsVolume = 100;
  bool musicOn = true;
  int musicVolume = 50;
  bool fullScreen = true;  // the stored value; the live flag is DisplayState::fullScreen
};

AppSettings& GetAppSettings();

// The subkey of the display check's values.
inline constexpr const char* k3DSettingsKey = "3DSettings";
