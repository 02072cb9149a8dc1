/*
 * Reduces fractions and orders them with integer arithmetic.
 */
#include "engine/support/Ratio.h"

namespace Engine {

void Ratio::Set(int32_t numerator, int32_t denominator)
{
    int32_t a = numerator;
    int32_t b = denominator;
    // 1920 and 1080 leave the remainders 840, 240, 120 and 0, so a ends as 120 and the ratio as 16
    // / 9.
    while (b != 0) {
        int32_t remainder = a % b;
        a = b;
        b = remainder;
    }
    if (a == 0) {
        m_Numerator = 0;
        m_Denominator = 0;
        return;
    }
    m_Numerator = numerator / a;
    m_Denominator = denominator / a;
}

bool operator<(Ratio const& a, Ratio const& b)
{
    // For 4 / 3 against 16 / 9 this is 4 * 9 / 3 = 12, below 16: true.
    if (a.m_Denominator != 0 && a.m_Numerator * b.m_Denominator / a.m_Denominator < b.m_Numerator)
        return true;
    if (b.m_Denominator != 0 && a.m_Numerator < b.m_Numerator * a.m_Denominator / b.m_Denominator)
        return true;
    return false;
}

}
