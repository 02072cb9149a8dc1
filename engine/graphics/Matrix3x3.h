#pragma once

#include "engine/support/Vector2.h"

namespace Engine {

// A 3x3 float matrix, row-major. A point (x, y) maps to
// (m00 x + m01 y + m02, m10 x + m11 y + m12); the third row stays (0, 0, 1)
// in every matrix the engine builds.
class Matrix3x3 {
public:
    // The identity.
    Matrix3x3() { LoadIdentity(); }
    // The identity when loadIdentity is set; otherwise the values are left unset.
    explicit Matrix3x3(bool loadIdentity)
    {
        if (loadIdentity)
            LoadIdentity();
    }

    void LoadIdentity();

    // out = this x other, in floats.
    void Multiply(Matrix3x3 const& other, Matrix3x3& out) const;

    Vector2 TransformPoint(Vector2 const& point) const;
    void TransformVector(float x, float y, float z, float& outX, float& outY, float& outZ) const;

    // Each of these multiplies from the left, so a sequence of calls applies to
    // points in the order of the calls.
    void Translate(float tx, float ty);
    // Turns a positive angle (radians) counter-clockwise as seen with y growing
    // downward: (1, 0) goes to (cos a, -sin a).
    void Rotate(float angle);
    void Scale(float sx, float sy);

    float m_Values[3][3];
};

}
