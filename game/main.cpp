// Process entry: the command line is handed on as one line, program path first, as the engine
// reads its switches from it.
#include <string>

#include "game/game_application.h"
#include "game/turn_screens.h"
#include "minigames/mini_game_screens.h"
#include "platform/crash_reporter.h"
#include "platform/window.h"

GameApplication& GetGameApplication() {
  static GameApplication application;
  return application;
}

namespace {
// Installed before the entry runs; in the fatal window's own process it shows that window and
// ends the process before anything else starts.
platform::CrashReporter g_crashReporter;
}  // namespace

int main(int argc, char** argv) {
  GetGameApplication();
  SetMiniGameScreenFactory(&CreateMiniGameScreen);
  std::string line;
  for (int i = 0; i < argc; ++i) {
    if (i) line += ' ';
    line += argv[i];
  }
  return WinMain(nullptr, nullptr, line.c_str(), platform::SW_SHOWNORMAL);
}
