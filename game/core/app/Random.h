#pragma once

#include <cstdint>

namespace kelvo {

// The one pseudo-random generator of the whole game, the C library's classic
// rand: state = state * 214013 + 2531011 (modulo 2^32), result (state >> 16) &
// 32767. The order of the draws is part of the game's behaviour, so a run seeded
// alike draws alike. Main thread only.
int32_t Rand();
void SeedRandom(uint32_t seed);

}
