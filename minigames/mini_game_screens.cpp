#include "minigames/mini_game_screens.h"

#include "game/level_progression.h"
#include "minigames/match3_screen.h"
#include "minigames/match70_screen.h"

Dialog* CreateMiniGameScreen(int level, bool resume) {
  // The last level has no mini-game: the game is complete after its scene.
  if (!IsValidLevel(level) || level == kLevelCount - 1) return nullptr;
  if (GetMiniGameKind(level) == kMiniGameMatch3) return new Match3Screen(resume);
  if (GetMiniGameKind(level) == kMiniGameSimilar) return new Match70Screen(resume);
  return nullptr;
}
