#pragma once
// The one process-wide pseudo-random generator, the C runtime's: state = state * 214013 +
// 2531011 (mod 2^32), each value bits 16..30 of the new state (0..32767). Seeded with 1 until
// SeedRandom is called. Not the host C library's rand, so sequences match the engine's own.

// srand.
void SeedRandom(unsigned seed);
// srand from the tick count, as layer and save-archive construction do.
void SeedRandomFromTickCount();
// rand: the next value, 0..32767.
int RandomNext();
// The next value modulo n; 0 for n = 0 without drawing.
int Random(int n);
