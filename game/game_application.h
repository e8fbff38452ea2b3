#pragma once
// The game's application class: the hooks the engine calls at start-up and exit.
#include "engine/core/application.h"

class GameApplication : public Application {
 public:
  GameApplication();

  Dialog* CreateFirstDialog() override;
  void OnSplashFinished() override;
  void OnStartup() override;
  int OnExit() override;
};

// The one application object of the process.
GameApplication& GetGameApplication();
