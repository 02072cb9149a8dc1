#pragma once

#include <cmath>
#include <limits>
#include <utility>

namespace Engine {

// Truncates towards zero, saturating instead of overflowing for values past
// the int range (a line end far off the image, a near-vertical slope).
inline int Trunc(double value)
{
    if (!(value > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (!(value < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// The antialiased line: 16.16 steps along the major axis, each pixel
// drawn with the weight of its distance and its neighbour with the rest.
// Calls blend(x, y, weight) with weights 0..255; the caller leaves out
// pixels outside its image (the neighbour may fall one past the edge).
template <typename Blend>
inline void WalkAntialiasedLine(double sx, double sy, double ex, double ey, Blend&& blend)
{
    int x0 = Trunc(sx), x1 = Trunc(ex), y0 = Trunc(sy), y1 = Trunc(ey);
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        std::swap(sx, ex);
        std::swap(sy, ey);
    }
    int deltaX = x1 - x0;
    int deltaY = y1 - y0;
    double fx = ex - sx;
    double fy = ey - sy;
    int step = 1;
    if (deltaX < 0) {
        deltaX = -deltaX;
        fx = -fx;
        step = -1;
    }
    int32_t error = Trunc(std::fabs(sx - x0) * std::fabs(sy - y0) * 65536);
    auto weight = [&]() { return 255 - ((error >> 8) & 255); };
    int x = x0, y = y0;
    blend(x, y, weight());
    if (deltaX < deltaY) {
        int32_t k = Trunc(65536 * fx / fy);
        for (int i = 1; i < deltaY; ++i) {
            error += k;
            if (error > 0xFFFF) {
                error &= 0xFFFF;
                x += step;
            }
            ++y;
            int w = weight();
            blend(x, y, w);
            blend(x + step, y, 255 - w);
        }
    } else if (deltaX > 0) {
        int32_t k = Trunc(65536 * fy / fx);
        for (int i = 1; i < deltaX; ++i) {
            error += k;
            if (error > 0xFFFF) {
                error &= 0xFFFF;
                ++y;
            }
            x += step;
            int w = weight();
            blend(x, y, w);
            blend(x, y + 1, 255 - w);
        }
    }
    blend(x1, y1, weight());
}

}
