#include "engine/graphics/d3d/StretchSampling.h"

#include <algorithm>

namespace Engine {

StretchAxis NearestStretchAxis(int64_t start, int64_t step, int count)
{
    // Every sample may move by a bias b while its fraction f stays in its
    // texel (0 <= f + b < 0x10000); the middle of that range leaves GL's
    // interpolation the most room on both sides.
    int64_t lowest = 0xFFFF, highest = 0;
    for (int i = 0; i < count; ++i) {
        int64_t fraction = (start + i * step) & 0xFFFF;
        lowest = std::min(lowest, fraction);
        highest = std::max(highest, fraction);
    }
    double bias = count > 0 ? (0x10000 - highest - lowest) * 0.5 : 0.5;
    // A step below one 16.16 unit would stand still; the software never
    // takes one that small.
    return StretchAxis{ (static_cast<double>(start) + bias) / 65536.0,
        static_cast<double>(std::max<int64_t>(step, 1)) / 65536.0 };
}

StretchAxis SmoothStretchAxis(double start, double length, int count)
{
    // A span of one texel or less has no two centres to spread the pixels
    // between; it is spread like a shrink.
    if (count > length && length > 1.0)
        return StretchAxis{ start + 0.5, (length - 1.0) / (count - 1) };
    double step = length / count;
    return StretchAxis{ start + step * 0.5, step };
}

AxisPlacement PlaceStretchAxis(StretchAxis const& axis, int first, int count, bool mirrored)
{
    // Pixel centre first + i (mirrored: first + count - 1 - i) reads the
    // position m_Start + i * m_Step; the blit draws the matrix's position
    // less half a pixel, so the matrix adds it back.
    double scale = 1.0 / axis.m_Step;
    double centre = mirrored ? first + count - 1 : first;
    double sign = mirrored ? -1.0 : 1.0;
    return AxisPlacement{ static_cast<float>(sign * scale),
        static_cast<float>(centre + 0.5 - sign * axis.m_Start * scale) };
}

}
