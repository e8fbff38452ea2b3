#pragma once
// The keyframe tables of the heads-up display's play: the score and coin-count pop, the flying
// number, the quick-find bonus, the countdown's pulse, and the still and hidden states.
#include "engine/ui/anim_keyframe.h"

//                                 x  y  scaleX scaleY rot skX skY alpha vis ms
inline constexpr AnimKeyframe kHudPopKeys[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 0},   {0, 0, 2.0f, 2.0f, 0, 0, 0, 255, 1, 200},
    {0, 0, 0.9f, 0.9f, 0, 0, 0, 255, 1, 300}, {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 100},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 0},
};
inline constexpr int kHudPopKeyCount = 5;

// Shown as it stands, without movement.
inline constexpr AnimKeyframe kHudStillKeys[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 0},
};
// Relaxed mode's countdown: hidden.
inline constexpr AnimKeyframe kHudHiddenKeys[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 0, 0},
};

// The countdown's pulse at warnings and time changes.
inline constexpr AnimKeyframe kHudTimePulseKeys[] = {
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 0},   {0, 0, 1.5f, 1.5f, 0, 0, 0, 255, 1, 250},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 250}, {0, 0, 1.5f, 1.5f, 0, 0, 0, 255, 1, 250},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 250}, {0, 0, 1.5f, 1.5f, 0, 0, 0, 255, 1, 250},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 250}, {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 0},
};
inline constexpr int kHudTimePulseKeyCount = 8;

// The quick-find bonus: pops up where the find was, shrinks, and then flies off as a number.
inline constexpr AnimKeyframe kHudQuickBonusKeys[] = {
    {0, 0, 0.2f, 0.2f, 0, 0, 0, 0, 0, 0},           {0, 0, 1.3f, 1.3f, 0, 0, 0, 255, 1, 300},
    {0, 0, 0.9f, 0.9f, 0, 0, 0, 255, 1, 200},       {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 1, 400},
    {0, 0, 0.3125f, 0.3125f, 0, 0, 0, 255, 1, 300}, {0, 0, 0.25f, 0.25f, 0, 0, 0, 0, 1, 100},
    {0, 0, 1.0f, 1.0f, 0, 0, 0, 255, 0, 0},
};
inline constexpr int kHudQuickBonusKeyCount = 7;
