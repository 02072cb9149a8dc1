#pragma once

#include "engine/graphics/Matrix3x3.h"

namespace Engine {

// A 2D transform built from Translate, Rotate and Scale calls. It stays in a
// cheap form (T2 x R x T1, T2 x S or T2 x T1) that the drawing context turns
// into plain, mirrored, stretched or rotated blits, until a call order needs the
// full matrix; from then on ("complex") every call goes to the matrix.
class AffineTransform {
public:
    AffineTransform()
        : m_Matrix(false)
    {
        Reset();
    }

    void Reset();
    void Translate(float tx, float ty);
    void Rotate(float angle);
    void Scale(float sx, float sy);
    void MakeComplex();

    // The full matrix, rebuilt from the simple form when that changed.
    Matrix3x3 const& GetMatrix();

    Matrix3x3 m_Matrix;
    bool m_NeedsRebuild = true;
    bool m_IsComplex = false;
    bool m_HasRotation = false;
    bool m_HasScale = false;
    float m_Trans1X = 0.0f;
    float m_Trans1Y = 0.0f;
    float m_Trans2X = 0.0f;
    float m_Trans2Y = 0.0f;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_Angle = 0.0f;

private:
    void Rebuild();
};

}
