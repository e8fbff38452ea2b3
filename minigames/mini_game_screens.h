#pragma once
// The mini-game screens the game's turn can open: the screen of a level's mini-game, or null
// for a level outside the game.
class Dialog;

// resume: continue from the level's save.
Dialog* CreateMiniGameScreen(int level, bool resume);
