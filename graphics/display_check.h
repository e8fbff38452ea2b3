#pragma once
// The display check's findings, kept with the settings ("3DSettings"): start-up loads them, the
// check changes them, exit writes them back. They are part of the application's settings object,
// which hands them to this library. The check itself is Renderer::Check3DCapabilities.
#include <cstdint>
#include <string>

struct DisplayCheckSettings {
  int minVideoMemory = 6;  // megabytes
  int goodVideoMemory = 16;
  int textureManageVideoMemory = 100;
  std::string lastTestVersion;
  int lastTestBitCount = 0;
  int lastResolution = 0;   // height << 16 | width
  std::string initError;    // 3DInitError: empty means capable
  std::string initWarning;  // 3DInitWarning, joined by one blank
  int freeVideoBlocks = 0;
  std::string directXVersion;
  // The identity of the drawing device, recorded by the check for the crash report (and kept
  // with the verdict, which later starts reuse without testing).
  std::string driver;
  std::string driverDescription;
  // The program's version text, which a stored verdict must match to be reused.
  std::string versionText;
};

// The display check's values in use: the ones handed over by UseDisplayCheckSettings, else (in
// programs without an application, such as this library's tests) a default instance of the
// library's own.
DisplayCheckSettings& GetDisplayCheckSettings();
// Makes `settings` the ones that GetDisplayCheckSettings returns (null: the default instance
// again) and returns the ones that were in use before (null for the default instance).
DisplayCheckSettings* UseDisplayCheckSettings(DisplayCheckSettings* settings);

// True when the check would reuse a stored verdict that refuses the device: the set-up then
// needs no drawing device to test (opening one may load a whole OpenGL driver for nothing).
bool StoredDisplayVerdictRefuses();

// "DXError: 0x%X %s" with the code and the message.
std::string FormatDisplayError(int32_t code, const char* message);

// The check's messages (string-table entries 76 to 101).
const char* DisplayCheckMessage(int id);
