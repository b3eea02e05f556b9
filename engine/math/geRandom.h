#pragma once

#include <cstdint>

// Shuffled uniform random numbers: a 97-entry shuffle table over a linear
// congruential generator (x = x * 214013 + 2531011, draws (x >> 16) & 0x7FFF).
//
// Threads: the program's main thread owns the one shared generator, whose
// sequence for a seed is fixed (racks and replays depend on it). Every other
// thread gets a generator of its own, so workers never touch the main
// thread's table. A thread's own generator starts as if seeded with 1 (the
// integer generator's starting state) on its first draw; RandomSeed on that
// thread reseeds it. g_RandomSeed records the main thread's seed only.

// The seed most recently given to RandomSeed on the main thread. The
// computer opponent saves and restores it around its search.
extern int g_RandomSeed;

// Seeds the calling thread's generator: discards 97 integer draws, fills the
// table with the next 97 and takes one more as the last output. Returns that
// last output (0 to 32767).
float RandomSeed(int seed);
// RandomSeed with the current calendar time in seconds.
float RandomSeedFromClock();
// The next uniform value in [0, 1), in steps of 1/32768.
float RandomFloat();
// RandomFloat, guaranteed below 1.
float RandomFloatBelowOne();

// Integer draws made since the calling thread's generator was seeded
// (the table refills).
uint32_t RandomDrawCount();
