/*
 * Steps one shared state and hands out its upper bits: from state 1, the first draw stores 2745024
 * and returns 41.
 */
#include "engine/base/random.h"

#include <cstdint>

#include "platform/clock.h"

namespace {
uint32_t g_state = 1;  // the runtime's state before any srand
}  // namespace

void SeedRandom(unsigned seed) {
  g_state = seed;
}

void SeedRandomFromTickCount() {
  SeedRandom(platform::GetTickCount());
}

int RandomNext() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

int Random(int n) {
  if (n == 0) return 0;
  return RandomNext() % n;
}
