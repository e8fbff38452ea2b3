#pragma once
// The mini-games' hint pop-ups: each is pushed over the level so that the board stays visible
// behind it, and a pop-up that carries a shown-hint bit shows once per player.
class HintPopupDialog;
class Layer;
class GameLevel;

// Pushes the pop-up (overlay, no dimming, fade in); notifyTarget: the board told of its OK, or
// null; pulse: the pop-up's hint pulse.
HintPopupDialog* PushMiniGameHint(const char* layoutPath, Layer* notifyTarget, bool pulse);

// Whether a pop-up of a shown-hint bit may show: the board is playing, the bit is not yet in the
// profile, the level exists and is not stopped.
bool MayShowBitHint(int bit, bool playing, const GameLevel* level);

// The first-time pop-ups: first time for this board and the profile's first-time-hints flag.
bool MayShowFirstHint(bool firstTime);
