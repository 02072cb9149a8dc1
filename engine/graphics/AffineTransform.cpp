/*
 * Records calls in a few plain fields while their order allows it, and builds the matrix from them
 * only when GetMatrix asks. Once complex, the matrix itself holds the state and the fields are no
 * longer read, until Reset starts over.
 */
#include "engine/graphics/AffineTransform.h"

namespace Engine {

void AffineTransform::Reset()
{
    m_NeedsRebuild = true;
    m_IsComplex = false;
    m_HasRotation = false;
    m_HasScale = false;
    m_Trans1X = m_Trans1Y = 0.0f;
    m_Trans2X = m_Trans2Y = 0.0f;
    m_ScaleX = m_ScaleY = 1.0f;
    m_Angle = 0.0f;
}

void AffineTransform::Translate(float tx, float ty)
{
    if (m_IsComplex) {
        m_Matrix.Translate(tx, ty);
        return;
    }
    m_NeedsRebuild = true;
    // A move made before any rotation or scale belongs to the first translation, a later one to
    // the second, which Rebuild applies last.
    if (!m_HasRotation && !m_HasScale) {
        m_Trans1X += tx;
        m_Trans1Y += ty;
    } else {
        m_Trans2X += tx;
        m_Trans2Y += ty;
    }
}

void AffineTransform::Rotate(float angle)
{
    if (!m_IsComplex && m_HasScale)
        MakeComplex();
    if (m_IsComplex) {
        m_Matrix.Rotate(angle);
        return;
    }
    m_Angle += angle;
    m_HasRotation = true;
    m_NeedsRebuild = true;
}

void AffineTransform::Scale(float sx, float sy)
{
    if (!m_IsComplex) {
        // Negative factors stay simple only as an exact horizontal mirror: after Reset, Scale(-1,
        // 1) qualifies, while Scale(-2, 1) needs the matrix.
        bool simple = !m_HasRotation && m_Trans1X == 0.0f && m_Trans1Y == 0.0f && sy >= 0.0f
            && (sx >= 0.0f || m_ScaleX * sx == -1.0f);
        if (simple) {
            m_ScaleX *= sx;
            m_ScaleY *= sy;
            m_HasScale = true;
            m_NeedsRebuild = true;
            return;
        }
        MakeComplex();
    }
    m_Matrix.Scale(sx, sy);
}

void AffineTransform::MakeComplex()
{
    if (m_IsComplex)
        return;
    m_IsComplex = true;
    // Writes the recorded fields into the matrix before the caller's next operation is applied to
    // it. GetMatrix must not rebuild after this, or it would overwrite those operations.
    Rebuild();
}

Matrix3x3 const& AffineTransform::GetMatrix()
{
    if (m_NeedsRebuild && !m_IsComplex)
        Rebuild();
    return m_Matrix;
}

void AffineTransform::Rebuild()
{
    m_NeedsRebuild = false;
    m_Matrix.LoadIdentity();
    m_Matrix.m_Values[0][2] = m_Trans1X;
    m_Matrix.m_Values[1][2] = m_Trans1Y;
    // Scale and rotation are never both recorded in the simple form, so one branch is enough.
    if (m_HasScale) {
        m_Matrix.m_Values[0][0] = m_ScaleX;
        m_Matrix.m_Values[1][1] = m_ScaleY;
    } else if (m_HasRotation) {
        m_Matrix.Rotate(m_Angle);
    }
    if (m_Trans2X != 0.0f || m_Trans2Y != 0.0f)
        m_Matrix.Translate(m_Trans2X, m_Trans2Y);
}

}
