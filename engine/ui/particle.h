#pragma once
// One particle: a fixed-size record that lives in the process-wide pool and, while alive, in
// its emitter's list of live particles.
#include "engine/base/transform2d.h"

// One image an emitter draws its particles with, and its size.
struct EmitterFrame {
  int imageId = -1;
  int width = 0;
  int height = 0;
};

struct Particle {
  float x = 0, y = 0;    // pixels
  float vx = 0, vy = 0;  // pixels per second
  float ax = 0, ay = 0;  // pixels per second squared
  int life = 0;          // ms
  const EmitterFrame* frame = nullptr;
  int spawnAlpha = 255;
  float scale = 1.0f;
  float rotation = 0;        // radians
  Particle* next = nullptr;  // the live list while alive, the pool's free list otherwise
  int timeLeft = 0;          // ms
  int alpha = 255;
  Transform2D matrix;
};
