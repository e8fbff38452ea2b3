#pragma once
// The two ways the map starts a turn: the level's hidden-object scene, or the mini-game that
// follows it. Each replaces the whole dialog stack with the turn's screen and returns false
// when it could start nothing (the player then stays on the map).
//
// Until the scene and mini-game screens exist, these stand in for them: the turn is won at
// once, through the same progression step a won level takes, and the map (after a mini-game:
// the postcard of the next place) follows as it would after a real win.
class Dialog;

bool StartSceneTurn(int level, bool resume);
bool StartMiniGameTurn(int level, bool resume);

// The screen that closes a won mini-game: the postcard of the next location over the map; its
// continue moves the progression on and opens the map.
Dialog* CreateMiniGamePostcardScreen();
