#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/TexelView.h"
#include "engine/graphics/rows/BlitRows.h"
#include "engine/support/Assert.h"

#include <algorithm>
#include <cstring>

// Plain and mirrored blits of the memory image in normal and additive mode.
// Positions and source rectangles arrive clipped by the drawing context.

namespace Engine {

namespace {
    // The rows a blit of srcRect to (x, y) works on.
    BlitRows::BlitArea AreaOf(MemoryImage& dest, int x, int y, TexelView const& texels, Rect const& srcRect)
    {
        BlitRows::BlitArea area;
        area.m_Dest = dest.GetBits() + static_cast<size_t>(y) * dest.m_Width + x;
        area.m_DestPitch = dest.m_Width;
        area.m_Src = texels.m_Pixels;
        area.m_SrcPitch = texels.m_Pitch;
        area.m_Width = srcRect.m_Width;
        area.m_Height = srcRect.m_Height;
        return area;
    }

    // Hands the source's alpha run-length table to the kernel, which steps
    // over empty runs with it. A mirrored blit reads the source backwards and
    // does without.
    void UseRunLengths(BlitRows::BlitArea& area, MemoryImage& source, Rect const& srcRect, bool mirror)
    {
        if (mirror)
            return;
        area.m_Runs = source.GetAlphaRunLengths() + static_cast<size_t>(srcRect.m_Y) * source.m_Width + srcRect.m_X;
        area.m_RunsPitch = source.m_Width;
    }

    // Whether every pixel of the source has alpha 255, by transparency flags
    // scanned from its current pixels (not fixed from outside).
    bool KnownOpaque(MemoryImage const& source)
    {
        return !source.m_BitsChanged && !source.m_ForcedMode && !source.m_HasTrans && !source.m_HasAlpha;
    }

    // Copies the area's source rows, in pieces of up to 256 KiB when both
    // sides' rows lie back to back. The C library copies a larger block past
    // the cache (with non-temporal stores), and the next draw would have to
    // read the pixels back from memory.
    void CopyRows(BlitRows::BlitArea const& area)
    {
        size_t rowBytes = static_cast<size_t>(area.m_Width) * sizeof(uint32_t);
        if (area.m_DestPitch == area.m_Width && area.m_SrcPitch == area.m_Width) {
            constexpr size_t kPiece = 256 * 1024;
            auto* dest = reinterpret_cast<char*>(area.m_Dest);
            auto const* src = reinterpret_cast<char const*>(area.m_Src);
            size_t total = rowBytes * area.m_Height;
            for (size_t offset = 0; offset < total; offset += kPiece)
                std::memcpy(dest + offset, src + offset, std::min(kPiece, total - offset));
            return;
        }
        for (int y = 0; y < area.m_Height; ++y)
            std::memcpy(area.m_Dest + y * area.m_DestPitch, area.m_Src + y * area.m_SrcPitch, rowBytes);
    }

    // The normal-mode blend of a source rectangle. Every kernel leaves the
    // source's transparent pixels out, so each steps over its empty runs.
    // White onto an opaque destination copies opaque pixels and blends the
    // others; a wholly opaque source is copied.
    void NormalBlend(
        MemoryImage& dest, MemoryImage& source, int x, int y, Rect const& srcRect, Color const& color, bool mirror)
    {
        BlitRows::Kernels const& kernels = BlitRows::Fast();
        std::vector<uint32_t> scratch;
        TexelView texels = TexelView::Make(source, srcRect, mirror, scratch);
        BlitRows::BlitArea area = AreaOf(dest, x, y, texels, srcRect);
        bool opaqueDest = !dest.m_HasTrans && !dest.m_HasAlpha;
        bool white = color == Color::White;
        UseRunLengths(area, source, srcRect, mirror);
        if (opaqueDest && white) {
            if (KnownOpaque(source))
                CopyRows(area);
            else
                kernels.m_OpaqueOver(area);
        } else if (!white) {
            kernels.m_TintedOver(area, color);
        } else {
            kernels.m_Over(area);
        }
    }

    // The additive blend. A source weighed by its own alpha adds nothing where
    // the alpha is 0, so its empty runs are stepped over as in the normal
    // blend, when the table can be had without rescanning the source's
    // transparency flags (which the blit reads as last scanned). Such a
    // source, drawn in white and not mirrored, adds its weighed amounts,
    // kept with it while it does not change: a plain add per pixel, the
    // lengths of the empty runs kept in the amounts themselves.
    void AdditiveBlend(
        MemoryImage& dest, MemoryImage& source, int x, int y, Rect const& srcRect, Color const& color, bool mirror)
    {
        BlitRows::Kernels const& kernels = BlitRows::Fast();
        bool useSourceAlpha = source.m_HasAlpha;
        bool unchanged = !source.m_BitsChanged || source.m_ForcedMode;
        if (useSourceAlpha && unchanged && color == Color::White && !mirror) {
            uint32_t const* amounts
                = source.GetAdditiveAmounts() + static_cast<size_t>(srcRect.m_Y) * source.m_Width + srcRect.m_X;
            kernels.m_AddWeighed(AreaOf(dest, x, y, TexelView{ amounts, source.m_Width }, srcRect));
            return;
        }
        std::vector<uint32_t> scratch;
        TexelView texels = TexelView::Make(source, srcRect, mirror, scratch);
        BlitRows::BlitArea area = AreaOf(dest, x, y, texels, srcRect);
        if (useSourceAlpha && unchanged)
            UseRunLengths(area, source, srcRect, mirror);
        kernels.m_Add(area, color, useSourceAlpha);
    }

    void BlitSource(
        MemoryImage& dest, Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode, bool mirror)
    {
        ENGINE_ASSERT(dest.HoldsRect(Rect(x, y, srcRect.m_Width, srcRect.m_Height)));
        src->m_Drawn = true;
        auto* source = src->AsMemoryImage();
        if (!source || (drawMode != DRAWMODE_NORMAL && drawMode != DRAWMODE_ADDITIVE))
            return;
        ENGINE_ASSERT(source->HoldsRect(srcRect));
        if (drawMode == DRAWMODE_NORMAL)
            NormalBlend(dest, *source, x, y, srcRect, color, mirror);
        else
            AdditiveBlend(dest, *source, x, y, srcRect, color, mirror);
        dest.MarkBitsChanged();
    }
}

void MemoryImage::Blt(Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode)
{
    BlitSource(*this, src, x, y, srcRect, color, drawMode, false);
}

void MemoryImage::BltMirror(Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode)
{
    BlitSource(*this, src, x, y, srcRect, color, drawMode, true);
}

void MemoryImage::NormalBlt(Image* src, int x, int y, Rect const& srcRect, Color const& color)
{
    if (auto* source = dynamic_cast<MemoryImage*>(src))
        NormalBlend(*this, *source, x, y, srcRect, color, false);
}

void MemoryImage::AdditiveBlt(Image* src, int x, int y, Rect const& srcRect, Color const& color)
{
    if (auto* source = dynamic_cast<MemoryImage*>(src))
        AdditiveBlend(*this, *source, x, y, srcRect, color, false);
}

}
