// Where the 3D path's stretches sample their source: the same texels as the
// software stretches, and the matrix that puts each sample on its pixel.
#include "engine/graphics/d3d/StretchSampling.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

TEST(StretchSampling, NearestSamplesFallInTheSoftwaresTexels)
{
    struct Case {
        int64_t m_Start;
        int64_t m_Step;
        int m_Count;
    };
    Case const cases[] = {
        { 0, 0x8000, 8 }, // doubling, every other sample on a texel edge
        { 0, 43690, 24 }, // 2/3 truncated: the steps fall just short of the texel edges
        { 21845, 43690, 24 }, // the surface blitter's start at half a step
        { 3 * 0x10000 + 0x8000, 0xC000, 40 }, // a clipped start inside a texel
        { 0, 0x28000, 10 }, // shrinking by 2.5
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Step);
        StretchAxis axis = NearestStretchAxis(c.m_Start, c.m_Step, c.m_Count);
        for (int i = 0; i < c.m_Count; ++i) {
            double position = axis.m_Start + i * axis.m_Step;
            EXPECT_EQ(static_cast<int64_t>(std::floor(position)), (c.m_Start + i * c.m_Step) >> 16) << i;
        }
    }
}

TEST(StretchSampling, FilteredEnlargementsEndOnTheEndTexelsCentres)
{
    // 2 texels to 3 pixels: the centres of texel 0, halfway, texel 1.
    StretchAxis enlarged = SmoothStretchAxis(0.0, 2.0, 3);
    EXPECT_DOUBLE_EQ(enlarged.m_Start, 0.5);
    EXPECT_DOUBLE_EQ(enlarged.m_Start + 2 * enlarged.m_Step, 1.5);
    // Shrinking by 2: each pixel between the two texels it covers.
    StretchAxis shrunk = SmoothStretchAxis(4.0, 8.0, 4);
    EXPECT_DOUBLE_EQ(shrunk.m_Start, 5.0);
    EXPECT_DOUBLE_EQ(shrunk.m_Step, 2.0);
    // One texel has no two centres: its pixels spread over it.
    StretchAxis single = SmoothStretchAxis(0.0, 1.0, 4);
    EXPECT_DOUBLE_EQ(single.m_Start, 0.125);
    EXPECT_DOUBLE_EQ(single.m_Step, 0.25);
}

TEST(StretchSampling, ThePlacementPutsEachSampleOnItsPixelCentre)
{
    StretchAxis axis{ 0.3, 0.75 };
    for (bool mirrored : { false, true }) {
        SCOPED_TRACE(mirrored);
        AxisPlacement placement = PlaceStretchAxis(axis, 100, 40, mirrored);
        for (int i = 0; i < 40; ++i) {
            // The renderer draws the matrix's position less half a pixel.
            double drawn = placement.m_Scale * (axis.m_Start + i * axis.m_Step) + placement.m_Offset - 0.5;
            EXPECT_NEAR(drawn, mirrored ? 139 - i : 100 + i, 1e-4) << i;
        }
    }
}

}
