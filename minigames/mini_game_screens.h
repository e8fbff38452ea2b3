#pragma once
// The mini-game screens the game's turn can open: the screen of a level's mini-game, or null
// for a kind that has no screen yet (the map then stands in for it).
class Dialog;

// resume: continue from the level's save.
Dialog* CreateMiniGameScreen(int level, bool resume);
