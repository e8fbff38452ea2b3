#pragma once
// Lets the dialog, layer and input tests set the engine's frame time and run its update steps
// without a display.
#include "engine/core/engine.h"

class DialogStackTestAccess {
 public:
  static void SetTime(Engine& engine, uint32_t time) { engine.engineTime_ = time; }
  static uint32_t Time(const Engine& engine) { return engine.engineTime_; }
  static void Advance(Engine& engine, uint32_t ms) { engine.engineTime_ += ms; }
  // One engine update of delta milliseconds, with the frame time moved on first.
  static void Step(Engine& engine, uint32_t delta) {
    engine.engineTime_ += delta;
    engine.Update(engine.engineTime_, delta);
  }
  static bool SwallowsNextUp(const Engine& engine) { return engine.swallowNextUp_; }
};
