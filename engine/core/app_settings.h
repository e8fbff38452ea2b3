#pragma once
// The program's settings: one object, owned by the application, read once from the settings
// store at start-up and written back once at exit. Its display parts (the display state with
// the full-screen, wide-screen, hardware-acceleration and UseDDTM values, and the display
// check's values) keep their shape in graphics, which reaches them through the pointers that
// the application hands over; the accessors below reach the object in use.
#include "graphics/display_check.h"
#include "graphics/display_state.h"

// The values of the main settings key that belong to neither display part.
struct AppSettings {
  bool soundsOn = true;
  int soundsVolume = 100;
  bool musicOn = true;
  int musicVolume = 50;
  bool fullScreen = true;  // the stored value; the live flag is DisplayState::fullScreen
};

struct ProgramSettings {
  AppSettings app;
  DisplayState display;
  DisplayCheckSettings displayCheck;

  // Reads every stored value once, the settings store being open; UseRegistryDefaults first,
  // which when set gives this run the defaults and is reset. The HardwareAcceleration value is
  // read only when readHardwareAcceleration, and is off otherwise.
  void Load(bool readHardwareAcceleration);
  // Writes back what exit stores, in one rewrite of the settings store.
  void Save() const;
};

// Makes `settings` the object that the accessors reach (null: their default instances again),
// its display parts included, and returns the one in use before (null for the defaults).
ProgramSettings* UseProgramSettings(ProgramSettings* settings);

// Puts a settings object in use for its own lifetime and then gives back the one before it.
class ProgramSettingsInUse {
 public:
  explicit ProgramSettingsInUse(ProgramSettings* settings)
      : settings_(settings), previous_(UseProgramSettings(settings)) {}
  ~ProgramSettingsInUse();
  ProgramSettingsInUse(const ProgramSettingsInUse&) = delete;
  ProgramSettingsInUse& operator=(const ProgramSettingsInUse&) = delete;

 private:
  ProgramSettings* settings_;
  ProgramSettings* previous_;
};

// The application settings of the object in use; without an application (tests of the engine),
// a default instance.
AppSettings& GetAppSettings();

// The subkey of the display check's values.
inline constexpr const char* k3DSettingsKey = "3DSettings";
