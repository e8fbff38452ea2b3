#include "game/game_application.h"

// The engine derives the frame period from the display's refresh rate.
GameApplication::GameApplication() : Application(-1) {}

Dialog* GameApplication::CreateFirstDialog() {
  return nullptr;
}
void GameApplication::OnSplashFinished() {}
void GameApplication::OnStartup() {}
int GameApplication::OnExit() {
  return 0;
}
