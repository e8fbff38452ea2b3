#pragma once
// What the game does at the engine's hooks: the first screen, the screen after the splash, the
// files read before the window exists and written at exit, and the documents of the game's own
// XML roots.
class Dialog;
class XmlDocument;

namespace GameHooks {

Dialog* CreateFirstScreen();
void CreateMainMenu();
// The player list, the current player's profile (when one is current) and the high scores.
void LoadGameState();
// The profile (when a player is current) and the high scores.
void OnExit();
void SaveCurrentProfile();
void SaveHighScores();
// The game's documents for roots other than "Layer"; null for a root it does not know.
XmlDocument* CreateXmlDocument(const char* rootName);

}  // namespace GameHooks
