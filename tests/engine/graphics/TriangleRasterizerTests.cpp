/*
 * Checks which pixels the triangle rasterizer covers, then how matrix blits and textured triangles
 * use it to draw. The coverage tests draw additively onto black, so the red channel of a pixel
 * counts how often it was hit. Random quads split into two triangles must have no gaps or double
 * hits, and a clip rectangle must bound an oversized triangle. The last two tests compare drawn
 * pixels with exact colours.
 */
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Matrix3x3.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/TriangleRasterizer.h"
#include "engine/support/MersenneTwister.h"

#include "tests/support/TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Adds 1 to the red channel of every pixel the triangle covers.
void CountTriangle(MemoryImage& image, TriangleVertex const (&triangle)[3], Rect const& clip)
{
    // Three vertices make a strip of one triangle. The pitch is in bytes, hence four per pixel.
    RasterizeTriangleStrip(triangle, 3, nullptr, Color(1, 0, 0, 255), DRAWMODE_ADDITIVE, clip, image.GetBits(),
        image.m_Width * 4, TARGET_FORMAT_8888, false, false);
}

// Whether the point lies strictly inside the convex quad a, b, c, d (either orientation).
bool StrictlyInside(TriangleVertex const* quad, double x, double y)
{
    // The sign of each cross product tells on which side of an edge the point lies. A point on an
    // edge gives 0 and counts for neither side, so it is not inside.
    int positive = 0, negative = 0;
    for (int k = 0; k < 4; ++k) {
        TriangleVertex const& a = quad[k];
        TriangleVertex const& b = quad[(k + 1) % 4];
        double cross = (double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x);
        positive += cross > 0;
        negative += cross < 0;
    }
    return positive == 4 || negative == 4;
}

}

TEST(TriangleRasterizer, TwoTrianglesSharingAnEdgeCoverTheirQuadExactlyOnce)
{
    MersenneTwister random;
    // A fixed seed gives the same quads on each run, so a reported round can be repeated.
    random.SetSeed(77);
    // Yields multiples of 1/64 below the range; a remainder of 96 gives 1.5.
    auto coordinate = [&](int range) { return static_cast<float>(random.Next() % (range * 64)) / 64.0f; };
    int const size = 48;
    for (int round = 0; round < 300; ++round) {
        // A random convex quad: four points around a centre in angle order.
        float cx = 12 + coordinate(24), cy = 12 + coordinate(24);
        TriangleVertex quad[4];
        for (int k = 0; k < 4; ++k) {
            // The offset is at most 999 / 1500, about 0.67 of a quarter turn, so a corner does not
            // reach the next one's quarter.
            double angle = (k + (random.Next() % 1000) / 1500.0) * 3.14159265 / 2;
            // The radius stays below 12 and the centre below 36, so no corner passes 48, the
            // image's size.
            float radius = 3 + coordinate(9);
            // On the rasterizer's 1/256 grid, so that inside and outside are exact.
            quad[k].x = std::round((cx + radius * std::cos(angle)) * 256) / 256;
            quad[k].y = std::round((cy + radius * std::sin(angle)) * 256) / 256;
        }
        // Angle order alone does not ensure convexity, since a short radius between two long ones
        // makes a dent. Each three successive corners must turn the same way; corners in a line
        // are rejected too.
        bool convex = true;
        for (int k = 0; k < 4; ++k) {
            TriangleVertex const& a = quad[k];
            TriangleVertex const& b = quad[(k + 1) % 4];
            TriangleVertex const& c = quad[(k + 2) % 4];
            convex
                = convex && (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x) > 0;
        }
        if (!convex)
            continue;
        auto image = MakeFilled(size, size, 0xFF000000);
        Rect clip(0, 0, size, size);
        // Split along one diagonal, the second triangle listed the other way round.
        TriangleVertex first[3] = { quad[0], quad[1], quad[2] };
        TriangleVertex second[3] = { quad[0], quad[3], quad[2] };
        CountTriangle(*image, first, clip);
        CountTriangle(*image, second, clip);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Red sits in bits 16 to 23; the opaque black start leaves it at 0.
                uint32_t count = (image->GetBits()[y * size + x] >> 16) & 0xFF;
                ASSERT_LE(count, 1u) << "round " << round << " at " << x << "," << y;
                // Pixels exactly on the outline may or may not be drawn, so they are held only to
                // the upper limit of one.
                if (StrictlyInside(quad, x, y)) {
                    ASSERT_EQ(count, 1u) << "round " << round << " at " << x << "," << y;
                }
            }
    }
}

TEST(TriangleRasterizer, ClipRectangleBoundsTheDrawing)
{
    auto image = MakeFilled(10, 10, 0xFF000000);
    // The long edge is the line x + y = 20, and the largest sum in the image is 9 + 9 = 18, so
    // without the clip the whole image would be covered.
    TriangleVertex big[3] = { { -20, -20, 0, 0, 0 }, { 40, -20, 0, 0, 0 }, { -20, 40, 0, 0, 0 } };
    // The rectangle is x, y, width, height: columns 2 to 5 and rows 3 to 7, 4 * 5 = 20 pixels.
    CountTriangle(*image, big, Rect(2, 3, 4, 5));
    int drawn = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 3 && y < 8;
            bool set = image->GetBits()[y * 10 + x] != 0xFF000000;
            EXPECT_EQ(set, inside) << x << "," << y;
            drawn += set;
        }
    EXPECT_EQ(drawn, 20);
}

TEST(TriangleRasterizer, MatrixBlitDrawsTheTexture)
{
    auto source = MakeFilled(4, 4, 0xFF00FF00);
    auto dest = MakeFilled(8, 8, 0xFF000000);
    Graphics graphics(dest.get());
    Matrix3x3 identity;
    // Centred on (4, 4): covers pixels 2..5 both ways.
    graphics.DrawImageMatrix(source.get(), identity, Rect(0, 0, 4, 4), 4, 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(dest->GetBits()[y * 8 + x], inside ? 0xFF00FF00u : 0xFF000000u) << x << "," << y;
        }
    // Drawing also marks the source image as drawn.
    EXPECT_TRUE(source->m_Drawn);
}

TEST(TriangleRasterizer, VertexColoursModulateAndAZeroColourTakesTheBlitColour)
{
    // With a white texture the result is the modulating colour itself.
    auto texture = MakeFilled(2, 2, 0xFFFFFFFF);
    auto dest = MakeFilled(8, 8, 0xFF000000);
    // The two triangles meet on the line x + y = 8. The first carries red in its vertices; the
    // second has zeros there and takes the blue passed to the blit.
    TriangleVertex triangles[2][3] = {
        { { 0, 0, 0, 0, 0xFFFF0000 }, { 8, 0, 1, 0, 0xFFFF0000 }, { 0, 8, 0, 1, 0xFFFF0000 } },
        { { 8, 0, 1, 0, 0 }, { 8, 8, 1, 1, 0 }, { 0, 8, 0, 1, 0 } },
    };
    dest->BltTrianglesTex(
        texture.get(), triangles, 2, Rect(0, 0, 8, 8), Color(0, 0, 255, 255), DRAWMODE_NORMAL, 0, 0, false);
    // Pixel (1, 1) has the sum 2 and lies in the first triangle; (7, 7) has the sum 14 and lies in
    // the second.
    EXPECT_EQ(dest->GetBits()[1 * 8 + 1], 0xFFFF0000u);
    EXPECT_EQ(dest->GetBits()[7 * 8 + 7], 0xFF0000FFu);
}
