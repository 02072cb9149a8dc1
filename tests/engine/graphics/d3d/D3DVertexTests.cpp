// Polygon clipping of the renderer: edge rules, crossings and colours.
#include "engine/graphics/d3d/D3DVertex.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Cuts small polygons with the renderer's clipping functions and checks the vertices that remain.
// This helper builds a vertex from position and colour and leaves the other members at their
// defaults, so a test sets texture coordinates itself. The single-edge clips read one list and
// write another, while the rectangle and texture clips change the list they are given.
D3DVertex At(float x, float y, uint32_t color = 0xFFFFFFFF)
{
    D3DVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.color = color;
    return vertex;
}

TEST(PolygonClip, ACrossingMixesColoursTruncated)
{
    // Halfway between 0 and 255 is 127.5, which is cut to 127 (0x7F) in red and blue; alpha is 255
    // at both ends and stays.
    D3DVertex mixed = InterpolateVertex(At(0, 0, 0xFF0000FF), At(10, 0, 0xFFFF0000), 0.5f);
    EXPECT_FLOAT_EQ(mixed.x, 5.0f);
    EXPECT_EQ(mixed.color, 0xFF7F007Fu);
    EXPECT_FLOAT_EQ(mixed.rhw, 1.0f);
}

TEST(PolygonClip, TheMinEdgeIsInsideAndTheMaxEdgeOutside)
{
    D3DVertexList in, out;
    in.Add(At(0, 0));
    in.Add(At(10, 0));
    in.Add(At(10, 10));
    ClipPolyMin(VertexComponent::X, 0.0f, in, out);
    EXPECT_EQ(out.Size(), 3u);
    // The output list is reused without being cleared here. A count of 3 rather than 6 shows that
    // a clip starts its output anew.
    ClipPolyMax(VertexComponent::X, 10.0f, in, out);
    // The two vertices on x = 10 are cut away to the crossings at x = 10.
    ASSERT_EQ(out.Size(), 3u);
    for (std::size_t i = 0; i < out.Size(); ++i)
        EXPECT_LE(out[i].x, 10.0f);

    D3DVertexList single;
    single.Add(At(1, 1));
    ClipPolyMin(VertexComponent::X, 0.0f, single, out);
    EXPECT_EQ(out.Size(), 0u);
}

TEST(PolygonClip, ToARectangle)
{
    struct Case {
        char const* m_Name;
        float m_Left, m_Top, m_Right, m_Bottom;
        std::size_t m_Vertices;
    };
    // A square from (0, 0) to (10, 10) against clip rectangles.
    Case const cases[] = {
        { "contains it", -5, -5, 20, 20, 4 },
        { "cuts a corner", 5, 5, 20, 20, 4 },
        { "cuts one side", 5, -5, 20, 20, 4 },
        { "misses it", 20, 20, 30, 30, 0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Name);
        D3DVertexList square;
        square.Add(At(0, 0));
        square.Add(At(0, 10));
        square.Add(At(10, 10));
        square.Add(At(10, 0));
        ClipToRect(c.m_Left, c.m_Top, c.m_Right, c.m_Bottom, square);
        EXPECT_EQ(square.Size(), c.m_Vertices);
        // Right and bottom need no check: where vertices remain, those edges lie beyond the
        // square.
        for (std::size_t i = 0; i < square.Size(); ++i) {
            EXPECT_GE(square[i].x, c.m_Left);
            EXPECT_GE(square[i].y, c.m_Top);
        }
    }
}

TEST(PolygonClip, ToTheTextureSquare)
{
    D3DVertexList triangle;
    D3DVertex a = At(0, 0), b = At(20, 0), c = At(0, 20);
    // u reaches 2 at x = 20 and v reaches 2 at y = 20, so the texture square ends halfway along
    // both legs.
    b.u = 2.0f;
    c.v = 2.0f;
    triangle.Add(a);
    triangle.Add(b);
    triangle.Add(c);
    ClipToTextureSquare(triangle);
    // Without this an empty result would pass the loop unnoticed.
    ASSERT_GE(triangle.Size(), 3u);
    for (std::size_t i = 0; i < triangle.Size(); ++i) {
        EXPECT_LE(triangle[i].u, 1.0f);
        EXPECT_LE(triangle[i].v, 1.0f);
    }
}

}
