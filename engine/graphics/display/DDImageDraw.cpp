#include "engine/graphics/display/DDImage.h"

#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/TriangleRasterizer.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/display/SurfaceDraw.h"
#include "engine/graphics/display/SurfaceFill.h"
#include "engine/support/Assert.h"

#include <algorithm>

// Which path each drawing operation of a display image takes. An opaque image
// off the 3D mode draws on its surface in software, in the display's format;
// an image with transparency or alpha draws on its memory pixels.
//
// FIXME: on the display's 3D target every operation is to be handed to the
// Direct3D renderer, which does not exist yet; there they draw nothing (apart
// from the surface-to-surface blits that need no renderer).

namespace Engine {

using namespace SurfaceFormat;

namespace {
    plat::SurfaceRect Edges(int x, int y, int width, int height)
    {
        return plat::SurfaceRect{ x, y, x + width, y + height };
    }

    // The rasterizer's code for the locked surface's layout.
    int TargetFormatCode(plat::LockedSurface const& locked)
    {
        if (locked.m_Format.m_BitsPerPixel == 32)
            return TARGET_FORMAT_888;
        if (locked.m_Format.m_GreenMask == 0x07E0)
            return TARGET_FORMAT_565;
        return TARGET_FORMAT_555;
    }
}

void DDImage::FillRect(Rect const& rect, Color const& color, int drawMode)
{
    ENGINE_ASSERT(HoldsRect(rect));
    if (Check3D())
        return;
    ScanAlphaAfterChange();
    if (!IsOpaqueTarget() || DisplayIs3D()) {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    DrawOnSurface(*this, [&]() {
        if (drawMode == DRAWMODE_NORMAL)
            NormalFillRect(rect, color);
        else if (drawMode == DRAWMODE_ADDITIVE)
            AdditiveFillRect(rect, color);
    });
}

bool DDImage::FillStraightLine(double startX, double startY, double endX, double endY, Color const& color, int drawMode)
{
    if (startY == endY) {
        int left = static_cast<int>(std::min(startX, endX));
        int right = static_cast<int>(std::max(startX, endX));
        FillRect(Rect(left, static_cast<int>(startY), right - left + 1, static_cast<int>(endY - startY + 1.0)), color,
            drawMode);
        return true;
    }
    if (startX == endX) {
        int top = static_cast<int>(std::min(startY, endY));
        int bottom = static_cast<int>(std::max(startY, endY));
        FillRect(Rect(static_cast<int>(startX), top, 1, bottom - top + 1), color, drawMode);
        return true;
    }
    return false;
}

void DDImage::DrawLine(double startX, double startY, double endX, double endY, Color const& color, int drawMode)
{
    DispatchLine(startX, startY, endX, endY, color, drawMode, false);
}

void DDImage::DrawLineAntialiased(
    double startX, double startY, double endX, double endY, Color const& color, int drawMode)
{
    DispatchLine(startX, startY, endX, endY, color, drawMode, true);
}

void DDImage::DispatchLine(
    double startX, double startY, double endX, double endY, Color const& color, int drawMode, bool antialiased)
{
    if (Check3D())
        return;
    if (!IsOpaqueTarget() || DisplayIs3D()) {
        if (antialiased)
            MemoryImage::DrawLineAntialiased(startX, startY, endX, endY, color, drawMode);
        else
            MemoryImage::DrawLine(startX, startY, endX, endY, color, drawMode);
        return;
    }
    if (FillStraightLine(startX, startY, endX, endY, color, drawMode))
        return;
    ScanAlphaAfterChange();
    DrawOnSurface(*this, [&]() {
        if (drawMode == DRAWMODE_NORMAL && antialiased)
            NormalDrawLineAntialiased(startX, startY, endX, endY, color);
        else if (drawMode == DRAWMODE_NORMAL)
            NormalDrawLine(startX, startY, endX, endY, color);
        else if (drawMode == DRAWMODE_ADDITIVE && antialiased)
            AdditiveDrawLineAntialiased(startX, startY, endX, endY, color);
        else if (drawMode == DRAWMODE_ADDITIVE)
            AdditiveDrawLine(startX, startY, endX, endY, color);
    });
}

void DDImage::FillSpansWithCoverage(Span const* spans, int spanCount, Color const& color, int drawMode,
    uint8_t const* coverage, int coverX, int coverY, int coverWidth, int coverHeight)
{
    if (Check3D() || spanCount <= 0)
        return;
    DrawOnSurface(*this, [&]() {
        DrawLocked(*this, [&](auto format) {
            using F = decltype(format);
            View<F> view(m_LockedDesc);
            CoveragePixel<F> pixel(color);
            for (int k = 0; k < spanCount; ++k) {
                Span const& span = spans[k];
                typename F::Pixel* row = view.Row(span.m_Y) + span.m_X;
                uint8_t const* cover
                    = coverage + static_cast<ptrdiff_t>(span.m_Y - coverY) * coverWidth + (span.m_X - coverX);
                for (int i = 0; i < span.m_Width; ++i)
                    row[i] = Narrow<F>(pixel.Apply(row[i], cover[i]));
            }
        });
    });
}

void DDImage::Blt(Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode)
{
    ENGINE_ASSERT(HoldsRect(Rect(x, y, srcRect.m_Width, srcRect.m_Height)));
    src->m_Drawn = true;
    ScanAlphaAfterChange();
    if (Check3D()) {
        auto* source = dynamic_cast<DDImage*>(src);
        if (source && source->m_Surface && drawMode == DRAWMODE_NORMAL && color == Color::White && !source->m_HasAlpha)
            SurfaceBlt(*source, Edges(x, y, srcRect.m_Width, srcRect.m_Height),
                Edges(srcRect.m_X, srcRect.m_Y, srcRect.m_Width, srcRect.m_Height));
        return;
    }
    bool cursorArea = m_DDInterface
        && (this == m_DDInterface->m_OldCursorAreaImage.get() || this == m_DDInterface->m_NewCursorAreaImage.get());
    if (!IsOpaqueTarget() || (DisplayIs3D() && !cursorArea)) {
        MemoryImage::Blt(src, x, y, srcRect, color, drawMode);
        return;
    }
    SoftwareBlt(src, x, y, srcRect, color, drawMode, false);
}

void DDImage::BltMirror(Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode)
{
    ENGINE_ASSERT(HoldsRect(Rect(x, y, srcRect.m_Width, srcRect.m_Height)));
    ScanAlphaAfterChange();
    if (Check3D())
        return;
    SoftwareBlt(src, x, y, srcRect, color, drawMode, true);
}

void DDImage::SoftwareBlt(Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode, bool mirror)
{
    DrawOnSurface(*this, [&]() {
        if (drawMode == DRAWMODE_NORMAL)
            mirror ? NormalBltMirror(src, x, y, srcRect, color) : NormalBlt(src, x, y, srcRect, color);
        else if (drawMode == DRAWMODE_ADDITIVE)
            mirror ? AdditiveBltMirror(src, x, y, srcRect, color) : AdditiveBlt(src, x, y, srcRect, color);
    });
}

void DDImage::BltF(
    Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color, int drawMode)
{
    if (Check3D()) {
        src->m_Drawn = true;
        return;
    }
    BltRotated(src, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

void DDImage::BltRotated(Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color,
    int drawMode, double angle, float centerX, float centerY)
{
    src->m_Drawn = true;
    if (Check3D() || m_LockDisabled)
        return;
    ScanAlphaAfterChange();
    if (!IsOpaqueTarget() || DisplayIs3D()) {
        MemoryImage::BltRotated(src, x, y, srcRect, clipRect, color, drawMode, angle, centerX, centerY);
        return;
    }
    if (auto* source = dynamic_cast<MemoryImage*>(src))
        SoftwareBltRotated(*source, x, y, srcRect, clipRect, color, drawMode, angle, centerX, centerY);
}

void DDImage::StretchBlt(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, bool fastStretch)
{
    src->m_Drawn = true;
    if (Check3D())
        return;
    ScanAlphaAfterChange();
    TRect<double> from;
    Rect dest;
    if (!GetStretchRects(srcRect, clipRect, destRect, from, dest))
        return;
    if (!fastStretch) {
        if (!IsOpaqueTarget() || DisplayIs3D()) {
            MemoryImage::StretchBlt(src, destRect, srcRect, clipRect, color, drawMode, fastStretch);
            return;
        }
        // The filter ignores the colour: stretch into a scratch image, then
        // blit that with the colour so it acts once.
        MemoryImage stretched(m_Application);
        stretched.Create(dest.m_Width, dest.m_Height);
        stretched.SmoothStretchBlt(src, Rect(0, 0, dest.m_Width, dest.m_Height), from, color, drawMode);
        if (color == Color::White && drawMode == DRAWMODE_NORMAL)
            BlendStretchedWhite(stretched, dest.m_X, dest.m_Y);
        else
            Blt(&stretched, dest.m_X, dest.m_Y, Rect(0, 0, dest.m_Width, dest.m_Height), color, drawMode);
        return;
    }
    auto* displaySource = dynamic_cast<DDImage*>(src);
    if (displaySource && color == Color::White && drawMode == DRAWMODE_NORMAL && displaySource->GetSurface()
        && !displaySource->m_HasAlpha) {
        int left = static_cast<int>(from.m_X);
        int top = static_cast<int>(from.m_Y);
        plat::SurfaceRect sourceEdges{ left, top, static_cast<int>(from.m_X + from.m_Width),
            static_cast<int>(from.m_Y + from.m_Height) };
        // The copies are freed only once the surface really holds the result.
        if (GetSurface()
            && SurfaceBlt(*displaySource, Edges(dest.m_X, dest.m_Y, dest.m_Width, dest.m_Height), sourceEdges))
            FreeMemoryCopies();
        return;
    }
    if (auto* source = dynamic_cast<MemoryImage*>(src))
        SoftwareStretchBlt(*source, destRect, srcRect, clipRect, color, drawMode, false);
}

void DDImage::StretchBltMirror(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, bool fastStretch)
{
    src->m_Drawn = true;
    if (Check3D())
        return;
    if (auto* source = dynamic_cast<MemoryImage*>(src))
        SoftwareStretchBlt(*source, destRect, srcRect, clipRect, color, drawMode, true);
}

void DDImage::BltMatrix(Image* src, float x, float y, Matrix3x3 const& matrix, Rect const& clipRect, Color const& color,
    int drawMode, Rect const& srcRect, bool linearFilter)
{
    src->m_Drawn = true;
    if (Check3D())
        return;
    DrawOnSurface(*this, [&]() {
        DrawMatrixQuad(src, x, y, matrix, clipRect, color, drawMode, srcRect, m_LockedDesc.m_Pixels,
            m_LockedDesc.m_Pitch, TargetFormatCode(m_LockedDesc), linearFilter);
    });
}

void DDImage::BltTrianglesTex(Image* texture, TriangleVertex const (*triangles)[3], int triangleCount,
    Rect const& clipRect, Color const& color, int drawMode, float tx, float ty, bool linearFilter)
{
    texture->m_Drawn = true;
    if (Check3D())
        return;
    DrawOnSurface(*this, [&]() {
        DrawTexturedTriangles(texture, triangles, triangleCount, clipRect, color, drawMode, m_LockedDesc.m_Pixels,
            m_LockedDesc.m_Pitch, TargetFormatCode(m_LockedDesc), tx, ty, linearFilter);
    });
}

}
