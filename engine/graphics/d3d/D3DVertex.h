#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// A transformed vertex of the renderer: screen pixels of the render target
// with pixel centres at whole numbers, a 0xAARRGGBB colour and texture
// coordinates. z, rhw and specular ride along unused (0, 1 and 0).
struct D3DVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t color = 0;
    uint32_t specular = 0;
    float u = 0.0f;
    float v = 0.0f;
};

// The vertices of one polygon. Ordinary polygons stay within the reserved
// room and cost no allocation after the first.
class D3DVertexList {
public:
    D3DVertexList() { m_Vertices.reserve(100); }

    void Reserve(std::size_t count) { m_Vertices.reserve(count); }
    void Add(D3DVertex const& vertex) { m_Vertices.push_back(vertex); }
    void Clear() { m_Vertices.clear(); }
    std::size_t Size() const { return m_Vertices.size(); }
    D3DVertex const* Data() const { return m_Vertices.data(); }
    D3DVertex& operator[](std::size_t i) { return m_Vertices[i]; }
    D3DVertex const& operator[](std::size_t i) const { return m_Vertices[i]; }

private:
    std::vector<D3DVertex> m_Vertices;
};

// The components a clip step compares.
enum class VertexComponent { X, Y, Z, U, V };

// A copy of a with x, y, u and v moved to a + (b - a) * t; differing colours
// are mixed channel by channel, truncated.
D3DVertex InterpolateVertex(D3DVertex const& a, D3DVertex const& b, float t);
// One Sutherland-Hodgman step: keeps the part of the polygon where the
// component is at least limit (min) or below it (max: a vertex on the limit
// is outside). Nothing comes out of fewer than 2 vertices.
void ClipPolyMin(VertexComponent component, float limit, D3DVertexList const& in, D3DVertexList& out);
void ClipPolyMax(VertexComponent component, float limit, D3DVertexList const& in, D3DVertexList& out);
// Clips to left <= x < right and top <= y < bottom, in that order.
void ClipToRect(float left, float top, float right, float bottom, D3DVertexList& polygon);
// Clips the texture coordinates to 0 <= u < 1 and 0 <= v < 1.
void ClipToTextureSquare(D3DVertexList& polygon);

}
