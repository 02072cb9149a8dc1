#pragma once

#include "engine/graphics/TriangleVertex.h"
#include "engine/support/Vector2.h"

namespace Engine {
class Graphics;
class Image;
}

namespace kelvo {

// An image shown as a clock-like sector between two angles: five textured
// triangles from the image's centre, each covering one stretch of the image's
// edge. Angles are degrees, clockwise from 12 o'clock; the cut point moves along
// the edge linearly with the angle (half an edge per 45 degrees at the top, a
// whole edge per 90 degrees on the other sides).
class CRadialReveal {
public:
    // The image is not owned; the sector starts as the whole image.
    CRadialReveal(Engine::Image* image, Engine::Vector2 const& centre);

    // The sector between the two angles, given in either order. Triangles outside
    // it collapse to nothing.
    void SetAngles(int from, int to);
    // The triangles of the whole image in the cel's own coordinates, before
    // SetAngles cuts them and moves them to the centre.
    void SetFull();
    // Moves the sector's centre; the sector keeps its angles.
    void SetCentre(Engine::Vector2 const& centre);
    void Draw(Engine::Graphics& g);

private:
    Engine::Image* m_Image = nullptr;
    // Where the image's centre is drawn.
    Engine::Vector2 m_Centre;
    // Corner 0 of each triangle is the centre; corners 1 and 2 lie on the edge.
    Engine::TriangleVertex m_Triangles[5][3] = {};
};

}
