/*
 * Draws fills, lines, blits, stretches and textured triangles onto a display image, choosing a
 * route at the moment of each call. Fills, lines, blits and stretches first offer themselves to
 * KeptForFrame and stop if it takes them; polygons, coverage spans, matrix quads and triangles
 * call DrawnNow instead. Next Check3D decides whether Renderer does the work. Otherwise the call
 * goes to the MemoryImage version or into a DrawOnSurface callback, where m_LockedDesc describes
 * the pixels to write. The order matters: Renderer is used only after Check3D has succeeded, and a
 * call that was kept must not also be drawn.
 */
#include "engine/graphics/display/DDImage.h"

#include "engine/graphics/AffineTransform.h"
#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/TriangleRasterizer.h"
#include "engine/graphics/d3d/D3DInterface.h"
#include "engine/graphics/d3d/StretchSampling.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/display/SurfaceDraw.h"
#include "engine/graphics/display/SurfaceFill.h"
#include "engine/graphics/rows/ImageCacheRows.h"
#include "engine/support/Assert.h"

#include <algorithm>
#include <vector>

// Which path each drawing operation of a display image takes. On the
// display's 3D target every operation goes to the renderer; an opaque image
// off the 3D mode draws on its surface in software, in the display's format;
// an image with transparency or alpha draws on its memory pixels.

namespace Engine {

using namespace SurfaceFormat;

namespace {
    // The smooth stretches of small sprites drawn lately, as the pixels the
    // blend takes, kept per thread: a sprite drawn at the same few sizes
    // frame after frame (falling snow) is filtered once per size instead of
    // once per draw. A stretch is known by its source (the image's serial and
    // its count of changes, so that a changed or another image is never
    // taken for it), the span of the source it reads, its size and the
    // format its words are in.
    class KeptStretches {
    public:
        // Larger stretches are filtered per draw: they are rarely drawn at one
        // size twice, and keeping them would take more memory than they save.
        static constexpr int kLargestKept = 64 * 64;

        // The words of the stretch of source's span from at width x height
        // in the format, made by stretch on zeroed pixels when not kept.
        template <typename Stretch>
        uint32_t const* Find(MemoryImage const& source, TRect<double> const& from, int width, int height,
            PixelFormat const& format, Stretch const& stretch)
        {
            // The colour is deliberately no part of the key: the kept pixels are untinted and
            // BlendStretched applies the colour afterwards, so one sprite drawn in several tints
            // shares one entry. Anything else that changes the words made by stretch has to be
            // added here, or stale pixels would be returned.
            Key key{ source.m_Serial, source.m_BitsChangedCount, width, height, from, format };
            ++m_Uses;
            // The search for the key also finds the least recently used entry, so a miss needs no
            // second pass. It stays null only while there are no entries, and then the line below
            // adds one instead of following the pointer.
            Entry* oldest = nullptr;
            for (Entry& entry : m_Entries) {
                if (entry.m_Key == key) {
                    entry.m_LastUse = m_Uses;
                    return entry.m_Pixels.data();
                }
                if (!oldest || entry.m_LastUse < oldest->m_LastUse)
                    oldest = &entry;
            }
            // Up to kKept entries the list grows; after that the least recently used one is
            // overwritten in place. A returned pointer should therefore be used up before the next
            // Find, which may refill the same entry.
            Entry& entry = m_Entries.size() < kKept ? m_Entries.emplace_back() : *oldest;
            entry.m_Key = key;
            entry.m_LastUse = m_Uses;
            // A reused entry still holds another sprite's words, so all of them are reset to zero
            // before stretch runs. Widening to size_t first makes the product be computed in that
            // type rather than in int.
            entry.m_Pixels.assign(static_cast<size_t>(width) * height, 0);
            stretch(entry.m_Pixels.data());
            return entry.m_Pixels.data();
        }

    private:
        // With at most 64 entries of at most 4096 four-byte words, the pixels kept by one thread
        // come to about 1 MiB. Find does not check the size itself; StretchBlt does so before
        // calling.
        static constexpr size_t kKept = 64;

        struct Key {
            uint64_t m_Serial = 0;
            int32_t m_Changes = 0;
            int m_Width = 0, m_Height = 0;
            TRect<double> m_From;
            PixelFormat m_Format;

