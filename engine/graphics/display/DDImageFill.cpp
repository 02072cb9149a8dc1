/*
 * Writes flat colour into the locked pixels of a DDImage, as filled rectangles and as one-pixel
 * lines, either as a normal draw or added to what is there. The methods that draw hand DrawLocked
 * a generic callback, and the type of its argument picks the pixel format F, so one body serves
 * different formats. Inside the callback a View is built from m_LockedDesc. The line methods pass
 * their walker a small function that reads, blends and writes one pixel, so the walkers work on
 * coordinates alone and the test against the surface sits in that function.
 */
#include "engine/graphics/display/DDImage.h"

#include "engine/graphics/AntialiasedLine.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/display/SurfaceDraw.h"
#include "engine/graphics/display/SurfaceFill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// Fills and lines on the surface. The rectangle and line end points arrive
// clipped to the image; a line pixel that would still fall outside the
// surface (from rounding at the clip edge) is left out rather than written
// past the rows.

namespace Engine {

using namespace SurfaceFormat;

namespace {

    // The one-pixel line with the error term of the pixel grid: one pixel per
    // step along the major axis, the minor axis stepping when the error grows
    // past 0, never leaving the box of the two end points.
    template <typename Plot>
    void WalkLine(double sx, double sy, double ex, double ey, Plot&& plot)
    {
        double minX = std::min(sx, ex), maxX = std::max(sx, ex);
        double minY = std::min(sy, ey), maxY = std::max(sy, ey);
        double dx = ex - sx;
        double dy = ey - sy;
        // A tie counts as y-major, so an exact diagonal steps along y. A line of zero length also
        // comes this way and plots its single pixel, because counter then starts beyond end.
        bool xMajor = std::fabs(dx) > std::fabs(dy);
        int minorStep = 1;
        if (xMajor) {
            // Swapping the ends makes the major axis run upwards, so the loop below only has to
            // count up. The direction of the minor axis survives in minorStep.
            if (dx < 0) {
                std::swap(sx, ex);
                std::swap(sy, ey);
                dx = -dx;
                dy = -dy;
            }
            if (dy < 0) {
                minorStep = -1;
                dy = -dy;
            }
        } else {
            if (dy < 0) {
                std::swap(sx, ex);
                std::swap(sy, ey);
                dx = -dx;
                dy = -dy;
            }
            if (dx < 0) {
                minorStep = -1;
                dx = -dx;
            }
        }
        plot(Trunc(sx), Trunc(sy));
        double major = xMajor ? dx : dy;
        double minorDelta = xMajor ? dy : dx;
        double startMinor = xMajor ? sy : sx;
        double fraction = startMinor - Trunc(startMinor);
        // From (0,0) to (4,2), inc1 is 4, inc2 is -4 and error starts at 0. The loop then plots
        // (1,0), (2,1), (3,1) and (4,2), with error going 4, 0, 4, 0.
        int inc1 = Trunc(2 * minorDelta);
        int inc2 = Trunc(2 * (minorDelta - major));
        int error = Trunc(fraction * inc1 + Trunc(2 * minorDelta - major));
        int minor = Trunc(startMinor);
        int counter = xMajor ? Trunc(sx) + 1 : Trunc(sy + 1.0);
        double end = xMajor ? ex : ey;
        for (; counter <= end; ++counter) {
            if (error > 0) {
                minor += minorStep;
                error += inc2;
                int px = xMajor ? counter : minor;
                int py = xMajor ? minor : counter;
                // Only a minor step can carry the pixel out of the box sideways, so the test sits
                // in this branch. It ends the whole line, not just this pixel.
                if (px < minX || px > maxX || py < minY || py > maxY)
                    return;
            } else {
                error += inc1;
            }
            if (xMajor)
                plot(counter, minor);
            else
                plot(minor, counter);
        }
    }

}

void DDImage::NormalFillRect(Rect const& rect, Color const& color)
{
    if (m_LockDisabled)
        return;
    DrawLocked(*this, [&](auto format) {
        using F = decltype(format);
        NormalFill<F>(View<F>(m_LockedDesc), rect, color);
    });
}

void DDImage::AdditiveFillRect(Rect const& rect, Color const& color)
{
    // AdditiveFill takes the display by reference, so an image without one draws nothing. The
    // display's destructor clears this pointer in images that outlive it.
    if (m_LockDisabled || !m_DDInterface)
        return;
    DrawLocked(*this, [&](auto format) {
        using F = decltype(format);
        AdditiveFill<F> fill(color, *m_DDInterface);
        View<F> view(m_LockedDesc);
        // Unlike the line methods, this loop has no test per pixel: a rectangle reaching outside
        // the surface would write outside its rows. A width or height of zero or less writes
        // nothing.
        for (int y = rect.m_Y; y < rect.m_Y + rect.m_Height; ++y) {
            typename F::Pixel* row = view.Row(y) + rect.m_X;
            for (int i = 0; i < rect.m_Width; ++i)
                row[i] = Narrow<F>(fill.Apply(row[i]));
        }
    });
}

void DDImage::NormalDrawLine(double startX, double startY, double endX, double endY, Color const& color)
{
    if (m_LockDisabled)
        return;
    DrawLocked(*this, [&](auto format) {
        using F = decltype(format);
        View<F> view(m_LockedDesc);
        LinePixel<F> pixel(color);
        WalkLine(startX, startY, endX, endY, [&](int x, int y) {
            if (view.Contains(x, y))
                view.Row(y)[x] = Narrow<F>(pixel.Apply(view.Row(y)[x]));
        });
    });
}

void DDImage::AdditiveDrawLine(double startX, double startY, double endX, double endY, Color const& color)
{
    if (m_LockDisabled || !m_DDInterface)
        return;
    DrawLocked(*this, [&](auto format) {
        using F = decltype(format);
        View<F> view(m_LockedDesc);
        AdditiveFill<F> fill(color, *m_DDInterface);
        WalkLine(startX, startY, endX, endY, [&](int x, int y) {
            if (view.Contains(x, y))
                view.Row(y)[x] = Narrow<F>(fill.Apply(view.Row(y)[x]));
        });
    });
}

void DDImage::NormalDrawLineAntialiased(double startX, double startY, double endX, double endY, Color const& color)
{
    DrawLocked(*this, [&](auto format) {
        using F = decltype(format);
        View<F> view(m_LockedDesc);
        AntialiasPixel<F> pixel(color);
        WalkAntialiasedLine(startX, startY, endX, endY, [&](int x, int y, int weight) {
            if (view.Contains(x, y))
                view.Row(y)[x] = Narrow<F>(pixel.Apply(view.Row(y)[x], static_cast<uint32_t>(weight)));
        });
    });
}

void DDImage::AdditiveDrawLineAntialiased(double, double, double, double, Color const&)
{
}

}
