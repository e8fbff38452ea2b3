#pragma once
// Where the levels lead: the main menu, the map, and the current player's next turn. The map and
// the mini-games are not built yet; until they are, the map stands for the next turn itself.
class Dialog;

// A new main menu replaces every dialog.
void ShowMainMenuScreen();
// The map of the turns replaces every dialog; for now that is the current player's next turn,
// or the main menu when that turn cannot be played yet.
void ShowMapScreen();
// The level dialog of the current player's next turn (resume: continue from its save), or null
// when that turn has no screen yet (a mini-game) or the game is complete.
Dialog* CreateTurnScreen(bool resume);
