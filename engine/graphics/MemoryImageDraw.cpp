/*
 * Draws solid color straight into the image's pixels, addressed as row times m_Width plus column.
 * The line calls first offer a line to FillStraightLine, which passes horizontal and vertical ones
 * to FillRect; a sloped line goes to a walker that finds the pixels and calls a lambda to blend
 * each one. NormalDrawLine, AdditiveDrawLine and NormalDrawLineAntialiased do not call
 * MarkBitsChanged: DrawLine and DrawLineAntialiased do so after them, and a new direct caller
 * would have to as well.
 */
#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/AntialiasedLine.h"
#include "engine/graphics/rows/BlitRows.h"
#include "engine/graphics/rows/PixelBlend.h"
#include "engine/support/Assert.h"

#include <algorithm>
#include <cmath>

// Fills, clears, lines and coverage spans of the memory image. Rectangles,
// spans and line end points arrive clipped to the image by the drawing context.

namespace Engine {

using namespace PixelBlend;

namespace {
    uint32_t ColorWord(Color const& color)
    {
        return Pack(uint32_t(color.m_Alpha) & 0xFF, uint32_t(color.m_Red) & 0xFF, uint32_t(color.m_Green) & 0xFF,
            uint32_t(color.m_Blue) & 0xFF);
    }

    // The weight takes the place of the color's own alpha, so callers fold m_Alpha into it first.
    uint32_t OverColor(uint32_t dest, Color const& color, uint32_t weight)
    {
        return Over(dest, uint32_t(color.m_Red), uint32_t(color.m_Green), uint32_t(color.m_Blue), weight);
    }
}

void MemoryImage::FillRect(Rect const& rect, Color const& color, int drawMode)
{
    ENGINE_ASSERT(HoldsRect(rect));
    ARGB* bits = GetBits();
    uint32_t alpha = uint32_t(color.m_Alpha);
    // Alpha 0 or an empty rectangle writes no pixel, though the image is still marked as changed
    // below.
    if (alpha != 0 && rect.m_Width > 0 && rect.m_Height > 0) {
        ARGB* first = bits + static_cast<size_t>(rect.m_Y) * m_Width + rect.m_X;
        // At full alpha the old pixels do not matter, so rows are overwritten without being read.
        if (alpha >= 255) {
            uint32_t word = ColorWord(color);
            for (int y = 0; y < rect.m_Height; ++y)
                std::fill_n(first + static_cast<size_t>(y) * m_Width, rect.m_Width, word);
        } else {
            BlitRows::BlitArea area;
            area.m_Dest = first;
            area.m_DestPitch = m_Width;
            area.m_Width = rect.m_Width;
            area.m_Height = rect.m_Height;
            BlitRows::Fast().m_FillOver(area, color);
        }
    }
    MarkBitsChanged();
}

void MemoryImage::ClearRect(Rect const& rect)
{
    ENGINE_ASSERT(HoldsRect(rect));
    ARGB* bits = GetBits();
    for (int y = rect.m_Y; y < rect.m_Y + rect.m_Height; ++y) {
        ARGB* row = bits + static_cast<size_t>(y) * m_Width + rect.m_X;
        // A negative width would put the end before the start, which std::fill does not allow; as
        // 0 it clears nothing.
        std::fill(row, row + std::max(rect.m_Width, 0), 0u);
    }
    MarkBitsChanged();
}

namespace {
    // Horizontal and vertical lines are filled as rectangles; true when the line was one.
    bool FillStraightLine(
        MemoryImage& image, double x1, double y1, double x2, double y2, Color const& color, int drawMode)
    {
        // Both end pixels are included after truncation: x from 2.7 to 5.2 fills columns 2 to 5, a
        // width of 5 - 2 + 1 = 4. A single point also lands here and fills one pixel.
        if (y1 == y2) {
            int left = static_cast<int>(std::min(x1, x2));
            int right = static_cast<int>(std::max(x1, x2));
            image.FillRect(Rect(left, static_cast<int>(y1), right - left + 1, 1), color, drawMode);
            return true;
        }
        if (x1 == x2) {
            int top = static_cast<int>(std::min(y1, y2));
            int bottom = static_cast<int>(std::max(y1, y2));
            image.FillRect(Rect(static_cast<int>(x1), top, 1, bottom - top + 1), color, drawMode);
            return true;
        }
        return false;
    }

