#pragma once

#include <algorithm>
#include <cstdint>

namespace Engine {

// A rectangle as left, top, width and height. Containment is half-open:
// the right and bottom edges lie outside.
template <typename T>
struct TRect {
    T m_X = 0;
    T m_Y = 0;
    T m_Width = 0;
    T m_Height = 0;

    constexpr TRect() = default;
    constexpr TRect(T x, T y, T width, T height)
        : m_X(x)
        , m_Y(y)
        , m_Width(width)
        , m_Height(height)
    {
    }

    void SetEmpty() { *this = TRect(); }

    bool Contains(T x, T y) const
    {
        // The sums are taken in T (for floats, rounded to 32 bits) so that
        // a point exactly on the far edge is outside; a NaN compares false.
        T right = static_cast<T>(m_X + m_Width);
        T bottom = static_cast<T>(m_Y + m_Height);
        return x >= m_X && x < right && y >= m_Y && y < bottom;
    }

    // The overlap of the two rectangles; all zero when they do not meet. Rectangles
    // that only touch give a zero width or height at the computed position.
    TRect Intersection(TRect const& other) const
    {
        T left = std::max(m_X, other.m_X);
        T top = std::max(m_Y, other.m_Y);
        T right = std::min(static_cast<T>(m_X + m_Width), static_cast<T>(other.m_X + other.m_Width));
        T bottom = std::min(static_cast<T>(m_Y + m_Height), static_cast<T>(other.m_Y + other.m_Height));
        T width = right - left;
        T height = bottom - top;
        if (width < 0 || height < 0)
            return TRect();
        return TRect(left, top, width, height);
    }

    // The smallest rectangle that holds both.
    TRect Union(TRect const& other) const
    {
        T left = std::min(m_X, other.m_X);
        T top = std::min(m_Y, other.m_Y);
        T right = std::max(static_cast<T>(m_X + m_Width), static_cast<T>(other.m_X + other.m_Width));
        T bottom = std::max(static_cast<T>(m_Y + m_Height), static_cast<T>(other.m_Y + other.m_Height));
        return TRect(left, top, right - left, bottom - top);
    }

    bool operator==(TRect const& other) const
    {
        return m_X == other.m_X && m_Y == other.m_Y && m_Width == other.m_Width && m_Height == other.m_Height;
    }
    bool operator!=(TRect const& other) const { return !(*this == other); }
};

using Rect = TRect<int32_t>;
using FRect = TRect<float>;

}
