#pragma once

#include "engine/support/TRect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Engine {

// x / d as C++ rounds it (toward zero) for a divisor that stays the same for
// many divisions, with 0 < |d| <= 2^16 and any 32-bit x, without a division
// instruction: x times the reciprocal of d lies within 2^-21 of x / d, and a
// quotient that is not whole lies at least 2^-16 from a whole number, so the
// product's truncation is off only where x / d is whole and the product falls
// short of it; the remainder, then as large as d, tells.
class RowDivisor {
public:
    explicit RowDivisor(int32_t divisor)
        : m_Divisor(divisor)
        , m_Reciprocal(1.0 / divisor)
    {
    }

    int32_t Divide(int32_t x) const
    {
        auto quotient = static_cast<int64_t>(x * m_Reciprocal);
        int64_t rest = int64_t(x) - quotient * m_Divisor;
        if (std::abs(rest) >= std::abs(int64_t(m_Divisor)))
            quotient += (x < 0) == (m_Divisor < 0) ? 1 : -1;
        return static_cast<int32_t>(quotient);
    }

private:
    int32_t m_Divisor;
    double m_Reciprocal;
};

// The row walk of a rotated bilinear blit in 16.16 fixed point: for each
// destination row of the bounds, the source position of its first pixel
// (relative to the source rectangle's top-left corner), the steps per pixel,
// and the run of pixels whose four texels all lie inside the source rectangle,
// so the pixel loop needs no bounds test. Calls
// drawRun(x, y, count, u, v, du, dv) for every run that is not empty.
template <typename DrawRun>
void WalkRotatedRows(TRect<double> const& bounds, float x, float y, Rect const& srcRect, double angle, float centerX,
    float centerY, DrawRun&& drawRun)
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    int32_t du = static_cast<int32_t>(c * 65536);
    int32_t dv = static_cast<int32_t>(s * 65536);
    int x0 = static_cast<int>(bounds.m_X);
    int y0 = static_cast<int>(bounds.m_Y);
    int last = static_cast<int>(bounds.m_Width - 1.0);
    float xr = x0 - centerX - x;
    int32_t sw = srcRect.m_Width;
    int32_t sh = srcRect.m_Height;
    // The steps are at most 2^16 either way; a step of 0 divides nothing.
    RowDivisor const byU(du != 0 ? du : 1), byV(dv != 0 ? dv : 1);
    for (int k = 0; k < bounds.m_Height; ++k) {
        int rowY = y0 + k;
        float yr = rowY - centerY - y;
        int32_t u = static_cast<int32_t>((xr * c - yr * s + centerX) * 65536);
        int32_t v = static_cast<int32_t>((xr * s + yr * c + centerY) * 65536);
        int i0 = 0;
        int i1 = last;
        if (du < 0) {
            if ((u >> 16) < 0)
                continue;
            int q = byU.Divide((sw << 16) - u - 0x27FFF);
            if (q >= 0)
                i0 = q;
            i1 = std::min(i1, byU.Divide(0x7FFF - u));
        } else if (du > 0) {
            if ((u >> 16) >= sw - 1)
                continue;
            int q = byU.Divide(0x10000 - u);
            if (q > 0)
                i0 = q;
            i1 = std::min(i1, byU.Divide((sw << 16) - u - 0x17FFF));
        } else if (u < 0 || u >= (sw << 16) - 0x10000) {
            continue;
        }
        if (dv < 0) {
            if ((v >> 16) < 0)
                continue;
            i0 = std::max(i0, byV.Divide((sh << 16) - v - 0x27FFF));
            i1 = std::min(i1, -byV.Divide(v));
        } else if (dv > 0) {
            if ((v >> 16) >= sh - 1)
                continue;
            i0 = std::max(i0, byV.Divide(0x10000 - v));
            i1 = std::min(i1, byV.Divide((sh << 16) - v - 0x17FFF));
        } else if (v < 0 || v >= (sh << 16) - 0x10000) {
            continue;
        }
        if (i1 < i0)
            continue;
        drawRun(x0 + i0, rowY, i1 - i0 + 1, int32_t(uint32_t(u) + uint32_t(i0) * uint32_t(du)),
            int32_t(uint32_t(v) + uint32_t(i0) * uint32_t(dv)), du, dv);
    }
}

}
