#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/BlitRows.h"
#include "engine/graphics/TexelView.h"

#include <algorithm>
#include <cstring>

// Plain and mirrored blits of the memory image in normal and additive mode.
// Positions and source rectangles arrive clipped by the drawing context.

namespace Engine {

namespace {
    // The normal-mode blend of a source rectangle, with run-length skipping of
    // opaque and empty runs where the source's own order is kept.
    void NormalBlend(MemoryImage& dest, MemoryImage& source, int x, int y, Rect const& srcRect, Color const& color,
        bool mirror)
    {
        BlitRows::Kernels const& kernels = BlitRows::Fast();
        std::vector<uint32_t> scratch;
        TexelView texels = TexelView::Make(source, srcRect, mirror, scratch);
        ARGB* destBits = dest.GetBits();
        bool opaqueDest = !dest.m_HasTrans && !dest.m_HasAlpha;
        bool white = color == Color::White;
        uint8_t const* runLengths = opaqueDest && white && !mirror ? source.GetAlphaRunLengths() : nullptr;
        for (int row = 0; row < srcRect.m_Height; ++row) {
            ARGB* out = destBits + static_cast<size_t>(y + row) * dest.m_Width + x;
            uint32_t const* in = texels.Row(row);
            if (runLengths) {
                uint8_t const* runs
                    = runLengths + static_cast<size_t>(srcRect.m_Y + row) * source.m_Width + srcRect.m_X;
                int position = 0;
                while (position < srcRect.m_Width) {
                    int n = std::min<int>(runs[position], srcRect.m_Width - position);
                    uint32_t alpha = in[position] >> 24;
                    if (alpha == 255)
                        std::memcpy(out + position, in + position, n * sizeof(uint32_t));
                    else if (alpha != 0)
                        kernels.m_OpaqueOverRow(out + position, in + position, n);
                    position += n;
                }
            } else if (opaqueDest && white) {
                kernels.m_OpaqueOverRow(out, in, srcRect.m_Width);
            } else if (!white) {
                kernels.m_TintedOverRow(out, in, srcRect.m_Width, color);
            } else {
                kernels.m_OverRow(out, in, srcRect.m_Width);
            }
        }
    }

    void AdditiveBlend(MemoryImage& dest, MemoryImage& source, int x, int y, Rect const& srcRect, Color const& color,
        bool mirror)
    {
        BlitRows::Kernels const& kernels = BlitRows::Fast();
        std::vector<uint32_t> scratch;
        TexelView texels = TexelView::Make(source, srcRect, mirror, scratch);
        ARGB* destBits = dest.GetBits();
        for (int row = 0; row < srcRect.m_Height; ++row) {
            ARGB* out = destBits + static_cast<size_t>(y + row) * dest.m_Width + x;
            kernels.m_AddRow(out, texels.Row(row), srcRect.m_Width, color, source.m_HasAlpha);
        }
    }

    void BlitSource(MemoryImage& dest, Image* src, int x, int y, Rect const& srcRect, Color const& color,
        int drawMode, bool mirror)
    {
        src->m_Drawn = true;
        auto* source = dynamic_cast<MemoryImage*>(src);
        if (!source || (drawMode != DRAWMODE_NORMAL && drawMode != DRAWMODE_ADDITIVE))
            return;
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
