/*
 * Generates 32-bit random numbers from a block of 624 state words. SetSeed fills the block, and
 * Next hands out one scrambled word per call, renewing the whole block when it is used up. The
 * same seed therefore gives the same sequence.
 */
#include "engine/support/MersenneTwister.h"

namespace Engine {

MersenneTwister gEngineRandom;

void MersenneTwister::SetSeed(uint32_t seed)
{
    if (seed == 0)
        seed = 4357;
    m_State[0] = seed;
    for (int i = 1; i < StateSize; ++i) {
        uint32_t previous = m_State[static_cast<size_t>(i - 1)];
        m_State[static_cast<size_t>(i)] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(i);
    }
    // An index at the end makes the following Next renew the block before it draws.
    m_StateIndex = StateSize;
}

uint32_t MersenneTwister::Next()
{
    constexpr int Shift = 397;
    constexpr uint32_t MatrixA = 0x9908B0DFu;
    constexpr uint32_t UpperMask = 0x80000000u;
    constexpr uint32_t LowerMask = 0x7FFFFFFFu;

    if (m_StateIndex >= StateSize) {
        for (int i = 0; i < StateSize; ++i) {
            uint32_t y = (m_State[static_cast<size_t>(i)] & UpperMask)
                | (m_State[static_cast<size_t>((i + 1) % StateSize)] & LowerMask);
            // The renewal works in place, so the order matters: from i = 227 on, (i + 397) % 624
            // starts again at 0 and reads words already renewed.
            uint32_t next = m_State[static_cast<size_t>((i + Shift) % StateSize)] ^ (y >> 1);
            if (y & 1)
                next ^= MatrixA;
            m_State[static_cast<size_t>(i)] = next;
        }
        m_StateIndex = 0;
    }

    uint32_t y = m_State[static_cast<size_t>(m_StateIndex++)];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void SeedEngineRandom(uint32_t seed)
{
    gEngineRandom.SetSeed(seed);
}

}
