#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/TexelView.h"
#include "engine/graphics/rows/BlitRows.h"
#include "engine/graphics/rows/SmoothStretchRows.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Stretched blits of the memory image: nearest-pixel and a separable filter.

namespace Engine {

namespace {
    // A source image mirrored left to right, so that the stretches can read the
    // mirrored source as an ordinary one.
    MemoryImage MirroredImage(MemoryImage& source)
    {
        MemoryImage mirrored(nullptr);
        std::vector<uint32_t> scratch;
        TexelView texels = TexelView::Make(source, Rect(0, 0, source.m_Width, source.m_Height), true, scratch);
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
    source.m_X = image->m_Width - (source.m_X + source.m_Width);
    if (fastStretch) {
        // The nearest-pixel stretch reads the mirrored columns in place.
        NearestStretch(image, dest, source, color, StretchDirection::Mirrored);
        return;
    }
    MemoryImage mirrored = MirroredImage(*image);
    SmoothStretchBlt(&mirrored, dest, source, color, drawMode);
}

void MemoryImage::FastStretchBlt(
    Image* src, Rect const& destRect, TRect<double> const& srcRect, Color const& color, int drawMode)
{
    src->m_Drawn = true;
    NearestStretch(dynamic_cast<MemoryImage*>(src), destRect, srcRect, color, StretchDirection::Plain);
}

void MemoryImage::NearestStretch(MemoryImage* source, Rect const& destRect, TRect<double> const& srcRect,
    Color const& color, StretchDirection direction)
{
    if (source && color == Color::White) {
        ARGB const* texels = source->GetBits();
        ARGB* bits = GetBits();
        double xs = srcRect.m_Width / destRect.m_Width;
        double ys = srcRect.m_Height / destRect.m_Height;
        int width = std::max(destRect.m_Width, 0);
        // A row is drawn in pieces of sampled source pixels. The source
        // column of each destination column is the same on every row:
        // trunc(sx) as sx steps by xs, counted from the right edge for a
        // mirrored source. A row that fits one piece works its columns out
        // once and keeps its samples while rows repeat its source row.
        constexpr int kPiece = 1024;
        int32_t columns[kPiece];
        uint32_t sampled[kPiece];
        bool onePiece = width <= kPiece;
        bool mirrored = direction == StretchDirection::Mirrored;
        int lastColumn = source->m_Width - 1;
        auto findColumns = [&](double& sx, int count) {
            for (int i = 0; i < count; ++i, sx += xs) {
                int column = static_cast<int>(sx);
                columns[i] = mirrored ? lastColumn - column : column;
            }
        };
        if (onePiece) {
            double sx = srcRect.m_X;
            findColumns(sx, width);
        }
        ARGB const* sampledRow = nullptr;
        BlitRows::Kernels const& kernels = BlitRows::Fast();
        double sy = srcRect.m_Y;
        for (int j = 0; j < destRect.m_Height; ++j, sy += ys) {
            ARGB const* in = texels + static_cast<ptrdiff_t>(sy) * source->m_Width;
            ARGB* out = bits + static_cast<size_t>(destRect.m_Y + j) * m_Width + destRect.m_X;
            double sx = srcRect.m_X;
            for (int first = 0; first < width; first += kPiece) {
                int count = std::min(kPiece, width - first);
                if (!onePiece)
                    findColumns(sx, count);
                if (!onePiece || in != sampledRow) {
                    kernels.m_Gather(sampled, in, columns, count, source->m_Width);
                    sampledRow = in;
                }
                kernels.m_Over(BlitRows::Row(out + first, sampled, count));
            }
        }
    }
    MarkBitsChanged();
}

namespace {
    using SmoothStretchRows::HorizontalTaps;
    using SmoothStretchRows::TapPair;

    // One tap of the filter: a source column or buffered row, its weight and
    // the destination entry or row it adds to.
    struct Tap {
        int m_Target;
        int m_Index;
        uint32_t m_Weight;
    };

