#pragma once

#include <array>
#include <cstdint>

namespace Engine {

namespace detail {
    constexpr std::array<uint8_t, 512> MakeAddClampTable()
    {
        std::array<uint8_t, 512> table{};
        for (int i = 0; i < 512; ++i)
            table[i] = static_cast<uint8_t>(i < 255 ? i : 255);
        return table;
    }
}

// Saturation of a sum of two channels: entry i is min(i, 255). Additive
// drawing on memory images looks its sums up here.
inline constexpr std::array<uint8_t, 512> gAddClampTable = detail::MakeAddClampTable();

}
