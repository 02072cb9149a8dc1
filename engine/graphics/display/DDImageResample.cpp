#include "engine/graphics/display/DDImage.h"

#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/TexelView.h"
#include "engine/graphics/display/BilinearSample.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/display/SurfaceDraw.h"
#include "engine/graphics/display/SurfaceRows.h"
#include "engine/graphics/rows/RotatedSpans.h"

#include <algorithm>
#include <vector>

// The rotated (bilinear) and fast-stretched (nearest pixel) blits onto the
// surface. The geometry is the memory image's; what differs is where the
// texels come from and how a result is written into a surface pixel.

namespace Engine {

using namespace SurfaceFormat;

namespace {
    template <typename F>
    struct RotatedPixel {
        RotatedPixel(Color const& color, int drawMode, DDInterface const& display)
            : m_Additive(drawMode != DRAWMODE_NORMAL)
            , m_White(color == Color::White)
            , m_Color(color)
        {
            for (int c = RED; c <= BLUE; ++c)
                m_Factor[c] = static_cast<uint32_t>(std::clamp(Channel(c) * color.m_Alpha / 255, 0, 255));
            m_Table[RED] = display.m_RedAddTable.get();
            m_Table[GREEN] = display.m_GreenAddTable.get();
            m_Table[BLUE] = display.m_BlueAddTable.get();
        }

        int32_t Channel(int c) const
        {
            return c == RED ? m_Color.m_Red : c == GREEN ? m_Color.m_Green : m_Color.m_Blue;
        }

        uint32_t Apply(uint32_t d, BilinearSample const& sample) const
        {
            uint32_t inverse = 256 - sample.m_Weight;
            if (m_Additive) {
                return SumChannels<F>([&](uint32_t m, uint32_t shift, uint32_t bits, int c) {
                    uint32_t contribution = c == RED ? ((sample.m_Sum[c] >> (16 - bits)) * m_Factor[c]) >> 8
                                                     : (sample.m_Sum[c] * m_Factor[c]) >> (24 - bits);
                    return m_Table[c][((d & m) >> shift) + contribution] << shift;
                });
            }
            if (m_White) {
                if constexpr (F::kSixteenBit) {
                    return CombineWhite16<F>(d, sample.m_Weight, sample.m_Sum);
                } else {
                    return SumChannels<F>([&](uint32_t m, uint32_t shift, uint32_t, int c) {
                        return (((sample.m_Sum[c] & ~0xFFu) + ((d & m) >> shift) * inverse) >> 8) << shift;
                    });
                }
            }
            return SumChannels<F>([&](uint32_t m, uint32_t shift, uint32_t bits, int c) {
                uint32_t scale = static_cast<uint32_t>(Channel(c) + 1);
                uint32_t field = c == BLUE ? ((sample.m_Sum[c] >> 8) * scale) >> (16 - bits)
                                           : (sample.m_Sum[c] * scale) >> (24 - bits);
                return (field << shift) + ((((d & m) * inverse) >> 8) & m);
            });
        }

        bool m_Additive = false;
        bool m_White = true;
        Color m_Color;
        uint32_t m_Factor[3] = { 0, 0, 0 };
        uint32_t const* m_Table[3] = { nullptr, nullptr, nullptr };
    };

    // The nearest-pixel stretch's pixel rule for a texel word s of P.
    template <typename F>
    struct StretchPixel {
        StretchPixel(Color const& color, int drawMode, DDInterface const& display)
            : m_Add(ColorFactors(color), display)
            , m_Additive(drawMode != DRAWMODE_NORMAL)
            , m_Factors(color)
        {
        }

        // False when the pixel stays as it is.
        bool Apply(typename F::Pixel& pixel, uint32_t s) const
        {
            uint32_t d = pixel;
            uint32_t a = s >> 24;
            if (m_Additive) {
                if (s == 0)
                    return false;
                pixel = Narrow<F>(m_Add.Add(d, s));
                return true;
            }
            if (m_Factors.m_White) {
                if (a == 0)
                    return false;
                pixel = Narrow<F>(SumChannels<F>([&](uint32_t m, uint32_t, uint32_t, int) {
                    return (((d & m) * (256 - a)) >> 8) & m;
                }) + s);
                return true;
            }
            uint32_t scaled = a * m_Factors.m_ColorAlpha / 255;
            if (scaled == 0)
                return false;
            pixel = Narrow<F>(SumChannels<F>([&](uint32_t m, uint32_t, uint32_t, int c) {
                return (((d & m) * (256 - scaled) + (s & m) * m_Factors.m_Modulated[c]) >> 8) & m;
            }));
            return true;
        }

