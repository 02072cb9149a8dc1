#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/TexelView.h"
#include "engine/graphics/rows/RotatedRun.h"
#include "engine/graphics/rows/RotatedSpans.h"

// The rotated blit of the memory image: bilinear sampling in 16.16 fixed
// point, with the run of destination pixels whose four texels lie inside the
// source rectangle found once per row. With angle 0 it serves every
// float-position blit.

namespace Engine {

void MemoryImage::BltF(
    Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color, int drawMode)
{
    BltRotated(src, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::BltRotated(Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, double angle, float centerX, float centerY)
{
    src->m_Drawn = true;
    TRect<double> bounds;
    if (!GetRotatedBounds(x, y, srcRect, clipRect, angle, bounds, centerX, centerY))
        return;
    auto* source = src->AsMemoryImage();
    if (!source || (drawMode != DRAWMODE_NORMAL && drawMode != DRAWMODE_ADDITIVE))
        return;

    std::vector<uint32_t> scratch;
    TexelView texels = TexelView::Make(*source, srcRect, false, scratch);
    RotatedStyle style(color, drawMode == DRAWMODE_ADDITIVE);

    ARGB* bits = GetBits();
    WalkRotatedRows(bounds, x, y, srcRect, angle, centerX, centerY,
        [&](int runX, int rowY, int count, int32_t u, int32_t v, int32_t du, int32_t dv) {
            DrawRotatedRun(bits + static_cast<size_t>(rowY) * m_Width + runX, count, texels, u, v, du, dv, style);
        });
    MarkBitsChanged();
}

}
