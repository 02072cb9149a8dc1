/*
 * Cuts textured polygons down to a rectangle on the screen or to the unit square of a texture.
 * Each pass compares one component of the vertices with one limit and writes the surviving polygon
 * to a second list, which the next pass reads. Where an edge crosses a limit, a new vertex is
 * mixed from the edge's two ends, so position, texture coordinates and colour stay in step.
 */
#include "engine/graphics/d3d/D3DVertex.h"

namespace Engine {

namespace {
    float Component(D3DVertex const& vertex, VertexComponent component)
    {
        switch (component) {
        case VertexComponent::X: return vertex.x;
        case VertexComponent::Y: return vertex.y;
        case VertexComponent::Z: return vertex.z;
        case VertexComponent::U: return vertex.u;
        case VertexComponent::V: return vertex.v;
        }
        return 0.0f;
    }

    template <typename Inside>
    void ClipPoly(VertexComponent component, float limit, D3DVertexList const& in, D3DVertexList& out, Inside inside)
    {
        // The output is emptied before the input is read, so the two must be different lists.
        out.Clear();
        std::size_t count = in.Size();
        if (count < 2)
            return;
        // Edges run from the last vertex to the first, then on in order.
        D3DVertex const* a = &in[count - 1];
        for (std::size_t i = 0; i < count; ++i) {
            D3DVertex const& b = in[i];
            float valueA = Component(*a, component);
            float valueB = Component(b, component);
            bool aInside = inside(valueA);
            bool bInside = inside(valueB);
            // The crossing goes in before b to keep the vertices in order around the polygon. Ends
            // on different sides have different values, so the divisor is not 0. With limit 10, 4
            // to 16 gives t = 6 / 12 = 0.5.
            if (aInside != bInside)
                out.Add(InterpolateVertex(*a, b, (limit - valueA) / (valueB - valueA)));
            if (bInside)
                out.Add(b);
            a = &b;
        }
    }
}

D3DVertex InterpolateVertex(D3DVertex const& a, D3DVertex const& b, float t)
{
    D3DVertex result = a;
    result.x = a.x + (b.x - a.x) * t;
    result.y = a.y + (b.y - a.y) * t;
    result.u = a.u + (b.u - a.u) * t;
    result.v = a.v + (b.v - a.v) * t;
    if (a.color != b.color) {
        uint32_t color = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            int from = static_cast<int>((a.color >> shift) & 0xFF);
            int to = static_cast<int>((b.color >> shift) & 0xFF);
            // The difference is signed, so a channel can fall as well as rise: 200 to 100 at t =
            // 0.25 gives 175.
            auto channel = static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * t);
            color |= (static_cast<uint32_t>(channel) & 0xFF) << shift;
        }
        result.color = color;
    }
    return result;
}

void ClipPolyMin(VertexComponent component, float limit, D3DVertexList const& in, D3DVertexList& out)
{
    ClipPoly(component, limit, in, out, [limit](float value) { return value >= limit; });
}

void ClipPolyMax(VertexComponent component, float limit, D3DVertexList const& in, D3DVertexList& out)
{
    ClipPoly(component, limit, in, out, [limit](float value) { return value < limit; });
}

void ClipToRect(float left, float top, float right, float bottom, D3DVertexList& polygon)
{
    // Four passes swap the two lists an even number of times, which leaves the result in polygon.
    D3DVertexList other;
    ClipPolyMin(VertexComponent::X, left, polygon, other);
    ClipPolyMin(VertexComponent::Y, top, other, polygon);
    ClipPolyMax(VertexComponent::X, right, polygon, other);
    ClipPolyMax(VertexComponent::Y, bottom, other, polygon);
}

void ClipToTextureSquare(D3DVertexList& polygon)
{
    D3DVertexList other;
    ClipPolyMin(VertexComponent::U, 0.0f, polygon, other);
    ClipPolyMin(VertexComponent::V, 0.0f, other, polygon);
    ClipPolyMax(VertexComponent::U, 1.0f, polygon, other);
    ClipPolyMax(VertexComponent::V, 1.0f, other, polygon);
}

}
