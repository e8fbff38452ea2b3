#pragma once
// The fixed tables that tie the sixty levels to places and sounds, and the rules of the turn
// order: a level's hidden-object scene, then that level's mini-game. The progression state
// itself (level, miniGameTurn) lives in the player profile.

inline constexpr int kLevelCount = 60;
inline constexpr int kLocationCount = 20;
inline constexpr int kMapMusicTrackCount = 9;
inline constexpr int kMaxLocationEffectSounds = 10;

// The mini-game that follows each level's scene, by level mod 4.
enum MiniGameKind : int {
  kMiniGameMatch3 = 0,
  kMiniGameJigsaw = 1,
  kMiniGameSimilar = 2,
  kMiniGameMemory = 3,
};

// Location index (0-19) of each level's scene. The mini-game of level L shows the place of the
// next scene, LevelLocations[L + 1]; level 59 has no mini-game.
extern const int LevelLocations[kLevelCount];
// Three-letter codes by location index; they name the scene files and IMG_PUZZLE_<code>.
extern const char* const LocationCodes[kLocationCount];
// The playlist of the map and the scenes: music id and play time in seconds.
extern const int MapMusicTracks[kMapMusicTrackCount];
extern const int MapMusicSeconds[kMapMusicTrackCount];
// Ambience music id per location, 0 for none.
extern const int LocationAmbience[kLocationCount];
// Effect sound ids per location; a list ends at the first 0.
extern const int LocationEffectSounds[kLocationCount][kMaxLocationEffectSounds];

inline bool IsValidLevel(int level) {
  return level >= 0 && level < kLevelCount;
}
inline bool IsValidLocation(int location) {
  return location >= 0 && location < kLocationCount;
}

inline MiniGameKind GetMiniGameKind(int level) {
  return static_cast<MiniGameKind>(level % 4);
}
// The round (0-14) by which the mini-games scale their difficulty.
inline int GetMiniGameRound(int level) {
  return level / 4;
}
// The game is complete once the last level's scene is won; its mini-game is never played.
inline bool IsGameComplete(int level, bool miniGameTurn) {
  return level == kLevelCount - 1 && miniGameTurn;
}
// The location shown by the level's next turn: its scene's, or for its mini-game the next
// scene's. -1 outside the tables (the finished game's last mini-game included).
int GetTurnLocation(int level, bool miniGameTurn);
// The painting IMG_PUZZLE_<code> of a location.
int GetPuzzleImageId(int location);
// The number of effect sounds of a location (its list up to the first 0).
int CountLocationEffectSounds(int location);
