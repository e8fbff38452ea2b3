#pragma once
// What the screen-capture tools share: message boxes answered on standard error, the main loop
// run for a while of wall time, and the X screen captured with xwd into a PNG.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "game/game_application.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/window.h"

namespace shots {

// Installed as the message-box hook: prints the text and answers yes (or OK).
inline int PrintBox(platform::WindowHandle, const char* text, const char*, uint32_t flags) {
  std::fprintf(stderr, "message: %s\n", text);
  return (flags & platform::MB_YESNO) ? platform::IDYES : platform::IDOK;
}

// Runs the main loop's passes for that many milliseconds of wall time.
inline void Pump(int ms) {
  Engine& engine = GetGameApplication().GetEngine();
  const uint32_t end = platform::GetTickCount() + static_cast<uint32_t>(ms);
  while (static_cast<int32_t>(end - platform::GetTickCount()) > 0) {
    platform::Message m;
    if (platform::PeekMessage(&m, true)) {
      platform::TranslateMessage(&m);
      platform::DispatchMessage(&m);
    } else {
      engine.Tick();
    }
  }
}

// The whole X screen as folder/name.png.
inline void Capture(const std::string& folder, const char* name) {
  const std::string command =
      "xwd -root -silent | /usr/bin/convert xwd:- '" + folder + "/" + name + ".png'";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "capture of %s failed\n", name);
}

// Starts the game in a real window with the switches after the output folder (argv[2] on);
// false when start-up failed.
inline bool StartGame(int argc, char** argv) {
  std::string line = argv[0];
  for (int i = 2; i < argc; ++i) line += std::string(" ") + argv[i];
  platform::SetMessageBoxHook(&PrintBox);
  GameApplication& app = GetGameApplication();
  app.SetEntryValues(nullptr, line.c_str(), platform::SW_SHOWNORMAL);
  app.InitPaths();
  platform::OpenSettings(GetMakerKey().CStr(), GetProductKey().CStr());
  return app.RegisterWindowClass() && app.Init();
}

// The folder the captures go to, and a capture after a wait of that many milliseconds.
inline std::string& OutFolder() {
  static std::string folder;
  return folder;
}
inline void Shot(const char* name, int waitMs) {
  Pump(waitMs);
  Capture(OutFolder(), name);
}

template <typename T>
T* Top() {
  return dynamic_cast<T*>(GetGameApplication().GetEngine().GetTopDialog());
}

}  // namespace shots