    // Taps gathered per target (entry or row) 1 .. count over sources
    // (columns or rows) 0 .. sources - 1. Taps for the border targets outside
    // that range never reach the picture and are dropped, and so are taps of
    // sources outside the span, which degenerate source rectangles (less than
    // a pixel high, starting above the image) can name. Once sorted, the taps
    // of a target lie side by side.
    class TapLists {
    public:
        TapLists(int count, int sources)
            : m_Count(std::max(count, 0))
            , m_Sources(sources)
        {
            // Each target or source adds at most two taps.
            m_Taps.reserve(2 * static_cast<size_t>(std::max(m_Count, sources)));
        }
        void Add(int target, int index, uint32_t weight)
        {
            if (target >= 1 && target <= m_Count && index >= 0 && index < m_Sources)
                m_Taps.push_back(Tap{ target, index, weight });
        }
        // Groups the taps by target; call once all are added.
        void Sort()
        {
            auto byTarget = [](Tap const& a, Tap const& b) { return a.m_Target < b.m_Target; };
            if (!std::is_sorted(m_Taps.begin(), m_Taps.end(), byTarget))
                std::stable_sort(m_Taps.begin(), m_Taps.end(), byTarget);
            m_Start.assign(static_cast<size_t>(m_Count) + 2, 0);
            for (Tap const& tap : m_Taps)
                ++m_Start[tap.m_Target + 1];
            for (size_t t = 1; t < m_Start.size(); ++t)
                m_Start[t] += m_Start[t - 1];
        }
        Tap const* Begin(int target) const { return m_Taps.data() + m_Start[target]; }
        Tap const* End(int target) const { return m_Taps.data() + m_Start[target + 1]; }
        size_t Size(int target) const { return m_Start[target + 1] - m_Start[target]; }
        int Count() const { return m_Count; }
        // Whether every weight, and every target's sum of weights, is at most bound.
        bool Within(uint32_t bound) const
        {
            for (int target = 1; target <= m_Count; ++target) {
                uint64_t sum = 0;
                for (Tap const* tap = Begin(target); tap != End(target); ++tap) {
                    if (tap->m_Weight > bound)
                        return false;
                    sum += tap->m_Weight;
                }
                if (sum > bound)
                    return false;
            }
            return true;
        }

    private:
        int m_Count;
        int m_Sources;
        std::vector<Tap> m_Taps;
        std::vector<size_t> m_Start;
    };

    // A shrinking source column or row covers the interval [a, a + scale) of
    // targets: its weight, in units of unit, goes to the target it lies in,
    // or is split between the two it straddles. The interval starts above 0,
    // so truncating and rounding down agree.
    void AddCovered(TapLists& taps, int index, double a, double scale, uint32_t unit)
    {
        double b = a + scale;
        int ia = static_cast<int>(a);
        int ib = static_cast<int>(b);
        if (ia == ib) {
            taps.Add(ia, index, static_cast<uint32_t>(scale * unit));
        } else {
            taps.Add(ia, index, static_cast<uint32_t>((ib - a) * unit));
            taps.Add(ib, index, static_cast<uint32_t>((b - ib) * unit));
        }
    }

    // The taps of each destination column over the source span's columns
    // (indices from its first column), weights scaled to 257.
    TapLists HorizontalTapLists(TRect<double> const& srcRect, int destWidth, int sx0, int sw)
    {
        TapLists taps(destWidth, sw);
        if (destWidth > srcRect.m_Width) {
            double step = destWidth == 1 ? srcRect.m_Width / destWidth : (srcRect.m_Width - 1) / (destWidth - 1);
            for (int j = 1; j <= destWidth; ++j) {
                double x = srcRect.m_X + (j - 1) * step;
                int ix = static_cast<int>(x);
                uint32_t w = static_cast<uint32_t>((1 - (x - ix)) * 257);
                ix = std::clamp(ix, sx0, sx0 + sw - 1);
                taps.Add(j, ix - sx0, w);
                // The right neighbour is not read past the last column.
                if (ix + 1 < sx0 + sw)
                    taps.Add(j, ix + 1 - sx0, 257 - w);
            }
        } else {
            double scale = destWidth / srcRect.m_Width;
            for (int i = 0; i < sw; ++i)
                AddCovered(taps, i, (sx0 - srcRect.m_X + i) * scale + 1.0, scale, 257);
        }
        taps.Sort();
        return taps;
    }

    // The taps of each destination row over the buffered source rows,
    // weights scaled to 256.
    TapLists VerticalTapLists(TRect<double> const& srcRect, int destHeight, int sy0, int sh)
    {
        TapLists taps(destHeight, sh);
        if (destHeight > srcRect.m_Height) {
            double step = destHeight == 1 ? srcRect.m_Height / destHeight : (srcRect.m_Height - 1) / (destHeight - 1);
            for (int j = 1; j <= destHeight; ++j) {
                double y = (srcRect.m_Y - static_cast<int>(srcRect.m_Y)) + (j - 1) * step;
                int iy = std::min(static_cast<int>(y), sh - 1);
                uint32_t w = static_cast<uint32_t>((1 - (y - iy)) * 256);
                int lower = iy + 1 < sh ? iy + 1 : iy;
                taps.Add(j, iy, w);
                taps.Add(j, lower, 256 - w);
            }
        } else {
            double scale = destHeight / srcRect.m_Height;
            double offset = (sy0 - srcRect.m_Y) * scale + 1.0;
            for (int r = 0; r < sh; ++r)
                AddCovered(taps, r, r * scale + offset, scale, 256);
        }
        taps.Sort();
        return taps;
    }

