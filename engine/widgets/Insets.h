#pragma once

#include <cstdint>

namespace Engine {

// Distances in from the four edges of a rectangle.
struct Insets {
    int32_t m_Left = 0;
    int32_t m_Top = 0;
    int32_t m_Right = 0;
    int32_t m_Bottom = 0;

    constexpr Insets() = default;
    constexpr Insets(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : m_Left(left)
        , m_Top(top)
        , m_Right(right)
        , m_Bottom(bottom)
    {
    }
};

}
