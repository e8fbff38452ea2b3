#pragma once
// The two ways the map starts a turn: the level's hidden-object scene, or the mini-game that
// follows it. Each replaces the whole dialog stack with the turn's screen and returns false
// when it could start nothing (the player then stays on the map).
class Dialog;

bool StartSceneTurn(int level, bool resume);
bool StartMiniGameTurn(int level, bool resume);

// The mini-game screens live above the game library, so the executable hands their maker in.
// It returns null for a level whose kind has no screen.
using MiniGameScreenFactory = Dialog* (*)(int level, bool resume);
void SetMiniGameScreenFactory(MiniGameScreenFactory factory);

// The screen that closes a won mini-game: the postcard of the next location over the map.
// With turnDone false its continue moves the progression on (a turn won without being played);
// with turnDone true the mini-game has already done so, and the card is the one of the level
// just played.
Dialog* CreateMiniGamePostcardScreen(bool turnDone = false);
