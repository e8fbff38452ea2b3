#pragma once
// One step of a scripted animation. The game's pops, flights and fades are static tables of
// these handed to an AnimationEffect; the effect never owns its table.
#include <cstdint>

struct AnimKeyframe {
  int32_t x;  // offset in pixels added to the effect's position
  int32_t y;
  float scaleX;  // 1.0 = unscaled
  float scaleY;
  float rotation;  // degrees, clockwise on screen
  float skewX;     // degrees
  float skewY;
  int32_t alpha;    // 0-255
  uint8_t visible;  // nonzero = shown
  // Milliseconds from the previous keyframe to this one; for keyframe 0 a hold at the start,
  // spent on its own values.
  int32_t duration;
};
