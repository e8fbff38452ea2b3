#pragma once
// The fade of a won mini-game board, the same in every game: while the painting shows, the
// panel's layers and groups given fade out over a second, and at the end the level shows its
// finish title, once.
#include <initializer_list>

class GameBoard;
struct GroupLayoutItem;
class Layer;

inline constexpr int kMiniGameWinFadeMs = 1000;

// One frame of the fade: advances *elapsed by delta (up to the fade's length), sets the alpha of
// every non-null layer and group, and redraws. Answers false, doing nothing, once it has ended.
bool StepWinFade(GameBoard* board, int delta, int* elapsed, bool* finishShown,
                 std::initializer_list<Layer*> layers,
                 std::initializer_list<GroupLayoutItem*> groups);
