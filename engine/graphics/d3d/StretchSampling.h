#pragma once

#include <cstdint>

namespace Engine {

// Where a stretch on the 3D path samples its source along one axis, so that
// its pixels come from the texels the software stretches read. Positions are
// in texels of the source rect with texel edges at whole numbers (texel t
// covers t to t + 1), as GL's texture coordinates count them.
struct StretchAxis {
    // The source position at the centre of the first destination pixel.
    double m_Start = 0.0;
    // Source texels per destination pixel.
    double m_Step = 1.0;
};

// A nearest-pixel axis whose destination pixel i reads texel
// (start + i * step) >> 16: start and step in 16.16, start counted from the
// source rect's edge. Each sample lies as far inside its texel as the whole
// run of pixels allows, so that GL's rounding picks the same texels.
StretchAxis NearestStretchAxis(int64_t start, int64_t step, int count);

// A filtered axis over the source span [start, start + length) in texels of
// the source rect, drawn to count pixels. Enlarging, the first and last
// pixels sit on the centres of the span's first and last texels and the ones
// between are spread evenly, as the software filter places them; otherwise
// the pixels' centres are spread evenly over the span.
StretchAxis SmoothStretchAxis(double start, double length, int count);

// The scale and offset of the matrix that carries a source position of the
// axis to the screen for the renderer's transformed blit (which draws the
// matrix's position less half a pixel), so that the centre of destination
// pixel first + i samples the axis at i; mirrored, the pixels count from
// first + count - 1 leftwards.
struct AxisPlacement {
    float m_Scale = 1.0f;
    float m_Offset = 0.0f;
};
AxisPlacement PlaceStretchAxis(StretchAxis const& axis, int first, int count, bool mirrored);

}
