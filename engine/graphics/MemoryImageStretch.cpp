#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/TexelView.h"
#include "engine/graphics/rows/BlitRows.h"
#include "engine/graphics/rows/SmoothStretchRows.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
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
    auto* image = src->AsMemoryImage();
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
    NearestStretch(src->AsMemoryImage(), destRect, srcRect, color, StretchDirection::Plain);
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
        // The rows are drawn in bands, in pieces of their sampled pixels;
        // one call gathers a band's piece, working each block's moves out
        // once for all its rows. Wide pieces gather each source row once and
        // draw it onto all the rows that read it. Narrow ones gather a row
        // for every destination row, so that one call draws the whole band:
        // there the calls would cost more than the extra gathers. The source
        // column of each destination column is the same on every row:
        // trunc(sx) as sx steps by xs, counted from the right edge for a
        // mirrored source; a row that fits one piece works its columns out
        // once.
        constexpr int kPiece = 1024;
        constexpr int kWide = 256;
        constexpr int kBandPixels = 4096;
        constexpr int kBandRows = 64;
        int32_t columns[kPiece];
        alignas(64) uint32_t sampled[kBandPixels];
        uint32_t const* sourceRows[kBandRows];
        // The end of each gathered row's destination rows, counted from the band's top.
        int ends[kBandRows];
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
        int pieceWidth = std::max(std::min(width, kPiece), 1);
        bool perSourceRow = pieceWidth >= kWide;
        int bandRows = std::clamp(kBandPixels / pieceWidth, 1, kBandRows);
        BlitRows::Kernels const& kernels = BlitRows::Fast();
        double sy = srcRect.m_Y;
        for (int j = 0; j < destRect.m_Height;) {
            int band = 0, rows = 0;
            for (; band < bandRows && j + rows < destRect.m_Height; ++band) {
                ptrdiff_t row = static_cast<ptrdiff_t>(sy);
                do {
                    sy += ys;
                    ++rows;
                } while (perSourceRow && j + rows < destRect.m_Height && static_cast<ptrdiff_t>(sy) == row);
                sourceRows[band] = texels + row * source->m_Width;
                ends[band] = rows;
            }
            ARGB* out = bits + static_cast<size_t>(destRect.m_Y + j) * m_Width + destRect.m_X;
            double sx = srcRect.m_X;
            for (int first = 0; first < width; first += kPiece) {
                int count = std::min(kPiece, width - first);
                if (!onePiece)
                    findColumns(sx, count);
                kernels.m_GatherRows(sampled, count, sourceRows, band, columns, count, source->m_Width);
                if (!perSourceRow) {
                    kernels.m_Over(BlitRows::BlitArea{ out + first, m_Width, sampled, count, nullptr, 0, count, band });
                    continue;
                }
                // The source pitch of 0 draws a gathered row on every row that reads it.
                for (int b = 0, top = 0; b < band; top = ends[b++])
                    kernels.m_Over(BlitRows::BlitArea{ out + top * m_Width + first, m_Width, sampled + b * count, 0,
                        nullptr, 0, count, ends[b] - top });
            }
            j += rows;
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

    // What a smooth stretch's filter depends on: the source rectangle, the
    // destination's size and the source span read.
    struct PlanKey {
        double m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
        int m_DestWidth = 0, m_DestHeight = 0;
        int m_Sx0 = 0, m_Sy0 = 0, m_Sw = 0, m_Sh = 0;

        bool operator==(PlanKey const& other) const
        {
            return m_X == other.m_X && m_Y == other.m_Y && m_Width == other.m_Width && m_Height == other.m_Height
                && m_DestWidth == other.m_DestWidth && m_DestHeight == other.m_DestHeight && m_Sx0 == other.m_Sx0
                && m_Sy0 == other.m_Sy0 && m_Sw == other.m_Sw && m_Sh == other.m_Sh;
        }

        // A digest of the fields, so that a search compares whole keys only
        // where the digests agree.
        uint64_t Digest() const
        {
            uint64_t digest = 0;
            auto add = [&digest](uint64_t value) { digest = (digest ^ value) * 0x100000001B3u; };
            for (double value : { m_X, m_Y, m_Width, m_Height }) {
                uint64_t bits;
                std::memcpy(&bits, &value, sizeof(bits));
                add(bits);
            }
            for (int value : { m_DestWidth, m_DestHeight, m_Sx0, m_Sy0, m_Sw, m_Sh })
                add(static_cast<uint32_t>(value));
            return digest;
        }
    };

    // The filter of one geometry: the taps of each column as pairs with their
    // windows, and for each destination row its source rows and their
    // weights (those of weight 0 left out).
    struct SmoothPlan {
        PlanKey m_Key;
        uint64_t m_Digest = 0;
        HorizontalTaps m_Columns;
        std::vector<uint32_t> m_RowStart;
        std::vector<int32_t> m_Rows;
        std::vector<uint32_t> m_RowWeights;
        // The most source rows one destination row spans, first to last: the
        // filtered rows kept at a time.
        int m_Slots = 1;
        // Whether the fast forms take the filter, and whether they should sum
        // the columns first: for a reduction down the columns, where that
        // weighs fewer values.
        bool m_Bounded = false;
        bool m_ColumnsFirst = false;

        size_t Bytes() const
        {
            auto bytes = [](auto const& values) { return values.size() * sizeof(values[0]); };
            HorizontalTaps const& columns = m_Columns;
            return sizeof(SmoothPlan) + bytes(columns.m_Start) + bytes(columns.m_Pairs) + bytes(columns.m_WindowStart)
                + bytes(columns.m_WindowWeights) + bytes(columns.m_WindowBias) + bytes(columns.m_GroupStart)
                + bytes(columns.m_GroupLanes) + bytes(columns.m_GroupWeights) + bytes(m_RowStart) + bytes(m_Rows)
                + bytes(m_RowWeights);
        }
    };

    std::unique_ptr<SmoothPlan> MakePlan(PlanKey const& key)
    {
        auto plan = std::make_unique<SmoothPlan>();
        plan->m_Key = key;
        plan->m_Digest = key.Digest();
        TRect<double> srcRect(key.m_X, key.m_Y, key.m_Width, key.m_Height);
        TapLists columnTaps = HorizontalTapLists(srcRect, key.m_DestWidth, key.m_Sx0, key.m_Sw);
        TapLists rowTaps = VerticalTapLists(srcRect, key.m_DestHeight, key.m_Sy0, key.m_Sh);
        plan->m_Columns = PairUp(columnTaps);
        SmoothStretchRows::MakeWindows(plan->m_Columns, key.m_Sw);
        plan->m_Bounded = columnTaps.Within(SmoothStretchRows::kHorizontalBound)
            && rowTaps.Within(SmoothStretchRows::kVerticalBound);
        plan->m_RowStart.reserve(static_cast<size_t>(rowTaps.Count()) + 1);
        plan->m_RowStart.push_back(0);
        for (int j = 1; j <= rowTaps.Count(); ++j) {
            int32_t first = INT32_MAX, last = INT32_MIN;
            for (Tap const* tap = rowTaps.Begin(j); tap != rowTaps.End(j); ++tap) {
                if (tap->m_Weight == 0)
                    continue;
                plan->m_Rows.push_back(tap->m_Index);
                plan->m_RowWeights.push_back(tap->m_Weight);
                first = std::min(first, tap->m_Index);
                last = std::max(last, tap->m_Index);
            }
            if (first <= last)
                plan->m_Slots = std::max(plan->m_Slots, last - first + 1);
            plan->m_RowStart.push_back(static_cast<uint32_t>(plan->m_Rows.size()));
        }
        plan->m_ColumnsFirst = plan->m_Bounded && plan->m_Columns.m_WindowSteps > 0 && key.m_DestHeight < key.m_Sh;
        return plan;
    }

    // The plans of the latest geometries drawn, most recent first: sprites
    // are stretched to the same few sizes over and over, and working a
    // filter out costs as much as drawing a small one. At most kMostPlans
    // are kept, taking at most kCacheBytes together; a larger plan is used
    // once and dropped.
    class PlanCache {
    public:
        static constexpr size_t kMostPlans = 256;
        static constexpr size_t kCacheBytes = 1 << 20;

        SmoothPlan const& Find(PlanKey const& key)
        {
            uint64_t digest = key.Digest();
            for (size_t i = 0; i < m_Plans.size(); ++i) {
                if (m_Plans[i]->m_Digest == digest && m_Plans[i]->m_Key == key) {
                    std::rotate(m_Plans.begin(), m_Plans.begin() + static_cast<ptrdiff_t>(i),
                        m_Plans.begin() + static_cast<ptrdiff_t>(i) + 1);
                    return *m_Plans.front();
                }
            }
            std::unique_ptr<SmoothPlan> plan = MakePlan(key);
            size_t bytes = plan->Bytes();
            if (bytes > kCacheBytes) {
                m_Uncached = std::move(plan);
                return *m_Uncached;
            }
            while (!m_Plans.empty() && (m_Bytes + bytes > kCacheBytes || m_Plans.size() >= kMostPlans)) {
                m_Bytes -= m_Plans.back()->Bytes();
                m_Plans.pop_back();
            }
            m_Bytes += bytes;
            m_Plans.insert(m_Plans.begin(), std::move(plan));
            return *m_Plans.front();
        }

    private:
        std::vector<std::unique_ptr<SmoothPlan>> m_Plans;
        size_t m_Bytes = 0;
        std::unique_ptr<SmoothPlan> m_Uncached;
    };

    // The filtered source rows of a draw, kept in a ring of the plan's
    // slots rounded up to a power of two: source row r sits in slot r mod
    // that count, a mask rather than a division for each row looked up. A
    // destination row's source rows lie within the plan's slots of
    // neighbours, so they never share a slot, and the rows come in rising
    // order, so a slot is reused only once its row is no longer needed.
    template <typename Value>
    class FilteredRows {
    public:
        using Filter = void (*)(Value* out, uint32_t const* texels, HorizontalTaps const& taps);

        void Start(TexelView const& texels, HorizontalTaps const& taps, Filter filter, int slots)
        {
            m_Texels = &texels;
            m_Taps = &taps;
            m_Filter = filter;
            m_Stride = 4 * static_cast<size_t>(taps.Entries());
            int ring = 1;
            while (ring < slots)
                ring *= 2;
            m_SlotMask = ring - 1;
            if (m_Values.size() < m_Stride * static_cast<size_t>(ring))
                m_Values.resize(m_Stride * static_cast<size_t>(ring));
            m_SlotRows.assign(static_cast<size_t>(ring), -1);
        }

        Value const* Row(int row)
        {
            int slot = row & m_SlotMask;
            Value* values = m_Values.data() + static_cast<size_t>(slot) * m_Stride;
            if (m_SlotRows[static_cast<size_t>(slot)] != row) {
                m_Filter(values, m_Texels->Row(row), *m_Taps);
                m_SlotRows[static_cast<size_t>(slot)] = row;
            }
            return values;
        }

        // The rows of one destination row, room for count.
        Value const** Sources(size_t count)
        {
            if (m_Sources.size() < count)
                m_Sources.resize(count);
            return m_Sources.data();
        }

    private:
        TexelView const* m_Texels = nullptr;
        HorizontalTaps const* m_Taps = nullptr;
        Filter m_Filter = nullptr;
        size_t m_Stride = 0;
        int m_SlotMask = 0;
        std::vector<Value> m_Values;
        std::vector<int> m_SlotRows;
        std::vector<Value const*> m_Sources;
    };

    // What a thread's smooth stretches keep between draws: the plans and the
    // storage of the filtered rows and of the column sums.
    struct SmoothScratch {
        PlanCache m_Plans;
        FilteredRows<int16_t> m_Fast;
        FilteredRows<uint32_t> m_Plain;
        std::vector<int16_t> m_ColumnSums;
        std::vector<uint32_t const*> m_TexelRows;
    };

    SmoothScratch& ThreadScratch()
    {
        thread_local SmoothScratch scratch;
        return scratch;
    }

    // Draws each destination row from its source rows' filtered rows.
    template <typename Value>
    void DrawFiltered(uint32_t* firstRow, int pitch, TexelView const& texels, SmoothPlan const& plan,
        FilteredRows<Value>& filtered, typename FilteredRows<Value>::Filter filter,
        void (*drawRow)(uint32_t* dest, int count, SmoothStretchRows::RowTaps<Value> const& rows))
    {
        filtered.Start(texels, plan.m_Columns, filter, plan.m_Slots);
        int rows = static_cast<int>(plan.m_RowStart.size()) - 1;
        for (int j = 0; j < rows; ++j) {
            uint32_t begin = plan.m_RowStart[j], end = plan.m_RowStart[j + 1];
            Value const** sources = filtered.Sources(end - begin);
            for (uint32_t k = begin; k < end; ++k)
                sources[k - begin] = filtered.Row(plan.m_Rows[k]);
            SmoothStretchRows::RowTaps<Value> taps{ sources, plan.m_RowWeights.data() + begin,
                static_cast<int>(end - begin) };
            drawRow(firstRow + static_cast<ptrdiff_t>(j) * pitch, plan.m_Columns.Entries(), taps);
        }
    }

    // Draws each destination row from the sums down the columns of its
    // source rows.
    void DrawColumnsFirst(
        uint32_t* firstRow, int pitch, TexelView const& texels, SmoothPlan const& plan, SmoothScratch& scratch)
    {
        int width = plan.m_Key.m_Sw;
        scratch.m_ColumnSums.resize(4 * static_cast<size_t>(width));
        int rows = static_cast<int>(plan.m_RowStart.size()) - 1;
        for (int j = 0; j < rows; ++j) {
            uint32_t begin = plan.m_RowStart[j], end = plan.m_RowStart[j + 1];
            if (scratch.m_TexelRows.size() < end - begin)
                scratch.m_TexelRows.resize(end - begin);
            for (uint32_t k = begin; k < end; ++k)
                scratch.m_TexelRows[k - begin] = texels.Row(plan.m_Rows[k]);
            // A row whose sums have no alpha draws nothing.
            if (SmoothStretchRows::SumColumnsFast(scratch.m_ColumnSums.data(), width,
                    SmoothStretchRows::RowTaps<uint32_t>{
                        scratch.m_TexelRows.data(), plan.m_RowWeights.data() + begin, static_cast<int>(end - begin) }))
                SmoothStretchRows::DrawColumnsFast(
                    firstRow + static_cast<ptrdiff_t>(j) * pitch, scratch.m_ColumnSums.data(), plan.m_Columns);
        }
    }
}

