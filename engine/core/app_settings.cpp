/*
 * Carries the program's settings between the settings store and a ProgramSettings object, and
 * selects which object the rest of the program reaches. UseProgramSettings switches a shared
 * pointer together with the two display pointers, and ProgramSettingsInUse ties that switch to a
 * scope. Load fills the object in one pass, and Save writes back a smaller set of values. The
 * object in use is borrowed, so it has to outlive its time in use.
 */
#include "engine/core/app_settings.h"

#include <utility>

#include "engine/base/handed_over.h"
#include "engine/core/registry.h"
#include "platform/settings.h"

namespace {

ProgramSettings* g_settings = nullptr;  // not owned: the application's

}  // namespace

// The three pointers change together, so GetAppSettings and the display code don't end up on
// different objects. The display pointers refer to members inside settings, not to copies.
ProgramSettings* UseProgramSettings(ProgramSettings* settings) {
  ProgramSettings* previous = std::exchange(g_settings, settings);
  UseDisplayState(settings ? &settings->display : nullptr);
  UseDisplayCheckSettings(settings ? &settings->displayCheck : nullptr);
  return previous;
}

ProgramSettingsInUse::~ProgramSettingsInUse() {
  // One put in use later and still alive stays in use.
  if (g_settings == settings_) UseProgramSettings(previous_);
}

AppSettings& GetAppSettings() {
  return HandedOverOrDefault(g_settings ? &g_settings->app : nullptr);
}

void ProgramSettings::Load(bool readHardwareAcceleration) {
  if (RegistryReadBool(nullptr, "UseRegistryDefaults", false)) {
    SetRegistryDefaultsInForce(true);
    // Save has no line for this flag, so it is cleared here; left set, it would force the defaults
    // on the next start too.
    RegistryWriteBool(nullptr, "UseRegistryDefaults", false);
  }
  // Save does not write SoundsOn or MusicOn, so changing these two members does not by itself
  // reach the store.
  app.soundsOn = RegistryReadBool(nullptr, "SoundsOn", true);
  // Bounded where every volume enters the engine, by Engine::SetSoundVolume and
  // Engine::SetMusicVolume, which start-up calls with these.
  app.soundsVolume = RegistryReadInt(nullptr, "SoundsVolume", 100);
  app.musicOn = RegistryReadBool(nullptr, "MusicOn", true);
  app.musicVolume = RegistryReadInt(nullptr, "MusicVolume", 50);
  const char* k = k3DSettingsKey;
  DisplayCheckSettings& c = displayCheck;
  // These three limits are also read without being written by Save, so a value placed in the store
  // by hand survives the exit.
  c.minVideoMemory = RegistryReadInt(k, "MinVideoMemory", 6);
  c.goodVideoMemory = RegistryReadInt(k, "GoodVideoMemory", 16);
  c.textureManageVideoMemory = RegistryReadInt(k, "TextureManageVideoMemory", 100);
  c.lastTestVersion = RegistryReadString(k, "LastTestVersion", "").CStr();
  c.lastTestBitCount = RegistryReadInt(k, "LastTestBitCount", 0);
  c.lastResolution = RegistryReadInt(k, "LastResolution", 0);
  c.initError = RegistryReadString(k, "3DInitError", "").CStr();
  c.initWarning = RegistryReadString(k, "3DInitWarning", "").CStr();
  c.freeVideoBlocks = RegistryReadInt(k, "FreeVideoBlocks", 0);
  c.directXVersion = RegistryReadString(k, "DirectXVersion", "").CStr();
  // The device a reused verdict was reached on, for the crash report of a start that does not
  // test again.
  c.driver = RegistryReadString(k, "Driver", "").CStr();
  c.driverDescription = RegistryReadString(k, "DriverDescription", "").CStr();
  display.useDDTM = RegistryReadBool(k, "UseDDTM", true);
  display.wideScreenSetting = RegistryReadBool(nullptr, "WideScreen", false);
  app.fullScreen = RegistryReadBool(nullptr, "FullScreen", true);
  display.hardwareAcceleration =
      readHardwareAcceleration && RegistryReadBool(nullptr, "HardwareAcceleration", true);
}

void ProgramSettings::Save() const {
  // Has to be declared before the first write and live until the last one to cover them.
  platform::SettingsBatch batch;  // one rewrite of the settings file for all of them
  RegistryWriteInt(nullptr, "SoundsVolume", app.soundsVolume);
  RegistryWriteInt(nullptr, "MusicVolume", app.musicVolume);
  // Taken from the live display flag, while Load puts the stored value in app.fullScreen. A run
  // that starts full screen and ends in a window therefore stores false, and the next start reads
  // that.
  RegistryWriteBool(nullptr, "FullScreen", display.fullScreen);
  // The -Widescreen switch is kept in a field of its own, which is not written here, so a single
  // run with the switch does not become the stored setting.
  RegistryWriteBool(nullptr, "WideScreen", display.wideScreenSetting);
  RegistryWriteBool(nullptr, "HardwareAcceleration", display.hardwareAcceleration);
  const char* k = k3DSettingsKey;
  const DisplayCheckSettings& c = displayCheck;
  RegistryWriteString(k, "LastTestVersion", c.lastTestVersion.c_str());
  RegistryWriteInt(k, "LastTestBitCount", c.lastTestBitCount);
  RegistryWriteInt(k, "LastResolution", c.lastResolution);
  RegistryWriteString(k, "3DInitError", c.initError.c_str());
  RegistryWriteString(k, "3DInitWarning", c.initWarning.c_str());
  RegistryWriteInt(k, "FreeVideoBlocks", c.freeVideoBlocks);
  RegistryWriteString(k, "DirectXVersion", c.directXVersion.c_str());
  RegistryWriteString(k, "Driver", c.driver.c_str());
  RegistryWriteString(k, "DriverDescription", c.driverDescription.c_str());
  RegistryWriteBool(k, "UseDDTM", display.useDDTM);
}