    // Selects how WalkLine seeds its error term; the steps after that are the same for each kind.
    enum class LineStart { NormalOpaque, NormalTranslucent, Additive };

    // The Bresenham walk with doubled error terms from floating-point end points;
    // plot receives each pixel's coordinates.
    template <typename Plot>
    void WalkLine(double x1, double y1, double x2, double y2, LineStart start, Plot plot)
    {
        double minX = std::min(x1, x2), maxX = std::max(x1, x2);
        double minY = std::min(y1, y2), maxY = std::max(y1, y2);
        double dx = x2 - x1;
        double dy = y2 - y1;
        // The walk advances one pixel at a time along the longer axis; an exact diagonal counts as
        // along y.
        bool alongX = std::fabs(dx) > std::fabs(dy);
        double majorDelta = alongX ? dx : dy;
        double startX = x1, startY = y1, endX = x2, endY = y2;
        // Swapping the ends makes the major coordinate rise, as the loop below only counts up.
        // Both deltas change sign together, so the slope is kept.
        if (majorDelta < 0) {
            std::swap(startX, endX);
            std::swap(startY, endY);
            dx = -dx;
            dy = -dy;
        }
        double bigDelta = alongX ? dx : dy;
        double minorDelta = alongX ? dy : dx;
        int minorStep = 1;
        if (minorDelta < 0) {
            minorStep = -1;
            minorDelta = -minorDelta;
        }
        int ix = static_cast<int>(startX);
        int iy = static_cast<int>(startY);
        // From (0, 0) to (5, 2) these are 4, -6 and -1. The error then runs -1, 3, -3, 1, -5, and
        // the minor coordinate steps where it is positive, giving (1,0), (2,1), (3,1), (4,2),
        // (5,2) after the first pixel.
        int incNoStep = static_cast<int>(2 * minorDelta);
        int incStep = static_cast<int>(2 * (minorDelta - bigDelta));
        int base = static_cast<int>(2 * minorDelta - bigDelta);
        int err;
        if (start == LineStart::Additive) {
            err = base;
        } else {
            double fraction = alongX ? startY - iy : startX - ix;
            if (start == LineStart::NormalTranslucent && alongX)
                fraction = startX - ix;
            err = static_cast<int>(fraction * incNoStep + base);
        }

        // The first pixel is plotted without a bounds test, so the start point must lie inside the
        // image.
        plot(ix, iy);
        int minor = alongX ? iy : ix;
        double majorEnd = alongX ? endX : endY;
        for (int k = static_cast<int>((alongX ? startX : startY) + 1); k <= majorEnd; ++k) {
            int x = alongX ? k : minor;
            int y = alongX ? minor : k;
            if (err > 0) {
                minor += minorStep;
                err += incStep;
                x = alongX ? k : minor;
                y = alongX ? minor : k;
                // The minor coordinate moves one way only, so once outside the end points' box the
                // walk cannot return and ends.
                if (x < minX || y < minY || x > maxX || y > maxY)
                    return;
            } else {
                err += incNoStep;
            }
            plot(x, y);
        }
    }
}

void MemoryImage::DrawLine(double startX, double startY, double endX, double endY, Color const& color, int drawMode)
{
    // FillRect has already marked the image for a straight line.
    if (FillStraightLine(*this, startX, startY, endX, endY, color, drawMode))
        return;
    if (drawMode == DRAWMODE_ADDITIVE)
        AdditiveDrawLine(startX, startY, endX, endY, color);
    else
        NormalDrawLine(startX, startY, endX, endY, color);
    MarkBitsChanged();
}

void MemoryImage::DrawLineAntialiased(
    double startX, double startY, double endX, double endY, Color const& color, int drawMode)
{
    if (FillStraightLine(*this, startX, startY, endX, endY, color, drawMode))
        return;
    if (drawMode == DRAWMODE_NORMAL)
        NormalDrawLineAntialiased(startX, startY, endX, endY, color);
    MarkBitsChanged();
}

void MemoryImage::NormalDrawLine(double startX, double startY, double endX, double endY, Color const& color)
{
    ARGB* bits = GetBits();
    uint32_t alpha = uint32_t(color.m_Alpha);
    uint32_t red = uint32_t(color.m_Red), green = uint32_t(color.m_Green), blue = uint32_t(color.m_Blue);
    if (alpha == 255) {
        // The rounding takes a channel of 255 to 254 and leaves 0 at 0, so this word differs from
        // the one FillRect writes for the same color.
        uint32_t word = Pack(255, (red * 255 + 127) / 256, (green * 255 + 127) / 256, (blue * 255 + 127) / 256);
        WalkLine(startX, startY, endX, endY, LineStart::NormalOpaque,
            [&](int x, int y) { bits[static_cast<size_t>(y) * m_Width + x] = word; });
        return;
    }
    // With d = 200, c = 100 and alpha = 128 the old pixel gives 100 and the color 50, so the
    // result is 150.
    auto mix = [alpha](uint32_t d, uint32_t c) {
        return (d * (256 - alpha) + 127) / 256 + (((c * alpha + 128) / 256) * 255 + 127) / 256;
    };
    WalkLine(startX, startY, endX, endY, LineStart::NormalTranslucent, [&](int x, int y) {
        ARGB& pixel = bits[static_cast<size_t>(y) * m_Width + x];
        pixel = Pack(255, mix(Red(pixel), red), mix(Green(pixel), green), mix(Blue(pixel), blue));
    });
}

void MemoryImage::AdditiveDrawLine(double startX, double startY, double endX, double endY, Color const& color)
{
    ARGB* bits = GetBits();
    uint32_t alpha = uint32_t(color.m_Alpha);
    // The color is scaled by alpha once for the whole line: 200 at alpha 128 adds 100 per pixel.
    uint32_t red = uint32_t(color.m_Red) * alpha / 255;
    uint32_t green = uint32_t(color.m_Green) * alpha / 255;
    uint32_t blue = uint32_t(color.m_Blue) * alpha / 255;
    WalkLine(startX, startY, endX, endY, LineStart::Additive, [&](int x, int y) {
        ARGB& pixel = bits[static_cast<size_t>(y) * m_Width + x];
        // The sum's alpha byte is discarded and the pixel made opaque.
        pixel = 0xFF000000 | (Add(pixel, red, green, blue) & 0xFFFFFF);
    });
}

void MemoryImage::NormalDrawLineAntialiased(double x1, double y1, double x2, double y2, Color const& color)
{
    ARGB* bits = GetBits();
    uint32_t alpha = uint32_t(color.m_Alpha);
    WalkAntialiasedLine(x1, y1, x2, y2, [&](int x, int y, int coverage) {
        // Tested before the index is formed, since an x of -1 would address the last pixel of the
        // row above.
        if (x < 0 || x >= m_Width || y < 0 || y >= m_Height)
            return;
        // The + 1 lets the shift stand in for a division by 255: coverage 255 at alpha 128 gives
        // 255 * 129 >> 8 = 128.
        uint32_t weight = alpha == 255 ? uint32_t(coverage) : (uint32_t(coverage) * (alpha + 1)) >> 8;
        if (weight == 0)
            return;
        ARGB& pixel = bits[static_cast<size_t>(y) * m_Width + x];
        pixel = OverColor(pixel, color, weight);
    });
}

void MemoryImage::FillSpansWithCoverage(Span const* spans, int spanCount, Color const& color, int drawMode,
    uint8_t const* coverage, int coverX, int coverY, int coverWidth, int coverHeight)
{
    ARGB* bits = GetBits();
    uint32_t alpha = uint32_t(color.m_Alpha);
    for (int i = 0; i < spanCount; ++i) {
        Span const& span = spans[i];
        // Coverage is a table of coverWidth bytes per row whose first byte belongs to (coverX,
        // coverY). With origin (10, 20) and width 8, a span at (13, 22) starts at byte 2 * 8 + 3 =
        // 19. Nothing is clipped here, so spans must lie within both the table and the image.
        uint8_t const* cover = coverage + (span.m_Y - coverY) * coverWidth + (span.m_X - coverX);
        ARGB* row = bits + static_cast<size_t>(span.m_Y) * m_Width + span.m_X;
        for (int x = 0; x < span.m_Width; ++x) {
            // Coverage 255 keeps the full alpha, and coverage 0 gives weight 0 for alphas up to
            // 255, leaving the pixel untouched.
            uint32_t weight = (alpha * (cover[x] + 1u)) >> 8;
            if (weight > 0)
                row[x] = OverColor(row[x], color, weight);
        }
    }
    MarkBitsChanged();
}

}
