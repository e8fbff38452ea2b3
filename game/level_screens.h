#pragma once
// Where the levels lead: the main menu, the map, and the current player's next turn.
class Dialog;

// A new main menu replaces every dialog.
void ShowMainMenuScreen();
// The map replaces every dialog, after a turn (the profile is saved first).
void ShowMapScreen();
// The level dialog of the current player's next turn (resume: continue from its save), or null
// when that turn has no screen yet (a mini-game) or the game is complete.
Dialog* CreateTurnScreen(bool resume);
