/*
 * Works out which part of a blit survives clipping, before any pixel is touched. The two stretch
 * functions share one helper and differ only in the mirror flag; the rotated one turns the four
 * corners and clips the box around them. Source rectangles are in doubles because a clipped edge
 * may fall between source pixels.
 */
#include "engine/graphics/BlitGeometry.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
    bool StretchRects(Rect const& srcRect, Rect const& clipRect, Rect const& destRect, bool mirror,
        TRect<double>& outSrcRect, Rect& outDestRect)
    {
        Rect clipped = destRect.Intersection(clipRect);
        double xr = static_cast<double>(srcRect.m_Width) / destRect.m_Width;
        double yr = static_cast<double>(srcRect.m_Height) / destRect.m_Height;
        // Stretching 100 source pixels to 200 with the left 50 clipped gives xr = 0.5, so x moves
        // by 25 and the width becomes 75. Mirrored, x does not move, because the left of the
        // destination shows the right of the source.
        double x = mirror ? (destRect.m_X - clipped.m_X - clipped.m_Width + destRect.m_Width) * xr + srcRect.m_X
                          : (clipped.m_X - destRect.m_X) * xr + srcRect.m_X;
        double y = (clipped.m_Y - destRect.m_Y) * yr + srcRect.m_Y;
        double width = (clipped.m_Width - destRect.m_Width) * xr + srcRect.m_Width;
        double height = (clipped.m_Height - destRect.m_Height) * yr + srcRect.m_Height;
        outSrcRect = TRect<double>(x, y, width, height);
        outDestRect = clipped;
        // Both outputs are already written here, even when the result is false.
        return width > 0 && height > 0;
    }
}

bool GetStretchRects(
    Rect const& srcRect, Rect const& clipRect, Rect const& destRect, TRect<double>& outSrcRect, Rect& outDestRect)
{
    return StretchRects(srcRect, clipRect, destRect, false, outSrcRect, outDestRect);
}

bool GetStretchRectsMirror(
    Rect const& srcRect, Rect const& clipRect, Rect const& destRect, TRect<double>& outSrcRect, Rect& outDestRect)
{
    return StretchRects(srcRect, clipRect, destRect, true, outSrcRect, outDestRect);
}

bool GetRotatedBounds(float x, float y, Rect const& srcRect, Rect const& clipRect, double angle,
    TRect<double>& outBounds, float centerX, float centerY)
{
    float a = static_cast<float>(angle);
    float c = std::cos(a);
    float s = std::sin(a);
    float width = static_cast<float>(srcRect.m_Width);
    float height = static_cast<float>(srcRect.m_Height);
    float corners[4][2] = { { 0, 0 }, { width, 0 }, { width, height }, { 0, height } };
    // The starting limits lie far outside the expected coordinates, so that the first corner
    // replaces them.
    double minX = 1e7, minY = 1e7, maxX = -1e7, maxY = -1e7;
    for (auto const& corner : corners) {
        float qx = corner[0] - centerX;
        float qy = corner[1] - centerY;
        // The corner is turned about the centre and moved back. With y pointing down, a positive
        // angle turns counterclockwise: at a quarter turn about (0, 0), the corner (10, 0) lands
        // at about (0, -10).
        float px = x + centerX + qx * c + qy * s;
        float py = y + centerY + qy * c - qx * s;
        minX = std::min<double>(minX, px);
        maxX = std::max<double>(maxX, px);
        minY = std::min<double>(minY, py);
        maxY = std::max<double>(maxY, py);
    }
    TRect<double> box(minX, minY, maxX - minX, maxY - minY);
    TRect<double> clip(clipRect.m_X, clipRect.m_Y, clipRect.m_Width, clipRect.m_Height);
    TRect<double> bounds = box.Intersection(clip);
    if (bounds.m_Width <= 0 || bounds.m_Height <= 0)
        return false;
    outBounds = bounds;
    return true;
}

}
