// layer-demo: starts the engine as the game does, on the demo screen the command line names.
//
//   layer-demo [SCREEN] [-no3d] [-fullscreen]
//
// Without a screen word the first of the table opens. The demo keeps settings of its own, so a
// run never changes the game's; it is windowed unless -fullscreen asks otherwise, and draws on
// the hardware path unless -no3d (or a failed display check) says otherwise.
#include <cstdio>
#include <string>

#include "engine/core/application.h"
#include "engine/core/registry.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "tests/demo/demo_screens.h"

namespace {

class DemoApplication : public Application {
 public:
  explicit DemoApplication(const DemoScreen* first) : Application(-1), first_(first) {}

  Dialog* CreateFirstDialog() override { return CreateDemoDialog(first_); }
  void OnSplashFinished() override {}
  void OnStartup() override {}
  int OnExit() override { return 0; }

 private:
  const DemoScreen* first_;
};

int Usage() {
  std::fprintf(stderr, "usage: layer-demo [SCREEN] [-no3d] [-fullscreen]\nscreens:");
  for (int i = 0; i < DemoScreenCount(); ++i) std::fprintf(stderr, " %s", DemoScreenAt(i).name);
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const DemoScreen* first = &DemoScreenAt(0);
  std::string line = argv[0];
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') {
      first = FindDemoScreen(argv[i]);
      if (!first) return Usage();
    }
    line += ' ';
    line += argv[i];
  }

  // The steps of WinMain, with the demo's own settings file in between.
  static DemoApplication application(first);
  application.SetEntryValues(nullptr, line.c_str(), platform::SW_SHOWNORMAL);
  application.InitPaths();
  platform::OpenSettings(GetMakerKey().CStr(), std::string(GetProductKey().CStr()) + " Layer Demo");
  // The game keeps these from run to run; a demo run does what its switches say.
  RegistryWriteBool(nullptr, "FullScreen", application.HasSwitch("-fullscreen"));
  RegistryWriteBool(nullptr, "HardwareAcceleration", true);
  if (!application.RegisterWindowClass()) return 1;
  if (!application.Init()) return application.GetStartupExitCode();
  return application.Run();
}
