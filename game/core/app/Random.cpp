/*
 * Steps a per-thread linear congruential state and hands out its bits 16 to 30, which the range
 * draw reduces to a span.
 */
#include "game/core/app/Random.h"

namespace kelvo {

namespace {
    thread_local uint32_t g_State = 1;
}

int32_t Rand()
{
    // From state 1 the first step gives 2745024, so the first draw is 41.
    g_State = g_State * 214013u + 2531011u;
    return static_cast<int32_t>((g_State >> 16) & 32767u);
}

void SeedRandom(uint32_t seed)
{
    g_State = seed;
}

int32_t RandRange(int32_t low, int32_t high)
{
    // Computed in 64 bits because the span of two 32-bit bounds can exceed 32 bits.
    int64_t const width = static_cast<int64_t>(high) - low + 1;
    if (width <= 0)
        return low;
    return static_cast<int32_t>(low + Rand() % width);
}

}
