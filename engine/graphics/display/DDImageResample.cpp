#include "engine/graphics/display/DDImage.h"

#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/TexelView.h"
#include "engine/graphics/display/BilinearSample.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/display/SurfaceDraw.h"
#include "engine/graphics/display/SurfaceRows.h"
#include "engine/graphics/rows/BlitRows.h"
#include "engine/graphics/rows/RotatedSpans.h"

#include <algorithm>
#include <vector>

// The rotated (bilinear) and fast-stretched (nearest pixel) blits onto the
// surface. The geometry is the memory image's; what differs is where the
// texels come from and how a result is written into a surface pixel.

namespace Engine {

using namespace SurfaceFormat;

namespace {
    // The additive pixel of a rotated blit: each channel's sum scaled by the
    // colour's share, added to the pixel's channel through the display's
    // clamping tables.
    template <typename F>
    struct RotatedAdd {
        RotatedAdd(Color const& color, DDInterface const& display)
        {
            int32_t const channel[3] = { color.m_Red, color.m_Green, color.m_Blue };
            for (int c = RED; c <= BLUE; ++c)
                m_Factor[c] = static_cast<uint32_t>(std::clamp(channel[c] * color.m_Alpha / 255, 0, 255));
            m_Table[RED] = display.m_RedAddTable.get();
            m_Table[GREEN] = display.m_GreenAddTable.get();
            m_Table[BLUE] = display.m_BlueAddTable.get();
        }

        uint32_t Apply(uint32_t d, BilinearSample const& sample) const
        {
            return SumChannels<F>([&](uint32_t m, uint32_t shift, uint32_t bits, int c) {
                uint32_t contribution = c == RED ? ((sample.m_Sum[c] >> (16 - bits)) * m_Factor[c]) >> 8
                                                 : (sample.m_Sum[c] * m_Factor[c]) >> (24 - bits);
                return m_Table[c][((d & m) >> shift) + contribution] << shift;
            });
        }

        uint32_t m_Factor[3] = { 0, 0, 0 };
        uint32_t const* m_Table[3] = { nullptr, nullptr, nullptr };
    };

    // The fast stretch draws its rows in pieces of at most this many pixels,
    // their texel words gathered on the stack.
    constexpr int kStretchPiece = 1024;

    // The source columns of destination columns first .. first + count - 1
    // of a stretched row: column i reads the source column of its 16.16
    // position startX + t × stepX, t being i, or dw - 1 - i for a mirrored
    // row (the first texel goes to the rightmost pixel).
    struct StretchColumns {
        int32_t m_StartX = 0;
        int32_t m_StepX = 0;
        int m_Width = 0;
        int m_LastColumn = 0;
        bool m_Mirror = false;

        void Find(int32_t* columns, int first, int count) const
        {
            int t = m_Mirror ? m_Width - 1 - first : first;
            // The positions wrap as 32-bit sums would.
            uint32_t fx = uint32_t(m_StartX) + uint32_t(t) * uint32_t(m_StepX);
            uint32_t step = m_Mirror ? 0u - uint32_t(m_StepX) : uint32_t(m_StepX);
            for (int i = 0; i < count; ++i, fx += step)
                columns[i] = std::clamp(static_cast<int32_t>(fx) >> 16, 0, m_LastColumn);
        }
    };