        AddKernel<F> m_Add;
        bool m_Additive = false;
        ColorFactors m_Factors;
    };
}

void DDImage::SoftwareBltRotated(MemoryImage& source, float x, float y, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, double angle, float centerX, float centerY)
{
    source.m_Drawn = true;
    source.ScanAlphaAfterChange();
    TRect<double> bounds;
    if (!m_DDInterface || !GetRotatedBounds(x, y, srcRect, clipRect, angle, bounds, centerX, centerY))
        return;
    std::vector<uint32_t> scratch;
    TexelView texels = TexelView::Make(source, srcRect, false, scratch);
    bool tinted = drawMode == DRAWMODE_NORMAL && color != Color::White;
    uint32_t colorAlpha = static_cast<uint32_t>(color.m_Alpha);
    DrawOnSurface(*this, [&]() {
        DrawLocked(*this, [&](auto format) {
            using F = decltype(format);
            View<F> view(m_LockedDesc);
            RotatedPixel<F> pixel(color, drawMode, *m_DDInterface);
            WalkRotatedRows(bounds, x, y, srcRect, angle, centerX, centerY,
                [&](int runX, int runY, int count, int32_t u, int32_t v, int32_t du, int32_t dv) {
                    typename F::Pixel* row = view.Row(runY) + runX;
                    // The run two rows down starts about here.
                    view.Prefetch(runX, runY + 2, count);
                    if (pixel.m_White && !pixel.m_Additive) {
                        if constexpr (F::kSixteenBit)
                            RotatedWhiteRow16<F>(row, count, texels, u, v, du, dv);
                        else
                            RotatedWhiteRow8888(row, count, texels, u, v, du, dv);
                        return;
                    }
                    for (int i = 0; i < count; ++i, u += du, v += dv) {
                        BilinearSample sample = SampleBilinear(texels, u, v, colorAlpha, tinted);
                        if (sample.m_Weight != 0)
                            row[i] = Narrow<F>(pixel.Apply(row[i], sample));
                    }
                });
        });
    });
}

void DDImage::SoftwareStretchBlt(MemoryImage& source, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, bool mirror)
{
    source.m_Drawn = true;
    source.ScanAlphaAfterChange();
    TRect<double> from;
    Rect dest;
    bool inside = mirror ? GetStretchRectsMirror(srcRect, clipRect, destRect, from, dest)
                         : GetStretchRects(srcRect, clipRect, destRect, from, dest);
    if (!m_DDInterface || !inside || dest.m_Width <= 0 || dest.m_Height <= 0)
        return;
    uint32_t const* words = source.GetNativeAlphaCopy(m_DDInterface);
    uint8_t const* indices = source.m_Palette ? source.m_PaletteIndices.get() : nullptr;
    int32_t stepY = static_cast<int32_t>(from.m_Height * 65536 / dest.m_Height);
    int32_t stepX = static_cast<int32_t>(from.m_Width * 65536 / dest.m_Width);
    int32_t startX = static_cast<int32_t>(from.m_X * 65536);
    int lastColumn = source.m_Width - 1;
    int lastRow = source.m_Height - 1;
    DrawOnSurface(*this, [&]() {
        DrawLocked(*this, [&](auto format) {
            using F = decltype(format);
            View<F> view(m_LockedDesc);
            StretchPixel<F> pixel(color, drawMode, *m_DDInterface);
            int32_t fy = static_cast<int32_t>(from.m_Y * 65536);
            // On a 32-bit surface the white normal rule gives the colours of the
            // run-length blend's white kernel, so the row takes its vector form.
            bool whiteRows = !F::kSixteenBit && drawMode == DRAWMODE_NORMAL && color == Color::White;
            // Every row reads the same source columns. Rounding of the steps
            // cannot carry a read past the source.
            std::vector<int> columns(static_cast<size_t>(dest.m_Width));
            int32_t fx = startX;
            for (int i = 0; i < dest.m_Width; ++i, fx += stepX)
                columns[mirror ? dest.m_Width - 1 - i : i] = std::clamp(fx >> 16, 0, lastColumn);
            std::vector<uint32_t> texelRow(static_cast<size_t>(dest.m_Width));
            int gatheredRow = -1;
            for (int j = 0; j < dest.m_Height; ++j, fy += stepY) {
                // Rows that read the same source row (an enlargement) reuse its texels.
                int sourceRow = std::clamp(fy >> 16, 0, lastRow);
                if (sourceRow != gatheredRow) {
                    gatheredRow = sourceRow;
                    size_t rowStart = static_cast<size_t>(sourceRow) * source.m_Width;
                    for (int i = 0; i < dest.m_Width; ++i) {
                        size_t index = rowStart + columns[i];
                        texelRow[i] = indices ? words[indices[index]] : words[index];
                    }
                }
                typename F::Pixel* row = view.Row(dest.m_Y + j) + dest.m_X;
                if (whiteRows) {
                    WhiteBlendRow<F>(row, texelRow.data(), dest.m_Width);
                    continue;
                }
                for (int i = 0; i < dest.m_Width; ++i)
                    pixel.Apply(row[i], texelRow[i]);
            }
        });
    });
}

}
