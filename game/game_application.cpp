#include "game/game_application.h"

#include "engine/data/id_registry.h"
#include "engine/data/layer_layout.h"
#include "engine/data/xml_document.h"
#include "game/game_globals.h"
#include "game/game_hooks.h"
#include "game/game_ids.h"

// The engine derives the frame period from the display's refresh rate.
GameApplication::GameApplication() : Application(-1) {
  // The game objects exist before the application; the engine enters the game's ids right
  // after its own and builds the game's documents through its factory.
  GetPlayerList();
  // The engine frees the global layout when the application goes at process end: its holder
  // must already exist now, so that it is destroyed after the application and not before.
  GetGlobalLayout();
  SetGameIdRegistrar(&RegisterGameIds);
  SetXmlDocumentFactory(&GameHooks::CreateXmlDocument);
}

Dialog* GameApplication::CreateFirstDialog() {
  return GameHooks::CreateFirstScreen();
}

void GameApplication::OnSplashFinished() {
  GameHooks::CreateMainMenu();
}

void GameApplication::OnStartup() {
  GameHooks::LoadGameState();
}

int GameApplication::OnExit() {
  GameHooks::OnExit();
  return 0;
}