    // The words of a source row of width texels at the columns, through the
    // palette where the source has one.
    void Gather(uint32_t* out, uint32_t const* words, uint8_t const* indices, size_t rowStart, int32_t const* columns,
        int count, int width)
    {
        if (indices) {
            for (int i = 0; i < count; ++i)
                out[i] = words[indices[rowStart + columns[i]]];
        } else {
            BlitRows::Fast().m_Gather(out, words + rowStart, columns, count, width);
        }
    }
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
    bool additive = drawMode != DRAWMODE_NORMAL;
    bool white = color == Color::White;
    DrawOnSurface(*this, [&]() {
        DrawLocked(*this, [&](auto format) {
            using F = decltype(format);
            View<F> view(m_LockedDesc);
            RotatedAdd<F> add(color, *m_DDInterface);
            RotatedTint<F> tint(color);
            WalkRotatedRows(bounds, x, y, srcRect, angle, centerX, centerY,
                [&](int runX, int runY, int count, int32_t u, int32_t v, int32_t du, int32_t dv) {
                    typename F::Pixel* row = view.Row(runY) + runX;
                    // The run two rows down starts about here.
                    view.Prefetch(runX, runY + 2, count);
                    if (additive) {
                        for (int i = 0; i < count; ++i, u += du, v += dv) {
                            BilinearSample sample = SampleBilinear(texels, u, v, 0, false);
                            if (sample.m_Weight != 0)
                                row[i] = Narrow<F>(add.Apply(row[i], sample));
                        }
                    } else if (!white) {
                        RotatedTintRow<F>(row, count, texels, u, v, du, dv, tint);
                    } else if constexpr (F::kSixteenBit) {
                        RotatedWhiteRow16<F>(row, count, texels, u, v, du, dv);
                    } else {
                        RotatedWhiteRow8888(row, count, texels, u, v, du, dv);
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
    StretchColumns columns{ static_cast<int32_t>(from.m_X * 65536),
        static_cast<int32_t>(from.m_Width * 65536 / dest.m_Width), dest.m_Width, source.m_Width - 1, mirror };
    int lastRow = source.m_Height - 1;
    int firstColumn = columns.m_StartX >> 16;
    int firstRow = static_cast<int32_t>(from.m_Y * 65536) >> 16;
    if (!mirror && stepY == 0x10000 && columns.m_StepX == 0x10000 && firstColumn >= 0 && firstRow >= 0
        && firstColumn + dest.m_Width <= source.m_Width && firstRow + dest.m_Height <= source.m_Height) {
        UnscaledStretchBlt(source, words, dest, firstColumn, firstRow, color, drawMode);
        return;
    }
    DrawOnSurface(*this, [&]() {
        DrawLocked(*this, [&](auto format) {
            using F = decltype(format);
            View<F> view(m_LockedDesc);
            StretchRow<F> rule(color, drawMode != DRAWMODE_NORMAL, *m_DDInterface);
            uint32_t texels[kStretchPiece];
            int32_t sourceColumns[kStretchPiece];
            // A row that fits one piece finds its columns once and keeps its
            // texels while the next rows read the same source row (an
            // enlargement).
            bool onePiece = dest.m_Width <= kStretchPiece;
            if (onePiece)
                columns.Find(sourceColumns, 0, dest.m_Width);
            int gatheredRow = -1;
            int32_t fy = static_cast<int32_t>(from.m_Y * 65536);
            view.PrefetchFirstRows(dest.m_X, dest.m_Y, dest.m_Width, dest.m_Height);
            for (int j = 0; j < dest.m_Height; ++j, fy += stepY) {
                view.Prefetch(dest.m_X, dest.m_Y + j + View<F>::kRowsAhead, dest.m_Width);
                int sourceRow = std::clamp(fy >> 16, 0, lastRow);
                size_t rowStart = static_cast<size_t>(sourceRow) * source.m_Width;
                typename F::Pixel* row = view.Row(dest.m_Y + j) + dest.m_X;
                for (int first = 0; first < dest.m_Width; first += kStretchPiece) {
                    int count = std::min(kStretchPiece, dest.m_Width - first);
                    if (!onePiece)
                        columns.Find(sourceColumns, first, count);
                    if (!onePiece || sourceRow != gatheredRow)
                        Gather(texels, words, indices, rowStart, sourceColumns, count, source.m_Width);
                    gatheredRow = sourceRow;
                    rule.Draw(row + first, texels, count);
                }
            }
        });
    });
}

}
