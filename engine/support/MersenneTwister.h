#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Engine {

// MT19937 with its published seeding routine. A demo replay reseeds the
// engine-wide instance with the recorded seed, so a replay draws the same numbers.
class MersenneTwister {
public:
    MersenneTwister() { SetSeed(4357); }
    MersenneTwister(MersenneTwister const&) = delete;
    MersenneTwister& operator=(MersenneTwister const&) = delete;

    // A seed of 0 is replaced by 4357.
    void SetSeed(uint32_t seed);
    uint32_t Next();

    uint32_t GetStateWord(int index) const { return m_State[static_cast<size_t>(index)]; }
    int GetStateIndex() const { return m_StateIndex; }

private:
    static constexpr int StateSize = 624;
    std::array<uint32_t, StateSize> m_State{};
    int m_StateIndex = StateSize;
};

extern MersenneTwister gEngineRandom;

void SeedEngineRandom(uint32_t seed);

}
