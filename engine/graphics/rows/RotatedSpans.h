#pragma once

#include "engine/support/TRect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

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
            int q = ((sw << 16) - u - 0x27FFF) / du;
            if (q >= 0)
                i0 = q;
            i1 = std::min(i1, (0x7FFF - u) / du);
        } else if (du > 0) {
            if ((u >> 16) >= sw - 1)
                continue;
            int q = (0x10000 - u) / du;
            if (q > 0)
                i0 = q;
            i1 = std::min(i1, ((sw << 16) - u - 0x17FFF) / du);
        } else if (u < 0 || u >= (sw << 16) - 0x10000) {
            continue;
        }
        if (dv < 0) {
            if ((v >> 16) < 0)
                continue;
            i0 = std::max(i0, ((sh << 16) - v - 0x27FFF) / dv);
            i1 = std::min(i1, -(v / dv));
        } else if (dv > 0) {
            if ((v >> 16) >= sh - 1)
                continue;
            i0 = std::max(i0, (0x10000 - v) / dv);
            i1 = std::min(i1, ((sh << 16) - v - 0x17FFF) / dv);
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
