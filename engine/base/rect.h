#pragma once
// Integer rectangle and point of the logical screen, shared by every layer of the engine.

// A rectangle with left/top inclusive and right/bottom exclusive, as the engine's hit tests use.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct IntPoint {
  int x = 0;
  int y = 0;
};
