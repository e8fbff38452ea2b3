#pragma once
// The real game application for the benchmarks: started on the headless window and the
// software path ("-no3d") with a manual clock, its settings, saves and single-instance lock in a
// folder of the run, and stopped again so that the next start begins from nothing.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/application_base.h"
#include "engine/core/registry.h"
#include "game/game_application.h"
#include "game/game_globals.h"
#include "game/high_score_table.h"
#include "game/player_list.h"
#include "game/player_profile.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/settings.h"
#include "platform/window.h"

namespace bench_game {

// The folder beside the executable: Resources.qwr and the loose data.
inline std::string ProgramFolder() {
  const std::string program = platform::GetExecutablePath();
  return program.substr(0, program.rfind('/') + 1);
}

// A folder of the run for the settings, the saves and the single-instance lock.
inline const std::filesystem::path& RunFolder() {
  namespace fs = std::filesystem;
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("cl_bench_" + std::to_string(getpid()));
    fs::create_directories(f / "run");
    fs::permissions(f / "run", fs::perms::owner_all);
    setenv("XDG_DATA_HOME", (f / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (f / "run").c_str(), 1);
    return f;
  }();
  return folder;
}

// The game objects outlive an application: each start finds them as a first start does.
inline void ResetGameObjects() {
  PlayerList& players = GetPlayerList();
  while (players.GetCount() > 0) players.Remove(players.GetEntry(0)->id);
  players.currentId = -1;
  GetCurrentProfile().Reset(-1);
  GetHighScoreTable().Reset();
}

// Makes the application and runs its Init (settings, window, engine and display, audio,
// archive, global layout, splash page). The clock must be in use already. Null on failure.
// initSeconds, when given, gets the wall time of the window class's registration and Init.
inline std::unique_ptr<GameApplication> StartGame(double* initSeconds = nullptr) {
  const std::filesystem::path& run = RunFolder();
  ResetGameObjects();
  auto app = std::make_unique<GameApplication>();
  app->SetEntryValues(nullptr, "corvantis-lindmere -no3d", platform::SW_SHOW);
  app->InitPaths();
  platform::OpenSettingsFiles((run / "user.txt").string(), (run / "machine.txt").string());
  RegistryWriteInt(nullptr, "FullScreen", 0);
  const auto start = std::chrono::steady_clock::now();
  if (!app->RegisterWindowClass() || !app->Init()) return nullptr;
  if (initSeconds)
    *initSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return app;
}

// Quits as the player would and lets go of the window system, so that a new start can follow.
inline void StopGame(std::unique_ptr<GameApplication> app) {
  if (app) {
    app->Quit();
    app->Run();
    app.reset();
  }
  platform::ReleaseSingleInstance(GetTitle().CStr());
  platform::ShutdownWindowSystem();
}

}  // namespace bench_game
