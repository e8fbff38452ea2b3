#pragma once
// A small fixed-seed generator, so that every build lays out and paints the same scenes.
#include <cstdint>

class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed | 1) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (state_ & 0xFFFFFF) / 16777216.0;
  }
  double Range(double a, double b) { return a + (b - a) * Next(); }

 private:
  uint32_t state_;
};
