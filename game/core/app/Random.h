#pragma once

#include <cstdint>

namespace kelvo {

// The one pseudo-random generator of the whole game, the C library's classic
// rand: state = state * 214013 + 2531011 (modulo 2^32), result (state >> 16) &
// 32767. The order of the draws is part of the game's behaviour, so a run seeded
// alike draws alike. Each thread draws from a state of its own that starts at
// 1, as the C library's rand does on the game's first platform: what the
// loader thread draws (the first frames of the animated pictures it makes)
// neither races with the main thread's draws nor moves their sequence.
int32_t Rand();
void SeedRandom(uint32_t seed);

// One draw from low to high, both included: low + Rand() % (high - low + 1).
// Every range that data bounds draws through it. A range of width 0 or less
// gives low without drawing, so data whose upper bound lies below its lower one
// neither divides by zero nor moves the generator.
int32_t RandRange(int32_t low, int32_t high);

}
