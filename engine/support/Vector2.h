#pragma once

namespace Engine {

// A 2D vector of two floats; scripts know it as "vector2".
struct Vector2 {
    float m_X = 0.0f;
    float m_Y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y)
        : m_X(x)
        , m_Y(y)
    {
    }

    constexpr bool operator==(Vector2 const& other) const { return m_X == other.m_X && m_Y == other.m_Y; }
    constexpr bool operator!=(Vector2 const& other) const { return !(*this == other); }
};

}
