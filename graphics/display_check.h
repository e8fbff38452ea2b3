#pragma once
// The display check's findings, kept with the settings ("3DSettings"): start-up loads them, the
// check changes them, exit writes them back.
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
  std::string initWarning;  // 3DInitWarning
  int freeVideoBlocks = 0;
  std::string directXVersion;
};

DisplayCheckSettings& GetDisplayCheckSettings();
