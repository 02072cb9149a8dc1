#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/TriangleRasterizer.h"

// Matrix and textured-triangle blits of the memory image, drawn by the
// software triangle rasterizer.

namespace Engine {

namespace {
    // A destination that is known to be opaque needs its alpha not kept.
    int TargetFormatOf(MemoryImage const& image)
    {
        return image.m_ForcedMode && !image.m_HasTrans && !image.m_HasAlpha ? TARGET_FORMAT_888 : TARGET_FORMAT_8888;
    }
}

void MemoryImage::BltMatrix(Image* src, float x, float y, Matrix3x3 const& matrix, Rect const& clipRect,
    Color const& color, int drawMode, Rect const& srcRect, bool linearFilter)
{
    src->m_Drawn = true;
    DrawMatrixQuad(src, x, y, matrix, clipRect, color, drawMode, srcRect, GetBits(), m_Width * 4, TargetFormatOf(*this),
        linearFilter);
    MarkBitsChanged();
}

void MemoryImage::BltTrianglesTex(Image* texture, TriangleVertex const (*triangles)[3], int triangleCount,
    Rect const& clipRect, Color const& color, int drawMode, float tx, float ty, bool linearFilter)
{
    if (texture)
        texture->m_Drawn = true;
    DrawTexturedTriangles(texture, triangles, triangleCount, clipRect, color, drawMode, GetBits(), m_Width * 4,
        TargetFormatOf(*this), tx, ty, linearFilter);
    MarkBitsChanged();
}

}
