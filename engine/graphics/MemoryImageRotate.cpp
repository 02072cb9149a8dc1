#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/RotatedRun.h"
#include "engine/graphics/TexelView.h"

#include <algorithm>
#include <cmath>

// The rotated blit of the memory image: bilinear sampling in 16.16 fixed
// point, with the run of destination pixels whose four texels lie inside the
// source rectangle found once per row. With angle 0 it serves every
// float-position blit.

namespace Engine {

void MemoryImage::BltF(
    Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color, int drawMode)
{
    BltRotated(src, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::BltRotated(Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, double angle, float centerX, float centerY)
{
    src->m_Drawn = true;
    TRect<double> bounds;
    if (!GetRotatedBounds(x, y, srcRect, clipRect, angle, bounds, centerX, centerY))
        return;
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (!source || (drawMode != DRAWMODE_NORMAL && drawMode != DRAWMODE_ADDITIVE))
        return;

    std::vector<uint32_t> scratch;
    TexelView texels = TexelView::Make(*source, srcRect, false, scratch);
    RotatedStyle style(color, drawMode == DRAWMODE_ADDITIVE);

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
    ARGB* bits = GetBits();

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
        if (i0 > i1)
            continue;
        ARGB* row = bits + static_cast<size_t>(rowY) * m_Width + x0;
        DrawRotatedRun(row + i0, i1 - i0 + 1, texels, int32_t(uint32_t(u) + uint32_t(i0) * uint32_t(du)),
            int32_t(uint32_t(v) + uint32_t(i0) * uint32_t(dv)), du, dv, style);
    }
    MarkBitsChanged();
}

}
