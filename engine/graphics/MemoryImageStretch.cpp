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
    // Both stretches read the mirrored columns in place.
    if (fastStretch)
        NearestStretch(image, dest, source, color, StretchDirection::Mirrored);
    else
        SmoothStretch(image, dest, source, StretchDirection::Mirrored);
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

    // The horizontal taps as pairs, the form the filter kernels take. For a
    // mirrored stretch the lists name the mirrored span's columns, and the
    // pairs the source's own: column i of a span of width columns is column
    // width - 1 - i of the source's.
    HorizontalTaps PairUp(TapLists const& lists, bool mirrored, int width)
    {
        auto column = [mirrored, width](Tap const& tap) { return mirrored ? width - 1 - tap.m_Index : tap.m_Index; };
        HorizontalTaps taps;
        taps.m_Start.reserve(static_cast<size_t>(lists.Count()) + 1);
        taps.m_Pairs.reserve(static_cast<size_t>(lists.Count()) * 2);
        taps.m_Start.push_back(0);
        for (int e = 1; e <= lists.Count(); ++e) {
            for (Tap const* tap = lists.Begin(e); tap < lists.End(e); tap += 2) {
                Tap const& first = tap[0];
                Tap const& second = tap + 1 < lists.End(e) ? tap[1] : Tap{ e, first.m_Index, 0 };
                taps.m_Pairs.push_back(TapPair{ column(first), column(second), first.m_Weight, second.m_Weight });
            }
            taps.m_Start.push_back(static_cast<uint32_t>(taps.m_Pairs.size()));
        }
        return taps;
    }

    // What a smooth stretch's filter along one axis depends on: the source
    // rectangle's edge and length along it, the destination's length, the
    // source span read and, across, whether the columns are taken mirrored
    // (the rectangle and span then measured in the mirrored image). Sprites
    // cut by the screen's edge on one axis keep the other's filter.
    struct AxisKey {
        double m_Edge = 0, m_Length = 0;
        int m_DestLength = 0, m_First = 0, m_Span = 0;
        bool m_Mirrored = false;

        bool operator==(AxisKey const& other) const
        {
            return m_Edge == other.m_Edge && m_Length == other.m_Length && m_DestLength == other.m_DestLength
                && m_First == other.m_First && m_Span == other.m_Span && m_Mirrored == other.m_Mirrored;
        }

        // A digest of the fields, so that a search compares whole keys only
        // where the digests agree.
        uint64_t Digest() const
        {
            uint64_t digest = 0;
            auto add = [&digest](uint64_t value) { digest = (digest ^ value) * 0x100000001B3u; };
            for (double value : { m_Edge, m_Length }) {
                uint64_t bits;
                std::memcpy(&bits, &value, sizeof(bits));
                add(bits);
            }
            for (int value : { m_DestLength, m_First, m_Span, int(m_Mirrored) })
                add(static_cast<uint32_t>(value));
            return digest;
        }
    };

    template <typename Values>
    size_t Bytes(Values const& values)
    {
        return values.size() * sizeof(values[0]);
    }

    // The filter across: the taps of each column as pairs with their windows.
    struct ColumnsPlan {
        AxisKey m_Key;
        uint64_t m_Digest = 0;
        HorizontalTaps m_Columns;
        // Whether the fast forms take the filter across.
        bool m_Bounded = false;

        static std::unique_ptr<ColumnsPlan> Make(AxisKey const& key)
        {
            auto plan = std::make_unique<ColumnsPlan>();
            TapLists taps = HorizontalTapLists(
                TRect<double>(key.m_Edge, 0, key.m_Length, 0), key.m_DestLength, key.m_First, key.m_Span);
            plan->m_Columns = PairUp(taps, key.m_Mirrored, key.m_Span);
            SmoothStretchRows::MakeWindows(plan->m_Columns, key.m_Span);
            plan->m_Bounded = taps.Within(SmoothStretchRows::kHorizontalBound);
            return plan;
        }

        size_t Bytes() const
        {
            HorizontalTaps const& columns = m_Columns;
            return sizeof(ColumnsPlan) + Engine::Bytes(columns.m_Start) + Engine::Bytes(columns.m_Pairs)
                + Engine::Bytes(columns.m_WindowStart) + Engine::Bytes(columns.m_WindowWeights)
                + Engine::Bytes(columns.m_WindowBias) + Engine::Bytes(columns.m_GroupStart)
                + Engine::Bytes(columns.m_GroupLanes) + Engine::Bytes(columns.m_GroupWeights);
        }
    };

    // The filter down: for each destination row its source rows and their
    // weights (those of weight 0 left out).
    struct RowsPlan {
        AxisKey m_Key;
        uint64_t m_Digest = 0;
        std::vector<uint32_t> m_RowStart;
        std::vector<int32_t> m_Rows;
        std::vector<uint32_t> m_RowWeights;
        // The most source rows one destination row spans, first to last: the
        // filtered rows kept at a time.
        int m_Slots = 1;
        // Whether the fast forms take the filter down.
        bool m_Bounded = false;

        static std::unique_ptr<RowsPlan> Make(AxisKey const& key)
        {
            auto plan = std::make_unique<RowsPlan>();
            TapLists taps = VerticalTapLists(
                TRect<double>(0, key.m_Edge, 0, key.m_Length), key.m_DestLength, key.m_First, key.m_Span);
            plan->m_Bounded = taps.Within(SmoothStretchRows::kVerticalBound);
            plan->m_RowStart.reserve(static_cast<size_t>(taps.Count()) + 1);
            plan->m_RowStart.push_back(0);
            for (int j = 1; j <= taps.Count(); ++j) {
                int32_t first = INT32_MAX, last = INT32_MIN;
                for (Tap const* tap = taps.Begin(j); tap != taps.End(j); ++tap) {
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
            return plan;
        }

        size_t Bytes() const
        {
            return sizeof(RowsPlan) + Engine::Bytes(m_RowStart) + Engine::Bytes(m_Rows) + Engine::Bytes(m_RowWeights);
        }
    };

    // The plans of the latest axes drawn, most recent first: sprites are
    // stretched to the same few sizes over and over, and working a filter
    // out costs as much as drawing a small one. At most kMostPlans are kept,
    // taking at most kCacheBytes together; a larger plan is used once and
    // dropped.
    template <typename Plan>
    class PlanCache {
    public:
        static constexpr size_t kMostPlans = 256;
        static constexpr size_t kCacheBytes = 1 << 19;

        Plan const& Find(AxisKey const& key)
        {
            uint64_t digest = key.Digest();
            for (size_t i = 0; i < m_Plans.size(); ++i) {
                if (m_Plans[i]->m_Digest == digest && m_Plans[i]->m_Key == key) {
                    std::rotate(m_Plans.begin(), m_Plans.begin() + static_cast<ptrdiff_t>(i),
                        m_Plans.begin() + static_cast<ptrdiff_t>(i) + 1);
                    return *m_Plans.front();
                }
            }
            std::unique_ptr<Plan> plan = Plan::Make(key);
            plan->m_Key = key;
            plan->m_Digest = digest;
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
        std::vector<std::unique_ptr<Plan>> m_Plans;
        size_t m_Bytes = 0;
        std::unique_ptr<Plan> m_Uncached;
    };

    // The filter of one geometry, its two axes.
    struct SmoothPlan {
        ColumnsPlan const& m_Across;
        RowsPlan const& m_Down;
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
        PlanCache<ColumnsPlan> m_ColumnPlans;
        PlanCache<RowsPlan> m_RowPlans;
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
        RowsPlan const& down = plan.m_Down;
        filtered.Start(texels, plan.m_Across.m_Columns, filter, down.m_Slots);
        int rows = static_cast<int>(down.m_RowStart.size()) - 1;
        for (int j = 0; j < rows; ++j) {
            uint32_t begin = down.m_RowStart[j], end = down.m_RowStart[j + 1];
            Value const** sources = filtered.Sources(end - begin);
            for (uint32_t k = begin; k < end; ++k)
                sources[k - begin] = filtered.Row(down.m_Rows[k]);
            SmoothStretchRows::RowTaps<Value> taps{ sources, down.m_RowWeights.data() + begin,
                static_cast<int>(end - begin) };
            drawRow(firstRow + static_cast<ptrdiff_t>(j) * pitch, plan.m_Across.m_Columns.Entries(), taps);
        }
    }

    // Draws each destination row from the sums down the columns of its
    // source rows.
    void DrawColumnsFirst(
        uint32_t* firstRow, int pitch, TexelView const& texels, SmoothPlan const& plan, SmoothScratch& scratch)
    {
        RowsPlan const& down = plan.m_Down;
        int width = plan.m_Across.m_Key.m_Span;
        scratch.m_ColumnSums.resize(4 * static_cast<size_t>(width));
        int rows = static_cast<int>(down.m_RowStart.size()) - 1;
        for (int j = 0; j < rows; ++j) {
            uint32_t begin = down.m_RowStart[j], end = down.m_RowStart[j + 1];
            if (scratch.m_TexelRows.size() < end - begin)
                scratch.m_TexelRows.resize(end - begin);
            for (uint32_t k = begin; k < end; ++k)
                scratch.m_TexelRows[k - begin] = texels.Row(down.m_Rows[k]);
            // A row whose sums have no alpha draws nothing.
            if (SmoothStretchRows::SumColumnsFast(scratch.m_ColumnSums.data(), width,
                    SmoothStretchRows::RowTaps<uint32_t>{
                        scratch.m_TexelRows.data(), down.m_RowWeights.data() + begin, static_cast<int>(end - begin) }))
                SmoothStretchRows::DrawColumnsFast(
                    firstRow + static_cast<ptrdiff_t>(j) * pitch, scratch.m_ColumnSums.data(), plan.m_Across.m_Columns);
        }
    }
}

namespace {
    // The smooth stretch of source onto rows of pitch pixels from bits on;
    // false where the source span it would read is empty, and nothing is
    // drawn.
    bool SmoothStretchInto(
        ARGB* bits, int pitch, MemoryImage& source, Rect const& destRect, TRect<double> const& srcRect, bool mirrored)
    {
        // The source span the filter reads, kept inside the image.
        int sx0 = static_cast<int>(std::floor(srcRect.m_X));
        int sy0 = static_cast<int>(std::floor(srcRect.m_Y));
        int sw = static_cast<int>(std::ceil(srcRect.m_X - sx0 + srcRect.m_Width));
        int sh = static_cast<int>(std::ceil(srcRect.m_Y - sy0 + srcRect.m_Height));
        sx0 = std::max(sx0, 0);
        sy0 = std::max(sy0, 0);
        sw = std::min(sw, source.m_Width - sx0);
        sh = std::min(sh, source.m_Height - sy0);
        if (sw < 1 || sh < 1)
            return false;

        // The separable filter, a destination row at a time: the taps of
        // each column (weights to 257) and of each row (weights to 256) are
        // worked out once for the geometry; a row's sums are its source
        // rows' filtered rows times their weights, and their top 16 bits are
        // drawn. A mirrored span's texels are those of the source's own span
        // as far from its right edge; the plan's taps name the source's
        // columns.
        std::vector<uint32_t> scratch;
        TexelView texels
            = TexelView::Make(source, Rect(mirrored ? source.m_Width - sx0 - sw : sx0, sy0, sw, sh), false, scratch);
        SmoothScratch& kept = ThreadScratch();
        SmoothPlan plan{ kept.m_ColumnPlans.Find(
                             AxisKey{ srcRect.m_X, srcRect.m_Width, destRect.m_Width, sx0, sw, mirrored }),
            kept.m_RowPlans.Find(AxisKey{ srcRect.m_Y, srcRect.m_Height, destRect.m_Height, sy0, sh, false }) };
        ARGB* firstRow = bits + static_cast<size_t>(destRect.m_Y) * pitch + destRect.m_X;
        // The fast forms take bounded filters; for a reduction down the
        // columns they sum the columns first, which weighs fewer values.
        bool bounded = plan.m_Across.m_Bounded && plan.m_Down.m_Bounded;
        bool columnsFirst = bounded && plan.m_Across.m_Columns.m_WindowSteps > 0 && destRect.m_Height < sh;
        if (columnsFirst && SmoothStretchRows::WideForms())
            DrawColumnsFirst(firstRow, pitch, texels, plan, kept);
        else if (bounded)
            DrawFiltered<int16_t>(firstRow, pitch, texels, plan, kept.m_Fast, SmoothStretchRows::FilterFast,
                SmoothStretchRows::DrawRowFast);
        else
            DrawFiltered<uint32_t>(firstRow, pitch, texels, plan, kept.m_Plain, SmoothStretchRows::FilterPlain,
                SmoothStretchRows::DrawRowPlain);
        return true;
    }
}

void MemoryImage::SmoothStretchBlt(
    Image* src, Rect const& destRect, TRect<double> const& srcRect, Color const& color, int drawMode)
{
    src->m_Drawn = true;
    SmoothStretch(src->AsMemoryImage(), destRect, srcRect, StretchDirection::Plain);
}

void MemoryImage::SmoothStretchOnto(
    uint32_t* pixels, int pitch, Image* src, Rect const& destRect, TRect<double> const& srcRect)
{
    src->m_Drawn = true;
    if (auto* source = src->AsMemoryImage())
        SmoothStretchInto(pixels, pitch, *source, destRect, srcRect, false);
}

void MemoryImage::SmoothStretch(
    MemoryImage* source, Rect const& destRect, TRect<double> const& srcRect, StretchDirection direction)
{
    ARGB* bits = GetBits();
    if (source && SmoothStretchInto(bits, m_Width, *source, destRect, srcRect, direction == StretchDirection::Mirrored))
        MarkBitsChanged();
}

}
