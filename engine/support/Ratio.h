#pragma once

#include <cstdint>

namespace Engine {

// A fraction kept reduced by Set; used for display aspect ratios.
struct Ratio {
    int32_t m_Numerator = 1;
    int32_t m_Denominator = 1;

    constexpr Ratio() = default;
    Ratio(int32_t numerator, int32_t denominator) { Set(numerator, denominator); }

    // Stores numerator / denominator divided by their greatest common divisor
    // (Euclid's loop with truncating division): 7 / 0 becomes 1 / 0 and 0 / 7 becomes 0 / 1.
    // When both are 0 there is no divisor and the ratio stays 0 / 0.
    void Set(int32_t numerator, int32_t denominator);

    bool operator==(Ratio const& other) const
    {
        return m_Numerator == other.m_Numerator && m_Denominator == other.m_Denominator;
    }
    bool operator!=(Ratio const& other) const { return !(*this == other); }
};

// Compares the two ratios by cross-multiplying in 32 bits with truncating division.
bool operator<(Ratio const& a, Ratio const& b);

}