void MemoryImage::SmoothStretchBlt(
    Image* src, Rect const& destRect, TRect<double> const& srcRect, Color const& color, int drawMode)
{
    src->m_Drawn = true;
    ARGB* bits = GetBits();
    auto* source = src->AsMemoryImage();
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
    // once for the geometry; a row's sums are its source rows' filtered rows
    // times their weights, and their top 16 bits are drawn.
    std::vector<uint32_t> scratch;
    TexelView texels = TexelView::Make(*source, Rect(sx0, sy0, sw, sh), false, scratch);
    SmoothScratch& kept = ThreadScratch();
    SmoothPlan const& plan = kept.m_Plans.Find(PlanKey{ srcRect.m_X, srcRect.m_Y, srcRect.m_Width, srcRect.m_Height,
        destRect.m_Width, destRect.m_Height, sx0, sy0, sw, sh });
    ARGB* firstRow = bits + static_cast<size_t>(destRect.m_Y) * m_Width + destRect.m_X;
    if (plan.m_ColumnsFirst && SmoothStretchRows::WideForms())
        DrawColumnsFirst(firstRow, m_Width, texels, plan, kept);
    else if (plan.m_Bounded)
        DrawFiltered<int16_t>(firstRow, m_Width, texels, plan, kept.m_Fast, SmoothStretchRows::FilterFast,
            SmoothStretchRows::DrawRowFast);
    else
        DrawFiltered<uint32_t>(firstRow, m_Width, texels, plan, kept.m_Plain, SmoothStretchRows::FilterPlain,
            SmoothStretchRows::DrawRowPlain);
    MarkBitsChanged();
}

}