    // The horizontal taps as pairs, the form the filter kernels take.
    HorizontalTaps PairUp(TapLists const& lists)
    {
        HorizontalTaps taps;
        taps.m_Start.reserve(static_cast<size_t>(lists.Count()) + 1);
        taps.m_Pairs.reserve(static_cast<size_t>(lists.Count()) * 2);
        taps.m_Start.push_back(0);
        for (int e = 1; e <= lists.Count(); ++e) {
            for (Tap const* tap = lists.Begin(e); tap < lists.End(e); tap += 2) {
                Tap const& first = tap[0];
                Tap const& second = tap + 1 < lists.End(e) ? tap[1] : Tap{ e, first.m_Index, 0 };
                taps.m_Pairs.push_back(TapPair{ first.m_Index, second.m_Index, first.m_Weight, second.m_Weight });
            }
            taps.m_Start.push_back(static_cast<uint32_t>(taps.m_Pairs.size()));
        }
        return taps;
    }

    // The filtered source rows a destination row needs, made on demand and
    // kept while they are among the most recently used: the rows come in
    // rising order, and neighbouring destination rows share some.
    template <typename Value>
    class FilteredRows {
    public:
        using Filter = void (*)(Value* out, uint32_t const* texels, HorizontalTaps const& taps);

        FilteredRows(TexelView const& texels, HorizontalTaps const& taps, Filter filter, int capacity)
            : m_Texels(texels)
            , m_Taps(taps)
            , m_Filter(filter)
            , m_Slots(static_cast<size_t>(capacity))
        {
            for (Slot& slot : m_Slots)
                slot.m_Values.resize(4 * static_cast<size_t>(taps.Entries()));
        }

        Value const* Row(int row)
        {
            Slot* found = &m_Slots[0];
            for (Slot& slot : m_Slots) {
                if (slot.m_Row == row) {
                    found = &slot;
                    break;
                }
                if (slot.m_LastUse < found->m_LastUse)
                    found = &slot;
            }
            if (found->m_Row != row) {
                m_Filter(found->m_Values.data(), m_Texels.Row(row), m_Taps);
                found->m_Row = row;
            }
            found->m_LastUse = ++m_Uses;
            return found->m_Values.data();
        }

    private:
        struct Slot {
            int m_Row = -1;
            uint64_t m_LastUse = 0;
            std::vector<Value> m_Values;
        };
        TexelView const& m_Texels;
        HorizontalTaps const& m_Taps;
        Filter m_Filter;
        std::vector<Slot> m_Slots;
        uint64_t m_Uses = 0;
    };

    // Draws each destination row from its source rows' filtered rows.
    template <typename Value>
    void DrawFiltered(uint32_t* firstRow, int pitch, TexelView const& texels, HorizontalTaps const& columns,
        TapLists const& rows, typename FilteredRows<Value>::Filter filter,
        void (*drawRow)(uint32_t* dest, int count, SmoothStretchRows::RowTaps<Value> const& rows))
    {
        size_t mostTaps = 1;
        for (int j = 1; j <= rows.Count(); ++j)
            mostTaps = std::max(mostTaps, rows.Size(j));
        FilteredRows<Value> filtered(texels, columns, filter, static_cast<int>(mostTaps));
        std::vector<Value const*> sources;
        std::vector<uint32_t> weights;
        sources.reserve(mostTaps);
        weights.reserve(mostTaps);
        for (int j = 0; j < rows.Count(); ++j) {
            sources.clear();
            weights.clear();
            for (Tap const* tap = rows.Begin(j + 1); tap != rows.End(j + 1); ++tap) {
                if (tap->m_Weight != 0) {
                    sources.push_back(filtered.Row(tap->m_Index));
                    weights.push_back(tap->m_Weight);
                }
            }
            SmoothStretchRows::RowTaps<Value> taps{ sources.data(), weights.data(), static_cast<int>(sources.size()) };
            drawRow(firstRow + static_cast<ptrdiff_t>(j) * pitch, columns.Entries(), taps);
        }
    }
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

    // The separable filter, a destination row at a time: the taps of each
    // column (weights to 257) and of each row (weights to 256) are worked out
    // once; a row's sums are its source rows' filtered rows times their
    // weights, and their top 16 bits are drawn.
    std::vector<uint32_t> scratch;
    TexelView texels = TexelView::Make(*source, Rect(sx0, sy0, sw, sh), false, scratch);
    TapLists columnTaps = HorizontalTapLists(srcRect, destRect.m_Width, sx0, sw);
    TapLists rowTaps = VerticalTapLists(srcRect, destRect.m_Height, sy0, sh);
    HorizontalTaps taps = PairUp(columnTaps);
    SmoothStretchRows::MakeWindows(taps, sw);
    ARGB* firstRow = bits + static_cast<size_t>(destRect.m_Y) * m_Width + destRect.m_X;
    if (columnTaps.Within(SmoothStretchRows::kHorizontalBound) && rowTaps.Within(SmoothStretchRows::kVerticalBound))
        DrawFiltered<int16_t>(
            firstRow, m_Width, texels, taps, rowTaps, SmoothStretchRows::FilterFast, SmoothStretchRows::DrawRowFast);
    else
        DrawFiltered<uint32_t>(
            firstRow, m_Width, texels, taps, rowTaps, SmoothStretchRows::FilterPlain, SmoothStretchRows::DrawRowPlain);
    MarkBitsChanged();
}

}
