/*
 * Cuts an image to a sector by sliding the corners of five triangles along its edge. SetAngles
 * rebuilds the whole image, moves the corners for both angles and only then shifts everything to
 * the centre. SetCentre later shifts the finished triangles, and Draw passes them on as they are.
 */
#include "game/core/sprites/RadialReveal.h"

#include <algorithm>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"

namespace kelvo {

namespace {

    void SetCorner(Engine::TriangleVertex& vertex, float x, float y, float width, float height)
    {
        vertex.x = x;
        vertex.y = y;
        vertex.u = x / width;
        vertex.v = y / height;
    }

    // Moves a corner along the edge and gives it the texture position of its new place.
    void MoveCorner(Engine::TriangleVertex& vertex, float dx, float dy, float width, float height)
    {
        SetCorner(vertex, vertex.x + dx, vertex.y + dy, width, height);
    }

}

CRadialReveal::CRadialReveal(Engine::Image* image, Engine::Vector2 const& centre)
    : m_Image(image)
    , m_Centre(centre)
{
    SetAngles(0, 360);
}

void CRadialReveal::SetFull()
{
    if (!m_Image)
        return;
    float const w = static_cast<float>(m_Image->GetCelWidth());
    float const h = static_cast<float>(m_Image->GetCelHeight());
    // Each pair of neighbouring points is one triangle's stretch, clockwise from the top middle,
    // which therefore stands at both ends.
    float const edge[6][2] = { { w / 2, 0 }, { w, 0 }, { w, h }, { 0, h }, { 0, 0 }, { w / 2, 0 } };
    for (int i = 0; i < 5; ++i) {
        SetCorner(m_Triangles[i][0], w / 2, h / 2, w, h);
        SetCorner(m_Triangles[i][1], edge[i][0], edge[i][1], w, h);
        SetCorner(m_Triangles[i][2], edge[i + 1][0], edge[i + 1][1], w, h);
    }
}

void CRadialReveal::SetAngles(int from, int to)
{
    if (!m_Image)
        return;
    int const lo = std::min(from, to);
    int const hi = std::max(from, to);
    SetFull();
    float const w = static_cast<float>(m_Image->GetCelWidth());
    float const h = static_cast<float>(m_Image->GetCelHeight());
    // Capping at 1 stops a corner at the end of its stretch, where it meets the triangle's other
    // edge corner and leaves no area.
    auto const share = [](int degrees, int span) { return static_cast<float>(std::min(degrees, span)) / span; };

    // The start of the sector moves the second corners...
    if (lo >= 0)
        MoveCorner(m_Triangles[0][1], w / 2 * share(lo, 45), 0, w, h);
    // With lo at 90, triangle 0 has collapsed and this corner moves down by h * 45 / 90, to the
    // middle of the right side.
    if (lo >= 45)
        MoveCorner(m_Triangles[1][1], 0, h * share(lo - 45, 90), w, h);
    if (lo >= 135)
        MoveCorner(m_Triangles[2][1], -w * share(lo - 135, 90), 0, w, h);
    if (lo >= 225)
        MoveCorner(m_Triangles[3][1], 0, -h * share(lo - 225, 90), w, h);
    if (lo >= 315)
        MoveCorner(m_Triangles[4][1], w / 2 * share(lo - 315, 45), 0, w, h);
    // ...and its end the third corners.
    if (hi <= 360)
        MoveCorner(m_Triangles[4][2], -w / 2 * share(360 - hi, 45), 0, w, h);
    if (hi <= 315)
        MoveCorner(m_Triangles[3][2], 0, h * share(315 - hi, 90), w, h);
    // With hi at 180, triangles 4 and 3 have collapsed and this corner moves right by w * 45 / 90,
    // to the middle of the bottom.
    if (hi <= 225)
        MoveCorner(m_Triangles[2][2], w * share(225 - hi, 90), 0, w, h);
    if (hi <= 135)
        MoveCorner(m_Triangles[1][2], 0, -h * share(135 - hi, 90), w, h);
    if (hi <= 45)
        MoveCorner(m_Triangles[0][2], -w / 2 * share(45 - hi, 45), 0, w, h);

    // The shift must follow the cuts, since MoveCorner derives u and v from x and y in the cel's
    // own coordinates.
    float const dx = m_Centre.m_X - static_cast<float>(m_Image->GetWidth() / 2);
    float const dy = m_Centre.m_Y - static_cast<float>(m_Image->GetHeight() / 2);
    for (auto& triangle : m_Triangles) {
        for (Engine::TriangleVertex& vertex : triangle) {
            vertex.x += dx;
            vertex.y += dy;
        }
    }
}

void CRadialReveal::SetCentre(Engine::Vector2 const& centre)
{
    // The difference needs the old centre, so m_Centre is replaced only afterwards.
    float const dx = centre.m_X - m_Centre.m_X;
    float const dy = centre.m_Y - m_Centre.m_Y;
    m_Centre = centre;
    for (auto& triangle : m_Triangles) {
        for (Engine::TriangleVertex& vertex : triangle) {
            vertex.x += dx;
            vertex.y += dy;
        }
    }
}

void CRadialReveal::Draw(Engine::Graphics& g)
{
    if (m_Image)
        g.DrawTrianglesTextured(m_Image, m_Triangles, 5);
}

}
