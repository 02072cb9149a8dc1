/*
 * Composes and applies affine transforms held in nine floats. Translate, Rotate and Scale each set
 * a few entries of a fresh identity, then call Multiply with the current matrix as both right
 * operand and output.
 */
#include "engine/graphics/Matrix3x3.h"

#include <cmath>

namespace Engine {

void Matrix3x3::LoadIdentity()
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m_Values[row][column] = row == column ? 1.0f : 0.0f;
}

void Matrix3x3::Multiply(Matrix3x3 const& other, Matrix3x3& out) const
{
    // Gathered in a local because out may be this or other, as in Translate; writing straight into
    // out would overwrite entries still to be read.
    Matrix3x3 result(false);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += m_Values[row][k] * other.m_Values[k][column];
            result.m_Values[row][column] = sum;
        }
    }
    out = result;
}

Vector2 Matrix3x3::TransformPoint(Vector2 const& point) const
{
    // The point counts as (x, y, 1), and the third row is not read.
    return Vector2(m_Values[0][0] * point.m_X + m_Values[0][1] * point.m_Y + m_Values[0][2],
        m_Values[1][0] * point.m_X + m_Values[1][1] * point.m_Y + m_Values[1][2]);
}

void Matrix3x3::TransformVector(float x, float y, float z, float& outX, float& outY, float& outZ) const
{
    outX = m_Values[0][0] * x + m_Values[0][1] * y + m_Values[0][2] * z;
    outY = m_Values[1][0] * x + m_Values[1][1] * y + m_Values[1][2] * z;
    outZ = m_Values[2][0] * x + m_Values[2][1] * y + m_Values[2][2] * z;
}

void Matrix3x3::Translate(float tx, float ty)
{
    // Translate(5, 0) then Scale(2, 2) takes x = 1 to 6, then to 12.
    Matrix3x3 translation;
    translation.m_Values[0][2] = tx;
    translation.m_Values[1][2] = ty;
    translation.Multiply(*this, *this);
}

void Matrix3x3::Rotate(float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    Matrix3x3 rotation;
    rotation.m_Values[0][0] = c;
    rotation.m_Values[0][1] = s;
    rotation.m_Values[1][0] = -s;
    rotation.m_Values[1][1] = c;
    rotation.Multiply(*this, *this);
}

void Matrix3x3::Scale(float sx, float sy)
{
    Matrix3x3 scale;
    scale.m_Values[0][0] = sx;
    scale.m_Values[1][1] = sy;
    scale.Multiply(*this, *this);
}

}
