#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/PixelBlend.h"
#include "engine/graphics/TexelView.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Stretched blits of the memory image: nearest-pixel and a separable filter.

namespace Engine {

using namespace PixelBlend;

namespace {
    // Four sums in the order blue, green, red, alpha.
    struct Accumulator {
        uint32_t m_Channel[4] = { 0, 0, 0, 0 };

        void AddTexel(uint32_t texel, uint32_t weight)
        {
            for (int c = 0; c < 4; ++c)
                m_Channel[c] += ((texel >> (8 * c)) & 0xFF) * weight;
        }
        void AddScaled(Accumulator const& other, uint32_t weight)
        {
            for (int c = 0; c < 4; ++c)
                m_Channel[c] += other.m_Channel[c] * weight;
        }
    };

    // A source image mirrored left to right, so that the stretches can read the
    // mirrored source as an ordinary one.
    MemoryImage MirroredImage(MemoryImage& source)
    {
        MemoryImage mirrored(nullptr);
        std::vector<uint32_t> scratch;
        TexelView texels
            = TexelView::Make(source, Rect(0, 0, source.m_Width, source.m_Height), true, scratch);
        mirrored.SetBits(texels.m_Pixels, source.m_Width, source.m_Height, false);
        mirrored.m_HasAlpha = source.m_HasAlpha;
        mirrored.m_HasTrans = source.m_HasTrans;
        return mirrored;
    }
}

void MemoryImage::StretchBlt(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, bool fastStretch)
{
    TRect<double> source;
    Rect dest;
    if (!GetStretchRects(srcRect, clipRect, destRect, source, dest))
        return;
    if (fastStretch)
        FastStretchBlt(src, dest, source, color, drawMode);
    else
        SmoothStretchBlt(src, dest, source, color, drawMode);
}

void MemoryImage::StretchBltMirror(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, bool fastStretch)
{
    src->m_Drawn = true;
    TRect<double> source;
    Rect dest;
    auto* image = dynamic_cast<MemoryImage*>(src);
    if (!image || !GetStretchRectsMirror(srcRect, clipRect, destRect, source, dest))
        return;
    // The mirrored source rectangle, measured in the mirrored image.
    MemoryImage mirrored = MirroredImage(*image);
    source.m_X = image->m_Width - (source.m_X + source.m_Width);
    if (fastStretch)
        FastStretchBlt(&mirrored, dest, source, color, drawMode);
    else
        SmoothStretchBlt(&mirrored, dest, source, color, drawMode);
}

void MemoryImage::FastStretchBlt(
    Image* src, Rect const& destRect, TRect<double> const& srcRect, Color const& color, int drawMode)
{
    src->m_Drawn = true;
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (source && color == Color::White) {
        ARGB const* texels = source->GetBits();
        ARGB* bits = GetBits();
        double xs = srcRect.m_Width / destRect.m_Width;
        double ys = srcRect.m_Height / destRect.m_Height;
        double sy = srcRect.m_Y;
        for (int j = 0; j < destRect.m_Height; ++j, sy += ys) {
            ARGB const* in = texels + static_cast<ptrdiff_t>(sy) * source->m_Width;
            ARGB* out = bits + static_cast<size_t>(destRect.m_Y + j) * m_Width + destRect.m_X;
            double sx = srcRect.m_X;
            for (int i = 0; i < destRect.m_Width; ++i, sx += xs) {
                uint32_t texel = in[static_cast<int>(sx)];
                uint32_t alpha = Alpha(texel);
                if (alpha != 0)
                    out[i] = OverPaired(out[i], texel, alpha);
            }
        }
    }
    MarkBitsChanged();
}

void MemoryImage::SmoothStretchBlt(
    Image* src, Rect const& destRect, TRect<double> const& srcRect, Color const& color, int drawMode)
{
    src->m_Drawn = true;
    ARGB* bits = GetBits();
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (!source)
        return;

    // The source span the filter reads, kept inside the image.
    int sx0 = static_cast<int>(std::floor(srcRect.m_X));
    int sy0 = static_cast<int>(std::floor(srcRect.m_Y));
    int sw = static_cast<int>(std::ceil(srcRect.m_X - sx0 + srcRect.m_Width));
    int sh = static_cast<int>(std::ceil(srcRect.m_Y - sy0 + srcRect.m_Height));
    sx0 = std::max(sx0, 0);
    sy0 = std::max(sy0, 0);
    sw = std::min(sw, source->m_Width - sx0);
    sh = std::min(sh, source->m_Height - sy0);
    if (sw < 1 || sh < 1)
        return;

    std::vector<uint32_t> scratch;
    TexelView texels = TexelView::Make(*source, Rect(sx0, sy0, sw, sh), false, scratch);
    int destWidth = destRect.m_Width;
    int destHeight = destRect.m_Height;
    size_t entries = static_cast<size_t>(destWidth) + 4;
    std::vector<Accumulator> horizontal(entries * sh);
    std::vector<Accumulator> vertical(entries * (destHeight + 4));

    // Horizontal pass, weights scaled to 257.
    if (destWidth > srcRect.m_Width) {
        double step = destWidth == 1 ? srcRect.m_Width / destWidth : (srcRect.m_Width - 1) / (destWidth - 1);
        for (int j = 1; j <= destWidth; ++j) {
            double x = srcRect.m_X + (j - 1) * step;
            int ix = static_cast<int>(x);
            uint32_t w = static_cast<uint32_t>((1 - (x - ix)) * 257);
            ix = std::clamp(ix, sx0, sx0 + sw - 1);
            // The right neighbour is not read past the last column.
            bool hasRight = ix + 1 < sx0 + sw;
            for (int r = 0; r < sh; ++r) {
                Accumulator& entry = horizontal[r * entries + j];
                uint32_t const* row = texels.Row(r);
                entry.AddTexel(row[ix - sx0], w);
                if (hasRight)
                    entry.AddTexel(row[ix + 1 - sx0], 257 - w);
            }
        }
    } else {
        double scale = destWidth / srcRect.m_Width;
        for (int i = 0; i < sw; ++i) {
            double a = (sx0 - srcRect.m_X + i) * scale + 1.0;
            double b = a + scale;
            int ia = static_cast<int>(a);
            int ib = static_cast<int>(b);
            uint32_t wa = ia == ib ? static_cast<uint32_t>(scale * 257) : static_cast<uint32_t>((ib - a) * 257);
            uint32_t wb = static_cast<uint32_t>((b - ib) * 257);
            for (int r = 0; r < sh; ++r) {
                uint32_t texel = texels.Row(r)[i];
                horizontal[r * entries + ia].AddTexel(texel, wa);
                if (ia != ib)
                    horizontal[r * entries + ib].AddTexel(texel, wb);
            }
        }
    }

    // Vertical pass, weights scaled to 256.
    auto addRow = [&](int target, int bufferedRow, uint32_t weight) {
        Accumulator* out = &vertical[target * entries];
        Accumulator const* in = &horizontal[bufferedRow * entries];
        for (size_t e = 0; e < entries; ++e)
            out[e].AddScaled(in[e], weight);
    };
    if (destHeight > srcRect.m_Height) {
        double step = destHeight == 1 ? srcRect.m_Height / destHeight : (srcRect.m_Height - 1) / (destHeight - 1);
        for (int j = 1; j <= destHeight; ++j) {
            double y = (srcRect.m_Y - static_cast<int>(srcRect.m_Y)) + (j - 1) * step;
            int iy = std::min(static_cast<int>(y), sh - 1);
            uint32_t w = static_cast<uint32_t>((1 - (y - iy)) * 256);
            int lower = iy + 1 < sh ? iy + 1 : iy;
            addRow(j, iy, w);
            addRow(j, lower, 256 - w);
        }
    } else {
        double scale = destHeight / srcRect.m_Height;
        double offset = (sy0 - srcRect.m_Y) * scale + 1.0;
        for (int r = 0; r < sh; ++r) {
            double a = r * scale + offset;
            double b = a + scale;
            int ia = static_cast<int>(std::floor(a));
            int ib = static_cast<int>(std::floor(b));
            if (ia == ib) {
                addRow(ia, r, static_cast<uint32_t>(scale * 256));
            } else {
                addRow(ia, r, static_cast<uint32_t>((ib - a) * 256));
                addRow(ib, r, static_cast<uint32_t>((b - ib) * 256));
            }
        }
    }

    // Composite: the filtered colour is straight, weighed by the filtered alpha.
    for (int j = 0; j < destHeight; ++j) {
        ARGB* out = bits + static_cast<size_t>(destRect.m_Y + j) * m_Width + destRect.m_X;
        Accumulator const* in = &vertical[(j + 1) * entries + 1];
        for (int i = 0; i < destWidth; ++i) {
            uint32_t alpha = in[i].m_Channel[3] >> 16;
            if (alpha == 0)
                continue;
            uint32_t d = out[i];
            auto mix = [&](int channel, uint32_t destChannel) {
                return ((in[i].m_Channel[channel] >> 16) * alpha) / 256 + destChannel * (256 - alpha) / 256;
            };
            uint32_t da = Alpha(d);
            out[i] = Pack(da + (255 - da) * alpha / 255, mix(2, Red(d)), mix(1, Green(d)), mix(0, Blue(d)));
        }
    }
    MarkBitsChanged();
}

}
