// The game's start-up: from the application object to the first presented frame of the main
// menu, and the data part of it alone, the packed archive opened with the global layout and the
// main menu's two layouts read and built (the same files parsed by pugixml beside it, as a
// reference for the parse).
//
// Start-up runs the real application on the headless window and the software path with a
// manual clock: every tick advances 16 ms, so the splash is skipped (the main menu is asked for
// at once) and the screen switch's fades cost their frames but no waiting.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>
#include <string>

#include "bench/headless_game.h"
#include "engine/data/data_path.h"
#include "engine/data/layer_layout.h"
#include "engine/data/resource_manager.h"
#include "engine/ui/dialog.h"
#include "game/game_hooks.h"
#include "game/main_menu.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace {

const char* const kFiles[] = {"Data\\Global.xml", "Data\\MainMenuBack.xml",
                              "Data\\MainMenuFront.xml"};

using bench_game::ProgramFolder;

void BM_StartupToMainMenuFrame(benchmark::State& state) {
  platform::ManualClock clock(1000);
  platform::UseHeadlessWindows();
  platform::UseClock(&clock);
  int ticks = 0;
  double initSeconds = 0;  // of which Application::Init, up to the splash page on the stack
  for (auto _ : state) {
    double init = 0;
    std::unique_ptr<GameApplication> app = bench_game::StartGame(&init);
    if (!app) {
      state.SkipWithError("start-up failed");
      break;
    }
    initSeconds += init;
    Engine& engine = app->GetEngine();
    GameHooks::CreateMainMenu();
    // Until the menu is on the stack and the frame after its switch was presented.
    int frames = 0;
    while (frames < 1000) {
      clock.Advance(16);
      engine.Tick();
      ++frames;
      if (dynamic_cast<MainMenu*>(engine.GetTopDialog()) && engine.GetSwitchState() == 0) break;
    }
    ticks = frames;
    state.PauseTiming();
    bench_game::StopGame(std::move(app));
    state.ResumeTiming();
  }
  state.counters["ticks"] = ticks;
  state.counters["init_ms"] =
      benchmark::Counter(initSeconds * 1000.0, benchmark::Counter::kAvgIterations);
  platform::UseClock(nullptr);
}
BENCHMARK(BM_StartupToMainMenuFrame)->Unit(benchmark::kMillisecond);

// The archive opened, the global layout loaded and the main menu's layouts read and built, by a
// fresh resource manager (the layout cache lives in it); no renderer, so no image is decoded.
void BM_ArchiveGlobalAndMenuLayouts(benchmark::State& state) {
  const std::string root = ProgramFolder();
  SetDataRoot(root.c_str());
  const std::string archive = root + "Resources.qwr";
  for (auto _ : state) {
    auto manager = std::make_unique<ResourceManager>(nullptr, nullptr);
    if (!manager->OpenArchive(archive.c_str()) || !LoadGlobalLayoutFile() ||
        !manager->GetLayout(kFiles[1]) || !manager->GetLayout(kFiles[2])) {
      state.SkipWithError("Resources.qwr or a layout is missing");
      break;
    }
    FreeGlobalLayout();
  }
}
BENCHMARK(BM_ArchiveGlobalAndMenuLayouts)->Unit(benchmark::kMicrosecond);

// The reference: the same archive opened and the same three files read through it, then parsed
// by pugixml into its document, with nothing built from them.
void BM_ArchiveAndPugixmlParse(benchmark::State& state) {
  const std::string root = ProgramFolder();
  SetDataRoot(root.c_str());
  const std::string archive = root + "Resources.qwr";
  for (auto _ : state) {
    auto manager = std::make_unique<ResourceManager>(nullptr, nullptr);
    if (!manager->OpenArchive(archive.c_str())) {
      state.SkipWithError("Resources.qwr is missing");
      break;
    }
    for (const char* file : kFiles) {
      unsigned size = 0;
      std::unique_ptr<uint8_t[]> data(manager->ReadFile((root + file).c_str(), &size));
      pugi::xml_document document;
      if (!data || !document.load_buffer(data.get(), size)) state.SkipWithError("no file");
      benchmark::DoNotOptimize(document.first_child());
    }
  }
}
BENCHMARK(BM_ArchiveAndPugixmlParse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
