/*
 * Pairs two int32_t coordinates that start at the origin, compare member by member, and can be
 * built and compared in constant expressions.
 */
#pragma once

#include <cstdint>

namespace Engine {

// A position in whole pixels.
struct Point {
    int32_t m_X = 0;
    int32_t m_Y = 0;

    constexpr Point() = default;
    constexpr Point(int32_t x, int32_t y)
        : m_X(x)
        , m_Y(y)
    {
    }

    constexpr bool operator==(Point const& other) const { return m_X == other.m_X && m_Y == other.m_Y; }
    constexpr bool operator!=(Point const& other) const { return !(*this == other); }
};

}
