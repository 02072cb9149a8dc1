#include "game/core/data/ScrambleText.h"

#include <cstdint>

namespace kelvo {

namespace {

    // Bits 2 and 5 are exchanged, bits 0 and 1 inverted. Files written with another
    // choice cannot be read, so these never change.
    constexpr uint8_t kExchangedLow = 1 << 2;
    constexpr uint8_t kExchangedHigh = 1 << 5;
    constexpr uint8_t kInverted = (1 << 0) | (1 << 1);

    uint8_t ScrambleByte(uint8_t byte)
    {
        bool const low = (byte & kExchangedLow) != 0;
        bool const high = (byte & kExchangedHigh) != 0;
        byte = static_cast<uint8_t>(byte & ~(kExchangedLow | kExchangedHigh));
        if (low)
            byte |= kExchangedHigh;
        if (high)
            byte |= kExchangedLow;
        return static_cast<uint8_t>(byte ^ kInverted);
    }

}

bool ScrambleText(char* buffer, size_t length)
{
    if (!buffer || length == 0)
        return false;
    for (size_t index = 0; index < length; ++index)
        buffer[index] = static_cast<char>(ScrambleByte(static_cast<uint8_t>(buffer[index])));
    return true;
}

}