            bool operator==(Key const& other) const
            {
                // The span is compared as exact doubles, so two draws whose clipping leaves spans
                // differing by a fraction of a texel count as different stretches.
                return m_Serial == other.m_Serial && m_Changes == other.m_Changes && m_Width == other.m_Width
                    && m_Height == other.m_Height && m_From == other.m_From && m_Format == other.m_Format;
            }
        };
        struct Entry {
            Key m_Key;
            uint64_t m_LastUse = 0;
            std::vector<uint32_t> m_Pixels;
        };

        std::vector<Entry> m_Entries;
        // A counter that rises by one per Find and serves as the clock for m_LastUse: the smallest
        // stamp belongs to the entry unused for longest.
        uint64_t m_Uses = 0;
    };

    plat::SurfaceRect Edges(int x, int y, int width, int height)
    {
        // Turns a position and size into edges, the right and bottom ones lying one past the last
        // pixel: x 10 with width 5 covers pixels 10 to 14 and gives a right edge of 15.
        return plat::SurfaceRect{ x, y, x + width, y + height };
    }

    // The rasterizer's code for the locked surface's layout.
    int TargetFormatCode(plat::LockedSurface const& locked)
    {
        // Depth is tested first, so the green mask only has to tell the 16-bit layouts apart:
        // 0x07E0 is six bits of green, hence 565. Whatever is left is taken as 555, so a surface
        // in a further layout would need its own case here.
        if (locked.m_Format.m_BitsPerPixel == 32)
            return TARGET_FORMAT_888;
        if (locked.m_Format.m_GreenMask == 0x07E0)
            return TARGET_FORMAT_565;
        return TARGET_FORMAT_555;
    }
}

D3DInterface& DDImage::Renderer() const
{
    // Follows both pointers without a test, so call it only once Check3D has returned true, as the
    // callers here do.
    return *m_DDInterface->m_D3DInterface;
}

void DDImage::BltTransformed3D(Image* src, Rect const* clipRect, Color const& color, int drawMode, Rect const& srcRect,
    AffineTransform& transform, bool linearFilter)
{
    // The whole placement is in the transform, hence the zero offsets passed along with it. A
    // source that is not a MemoryImage draws nothing.
    if (auto* source = dynamic_cast<MemoryImage*>(src))
        Renderer().BltTransformed(
            source, clipRect, color, drawMode, srcRect, transform.GetMatrix(), linearFilter, 0.0f, 0.0f, false);
}

bool DDImage::FillPolygon3D(
    int const* xyPairs, int vertexCount, Rect const* clipRect, Color const& color, int drawMode, int tx, int ty, bool)
{
    DrawnNow();
    // False tells the caller that nothing was drawn and the polygon still has to be filled some
    // other way; there is no software fill here.
    if (!Check3D())
        return false;
    Renderer().FillPoly(xyPairs, vertexCount, clipRect, color, drawMode, tx, ty);
    return true;
}

void DDImage::FillRect(Rect const& rect, Color const& color, int drawMode)
{
    ENGINE_ASSERT(HoldsRect(rect));
    if (KeptForFrame([&] { return ScreenDraw::Fill(rect, color, drawMode); }))
        return;
    if (Check3D()) {
        Renderer().FillRect(rect, color, drawMode);
        return;
    }
    ScanAlphaAfterChange();
    // The qualified call is needed: a plain FillRect would find this method again and recurse.
    if (!IsOpaqueTarget() || DisplayIs3D()) {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    // Only the normal and additive modes have a software fill; with another mode the callback
    // leaves the pixels alone.
    DrawOnSurface(*this, [&]() {
        if (drawMode == DRAWMODE_NORMAL)
            NormalFillRect(rect, color);
        else if (drawMode == DRAWMODE_ADDITIVE)
            AdditiveFillRect(rect, color);
    });
}

bool DDImage::FillStraightLine(double startX, double startY, double endX, double endY, Color const& color, int drawMode)
{
    // Draws a horizontal or vertical line as a rectangle one pixel thick that includes both end
    // pixels, and returns false, with nothing drawn, for a slanted one. From (2, 5) to (10, 5)
    // left is 2, right is 10 and the width is 9. A single point also matches here and becomes a 1
    // x 1 rectangle. The test is on the exact doubles: 5.0 and 5.2 fall in the same pixel row, yet
    // do not count as horizontal.
    if (startY == endY) {
        int left = static_cast<int>(std::min(startX, endX));
        int right = static_cast<int>(std::max(startX, endX));
        FillRect(Rect(left, static_cast<int>(startY), right - left + 1, static_cast<int>(endY - startY + 1.0)), color,
            drawMode);
        return true;
    }
    if (startX == endX) {
        // Sorting the ends lets the line run either way: from (4, 10) to (4, 3) gives top 3,
        // bottom 10 and a height of 8.
        int top = static_cast<int>(std::min(startY, endY));
        int bottom = static_cast<int>(std::max(startY, endY));
        FillRect(Rect(static_cast<int>(startX), top, 1, bottom - top + 1), color, drawMode);
        return true;
    }
    return false;
}

void DDImage::DrawLine(double startX, double startY, double endX, double endY, Color const& color, int drawMode)
{
    if (KeptForFrame(
            [&] { return ScreenDraw::Line(ScreenDraw::Kind::Line, startX, startY, endX, endY, color, drawMode); }))
        return;
    DispatchLine(startX, startY, endX, endY, color, drawMode, false);
}

void DDImage::DrawLineAntialiased(
    double startX, double startY, double endX, double endY, Color const& color, int drawMode)
{
    if (KeptForFrame([&] {
            return ScreenDraw::Line(ScreenDraw::Kind::LineAntialiased, startX, startY, endX, endY, color, drawMode);
        }))
        return;
    DispatchLine(startX, startY, endX, endY, color, drawMode, true);
}

void DDImage::DispatchLine(
    double startX, double startY, double endX, double endY, Color const& color, int drawMode, bool antialiased)
{
    // The renderer has one kind of line, so the antialiased flag makes no difference on this
    // route.
    if (Check3D()) {
        Renderer().DrawLine(startX, startY, endX, endY, color, drawMode);
        return;
    }
    if (!IsOpaqueTarget() || DisplayIs3D()) {
        if (antialiased)
            MemoryImage::DrawLineAntialiased(startX, startY, endX, endY, color, drawMode);
        else
            MemoryImage::DrawLine(startX, startY, endX, endY, color, drawMode);
        return;
    }
    // Has to come before DrawOnSurface, since FillRect does its own surface handling. It applies
    // to antialiased lines too: a horizontal or vertical one becomes whole pixels with no softened
    // edge.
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
    // Besides saving work, this guards the 3D route, which reads spans[0] without a check.
    if (spanCount <= 0)
        return;
    DrawnNow();
    if (Check3D()) {
        FillSpansWithCoverage3D(spans, spanCount, color, drawMode, coverage, coverX, coverY, coverWidth, coverHeight);
        return;
    }
    DrawOnSurface(*this, [&]() {
        // The generic callback is compiled once per pixel format, so the choice of format is made
        // once per call and not inside the pixel loop.
        DrawLocked(*this, [&](auto format) {
            using F = decltype(format);
            View<F> view(m_LockedDesc);
            CoveragePixel<F> pixel(color);
            // Nothing is clipped in this loop: the spans must already lie inside both the surface
            // and the coverage box. The box has its own origin and row length. With coverX 100,
            // coverY 50 and coverWidth 20, a span starting at (103, 52) reads from byte 2 * 20 + 3
            // = 43.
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
    if (KeptForFrame([&] { return ScreenDraw::Blt(ScreenDraw::Kind::Blt, src, x, y, srcRect, color, drawMode); }))
        return;
    src->m_Drawn = true;
    ScanAlphaAfterChange();
    if (Check3D()) {
        // The render target takes no surface blits: opaque sources go through
        // the renderer like every other.
        if (auto* source = src->AsMemoryImage())
            Renderer().Blt(source, static_cast<float>(x), static_cast<float>(y), srcRect, color, drawMode, false);
        return;
    }
    // The two cursor area images are the exception to the rule for a 3D display: they are still
    // blitted in software on their surface, provided they are opaque. They are recognised by
    // address, and an image without an interface is neither of them.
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
    if (KeptForFrame([&] { return ScreenDraw::Blt(ScreenDraw::Kind::BltMirror, src, x, y, srcRect, color, drawMode); }))
        return;
    ScanAlphaAfterChange();
    if (Check3D()) {
        // The steps apply in the order written: shift left by the width, flip, then move into
        // place. With width 10 and x 100, source edge 0 goes to -10, 10 and 110, while edge 10
        // goes to 0, 0 and 100, so the mirrored image fills exactly 100 to 110. Without the first
        // shift it would land to the left of x.
        AffineTransform transform;
        transform.Translate(static_cast<float>(-srcRect.m_Width), 0.0f);
        transform.Scale(-1.0f, 1.0f);
        transform.Translate(static_cast<float>(x), static_cast<float>(y));
        BltTransformed3D(src, nullptr, color, drawMode, srcRect, transform, false);
        return;
    }
    SoftwareBlt(src, x, y, srcRect, color, drawMode, true);
}

void DDImage::SoftwareBlt(Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode, bool mirror)
{
    // Shared end of Blt and BltMirror for drawing on the surface; modes other than normal and
    // additive draw nothing.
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
    if (KeptForFrame([&] { return ScreenDraw::BltF(src, x, y, srcRect, clipRect, color, drawMode); }))
        return;
    // Only the 3D route has its own code for an unrotated blit at a fractional position. In
    // software it is a rotation by angle 0, and BltRotated then sets m_Drawn and picks the target.
    if (Check3D()) {
        src->m_Drawn = true;
        BltF3D(src, x, y, srcRect, clipRect, color, drawMode);
        return;
    }
    BltRotated(src, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

void DDImage::BltRotated(Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color,
    int drawMode, double angle, float centerX, float centerY)
{
    if (KeptForFrame([&] {
            return ScreenDraw::Rotated(src, x, y, srcRect, clipRect, color, drawMode, angle, centerX, centerY);
        }))
        return;
    src->m_Drawn = true;
    if (Check3D()) {
        // The software blit turns the texel grid about (centre x, centre y)
        // counted in texel centres; GL counts from texel edges, so the quad
        // turns about the point half a texel further in.
        AffineTransform transform;
        // For a sprite 32 texels wide with centerX 15.5, the pivot lies at edge 16: the sprite
        // moves by -16, turns, and moves back by x + 16. At angle 0 the two moves leave just x and
        // y, so both must carry the same half texel.
        transform.Translate(-centerX - 0.5f, -centerY - 0.5f);
        transform.Rotate(static_cast<float>(angle));
        transform.Translate(x + centerX + 0.5f, y + centerY + 0.5f);
        BltTransformed3D(src, &clipRect, color, drawMode, srcRect, transform, true);
        return;
    }
    // Checked after the 3D branch because only software drawing is held back by it; the renderer
    // still draws while it is set.
    if (m_LockDisabled)
        return;
    ScanAlphaAfterChange();
    if (!IsOpaqueTarget() || DisplayIs3D()) {
        MemoryImage::BltRotated(src, x, y, srcRect, clipRect, color, drawMode, angle, centerX, centerY);
        return;
    }
    if (auto* source = src->AsMemoryImage())
        SoftwareBltRotated(*source, x, y, srcRect, clipRect, color, drawMode, angle, centerX, centerY);
}

void DDImage::StretchBlt(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, bool fastStretch)
{
    if (KeptForFrame([&] {
            return ScreenDraw::Stretch(
                ScreenDraw::Kind::Stretch, src, destRect, srcRect, clipRect, color, drawMode, fastStretch);
        }))
        return;
    src->m_Drawn = true;
    if (Check3D()) {
        StretchBlt3D(src, destRect, srcRect, clipRect, color, drawMode, fastStretch, false);
        return;
    }
    ScanAlphaAfterChange();
    TRect<double> from;
    Rect dest;
    // False means there is nothing to draw. Below, from and dest serve the work done here, while
    // MemoryImage::StretchBlt and SoftwareStretchBlt are given the original rectangles together
    // with clipRect.
    if (!GetStretchRects(srcRect, clipRect, destRect, from, dest))
        return;
    if (!fastStretch) {
        if (!IsOpaqueTarget() || DisplayIs3D()) {
            MemoryImage::StretchBlt(src, destRect, srcRect, clipRect, color, drawMode, fastStretch);
            return;
        }
        // The filter ignores the colour: stretch onto transparent scratch
        // pixels, then blend or blit them with the colour so it acts once.
        // The blend takes the pixels themselves, premultiplied, so that a
        // sprite's stretch makes no image of its own; a small sprite's are
        // kept for its next draw at that size.
        Rect stretchedRect(0, 0, dest.m_Width, dest.m_Height);
        // BlendStretched takes no draw mode, so other modes go through a scratch image and Blt,
        // which does take one.
        if (drawMode != DRAWMODE_NORMAL) {
            MemoryImage stretched(m_Application);
            stretched.Create(dest.m_Width, dest.m_Height);
            stretched.SmoothStretchBlt(src, stretchedRect, from, color, drawMode);
            Blt(&stretched, dest.m_X, dest.m_Y, stretchedRect, color, drawMode);
            return;
        }
        PixelFormat format = NativeFormat(m_DDInterface);
        size_t count = static_cast<size_t>(dest.m_Width) * dest.m_Height;
        // Expects count zeroed words laid out in rows of dest.m_Width without padding.
        // Premultiplying happens in place and must happen once only, which is why it sits in here:
        // a kept stretch comes back already premultiplied and skips this whole step.
        auto stretch = [&](uint32_t* pixels) {
            MemoryImage::SmoothStretchOnto(pixels, dest.m_Width, src, stretchedRect, from);
            ImageCacheRows::Premultiply(pixels, pixels, count, format);
        };
        MemoryImage* source = src->AsMemoryImage();
        // The limit counts pixels, not sides, so 128 x 32 is kept just like 64 x 64. A source
        // without a MemoryImage has no serial to be known by and takes the scratch buffer below.
        if (source && count <= KeptStretches::kLargestKept) {
            // One store serves all the display images drawn to on this thread. That works because
            // the stretched words do not depend on the target beyond its format, which is in the
            // key.
            thread_local KeptStretches kept;
            BlendStretched(kept.Find(*source, from, dest.m_Width, dest.m_Height, format, stretch), dest.m_Width,
                dest.m_Height, dest.m_X, dest.m_Y, color);
            return;
        }
        // Being kept per thread, the buffer can reuse its memory from one large stretch to the
        // next; assign still clears the words left by the previous one.
        thread_local std::vector<uint32_t> stretched;
        stretched.assign(count, 0);
        stretch(stretched.data());
        BlendStretched(stretched.data(), dest.m_Width, dest.m_Height, dest.m_X, dest.m_Y, color);
        return;
    }
    // A plain copy between surfaces can neither tint, add nor blend, so it is used only for an
    // opaque display image in white and normal mode. Other nearest stretches go to
    // SoftwareStretchBlt.
    auto* displaySource = src->AsDisplayImage();
    if (displaySource && color == Color::White && drawMode == DRAWMODE_NORMAL && displaySource->GetSurface()
        && !displaySource->m_HasAlpha) {
        // The surface copy takes whole texels, so each edge is cut to an integer by itself. A span
        // from 2.5 with width 10.2 becomes 2 to 12, the right edge coming from 12.7. StretchBlt3D
        // cuts its edges the same way to sample the same texels, so change both together.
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
    if (auto* source = src->AsMemoryImage())
        SoftwareStretchBlt(*source, destRect, srcRect, clipRect, color, drawMode, false);
}

void DDImage::StretchBltMirror(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, bool fastStretch)
{
    if (KeptForFrame([&] {
            return ScreenDraw::Stretch(
                ScreenDraw::Kind::StretchMirror, src, destRect, srcRect, clipRect, color, drawMode, fastStretch);
        }))
        return;
    src->m_Drawn = true;
    if (Check3D()) {
        StretchBlt3D(src, destRect, srcRect, clipRect, color, drawMode, fastStretch, true);
        return;
    }
    // In software a mirrored stretch goes through the same routine whatever fastStretch says; the
    // flag is not passed on.
    if (auto* source = src->AsMemoryImage())
        SoftwareStretchBlt(*source, destRect, srcRect, clipRect, color, drawMode, true);
}

void DDImage::BltMatrix(Image* src, float x, float y, Matrix3x3 const& matrix, Rect const& clipRect, Color const& color,
    int drawMode, Rect const& srcRect, bool linearFilter)
{
    DrawnNow();
    src->m_Drawn = true;
    if (Check3D()) {
        if (auto* source = src->AsMemoryImage())
            Renderer().BltTransformed(source, &clipRect, color, drawMode, srcRect, matrix, linearFilter, x, y, true);
        return;
    }
    // The pixel pointer, pitch and format are read inside the callback, because m_LockedDesc is to
    // be relied on only while DrawOnSurface is running it.
    DrawOnSurface(*this, [&]() {
        DrawMatrixQuad(src, x, y, matrix, clipRect, color, drawMode, srcRect, m_LockedDesc.m_Pixels,
            m_LockedDesc.m_Pitch, TargetFormatCode(m_LockedDesc), linearFilter);
    });
}

void DDImage::BltTrianglesTex(Image* texture, TriangleVertex const (*triangles)[3], int triangleCount,
    Rect const& clipRect, Color const& color, int drawMode, float tx, float ty, bool linearFilter)
{
    DrawnNow();
    texture->m_Drawn = true;
    if (Check3D()) {
        if (auto* source = texture->AsMemoryImage())
            Renderer().DrawTrianglesTex(triangles, triangleCount, color, drawMode, source, tx, ty, linearFilter);
        return;
    }
    // As in BltMatrix, the locked surface is described to the rasterizer by its pointer, pitch and
    // format code, taken inside the callback.
    DrawOnSurface(*this, [&]() {
        DrawTexturedTriangles(texture, triangles, triangleCount, clipRect, color, drawMode, m_LockedDesc.m_Pixels,
            m_LockedDesc.m_Pitch, TargetFormatCode(m_LockedDesc), tx, ty, linearFilter);
    });
}

void DDImage::BltF3D(
    Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color, int drawMode)
{
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (!source)
        return;
    // Intersects the image with the clip, without rounding the position to pixels. At x -3.5 with
    // a source 10 wide and a clip starting at 0, left is 0, right is 6.5 and 6.5 columns remain
    // visible.
    double left = std::max<double>(x, clipRect.m_X);
    double top = std::max<double>(y, clipRect.m_Y);
    double right = std::min<double>(static_cast<double>(x) + srcRect.m_Width, clipRect.m_X + clipRect.m_Width);
    double bottom = std::min<double>(static_cast<double>(y) + srcRect.m_Height, clipRect.m_Y + clipRect.m_Height);
    double width = std::max(right - left, 0.0);
    double height = std::max(bottom - top, 0.0);
    if (width <= 0.0 || height <= 0.0)
        return;
    // A size unchanged by the intersection means the clip cuts nothing, so the direct blit, which
    // takes no clip, will do. In double, x + width - x normally gives back the exact width; should
    // it round, the image merely takes the clipped route below.
    if (width == srcRect.m_Width && height == srcRect.m_Height) {
        Renderer().Blt(source, x, y, srcRect, color, drawMode, true);
        return;
    }
    AffineTransform transform;
    transform.Translate(x, y);
    BltTransformed3D(src, &clipRect, color, drawMode, srcRect, transform, true);
}

void DDImage::StretchBlt3D(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, bool fastStretch, bool mirror)
{
    if (srcRect.m_Width <= 0 || srcRect.m_Height <= 0)
        return;
    TRect<double> from;
    Rect dest;
    bool inside = mirror ? GetStretchRectsMirror(srcRect, clipRect, destRect, from, dest)
                         : GetStretchRects(srcRect, clipRect, destRect, from, dest);
    // Also protects the divisions by the destination size in the nearest cases below.
    if (!inside || dest.m_Width <= 0 || dest.m_Height <= 0)
        return;
    // The quad samples its source where the software stretch onto a screen
    // surface would: a mirrored stretch is always nearest-pixel there; the
    // nearest stretch of an opaque display image in white is the surface
    // blitter's, which samples at the destination pixels' centres; other
    // nearest stretches step in 16.16 from the pixels' corners; the filter
    // puts the end pixels on the end texels' centres.
    bool nearest = fastStretch || mirror;
    StretchAxis across, down;
    auto* displaySource = dynamic_cast<DDImage*>(src);
    // The quad's own coordinates start at the corner of srcRect, so the span is made relative to
    // it. The two nearest cases get the absolute edge and subtract the corner themselves, because
    // they must cut the edge to fixed point or whole texels first.
    double left = from.m_X - srcRect.m_X, top = from.m_Y - srcRect.m_Y;
    if (!nearest) {
        across = SmoothStretchAxis(left, from.m_Width, dest.m_Width);
        down = SmoothStretchAxis(top, from.m_Height, dest.m_Height);
    } else if (!mirror && displaySource && !displaySource->m_HasAlpha && color == Color::White
        && drawMode == DRAWMODE_NORMAL) {
        // Works in 16.16 fixed point. Stretching 4 texels from edge 0 over 8 pixels gives a step
        // of 32768, half a texel, and a start of 16384, so the samples fall at 0.25, 0.75, 1.25
        // and so on, and each texel is taken twice.
        auto centred = [](int first, double edge, double length, int count) {
            int64_t texels = static_cast<int64_t>(edge + length) - static_cast<int64_t>(edge);
            int64_t step = (texels << 16) / count;
            return NearestStretchAxis((static_cast<int64_t>(edge) - first) * 65536 + step / 2, step, count);
        };
        across = centred(srcRect.m_X, from.m_X, from.m_Width, dest.m_Width);
        down = centred(srcRect.m_Y, from.m_Y, from.m_Height, dest.m_Height);
    } else {
        // No half step is added here. With first 8, edge 8.5, length 3 and 4 pixels, the start is
        // 557056 - 524288 = 32768, half a texel in, and the step is 49152, three quarters of a
        // texel. The edge passes through 32 bits, so it has to stay below 32768 texels.
        auto cornered = [](int first, double edge, double length, int count) {
            return NearestStretchAxis(
                static_cast<int64_t>(static_cast<int32_t>(edge * 65536)) - int64_t{ first } * 65536,
                static_cast<int32_t>(length * 65536 / count), count);
        };
        across = cornered(srcRect.m_X, from.m_X, from.m_Width, dest.m_Width);
        down = cornered(srcRect.m_Y, from.m_Y, from.m_Height, dest.m_Height);
    }
    // Mirroring is horizontal only, so the vertical axis is always placed unmirrored.
    AxisPlacement x = PlaceStretchAxis(across, dest.m_X, dest.m_Width, mirror);
    AxisPlacement y = PlaceStretchAxis(down, dest.m_Y, dest.m_Height, false);
    AffineTransform transform;
    // Scaling has to come first: the offset is already in destination pixels and would otherwise
    // be scaled as well. The quad spans the whole of srcRect, and passing dest as the clip cuts it
    // down to the visible part.
    transform.Scale(x.m_Scale, y.m_Scale);
    transform.Translate(x.m_Offset, y.m_Offset);
    BltTransformed3D(src, &dest, color, drawMode, srcRect, transform, !nearest);
}

void DDImage::FillSpansWithCoverage3D(Span const* spans, int spanCount, Color const& color, int drawMode,
    uint8_t const* coverage, int coverX, int coverY, int coverWidth, int coverHeight)
{
    // Finds the box around the spans, with right and bottom exclusive. Spans of width 4 at (10, 5)
    // and width 3 at (8, 6) give left 8, top 5, right 14 and bottom 7, a box of 6 x 2. The caller
    // has made sure that there is at least one span.
    int left = spans[0].m_X, top = spans[0].m_Y;
    int right = left + spans[0].m_Width, bottom = top + 1;
    for (int i = 1; i < spanCount; ++i) {
        left = std::min(left, spans[i].m_X);
        top = std::min(top, spans[i].m_Y);
        right = std::max(right, spans[i].m_X + spans[i].m_Width);
        bottom = std::max(bottom, spans[i].m_Y + 1);
    }
    // Only the width can come out empty, when the spans have no width; the height is at least 1.
    if (right <= left)
        return;
    // The spans are moved into a scratch image of their box; the caller's
    // array stays as it was.
    std::vector<Span> shifted(spans, spans + spanCount);
    for (Span& span : shifted) {
        span.m_X -= left;
        span.m_Y -= top;
    }
    MemoryImage box(m_Application);
    box.Create(right - left, bottom - top);
    // The coverage origin moves by the same amount as the spans, so the difference between them,
    // and with it the coverage byte read for a pixel, stays the same.
    box.MemoryImage::FillSpansWithCoverage(
        shifted.data(), spanCount, color, drawMode, coverage, coverX - left, coverY - top, coverWidth, coverHeight);
    // The colour already went into the box's pixels, so the blit uses white to avoid tinting them
    // twice.
    Blt(&box, left, top, Rect(0, 0, right - left, bottom - top), Color::White, drawMode);
}

}
