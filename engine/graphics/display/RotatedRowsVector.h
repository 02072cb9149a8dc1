#pragma once

#include "engine/graphics/display/RotatedBlocks.h"

// The blocks of the rotated rows, written once against a lane type L that
// holds L::kPixels pixels to a register, one to a 32-bit lane, and says how
// texels are gathered and surface pixels loaded and stored. SurfaceSimdAvx2.cpp
// and SurfaceSimdAvx512.cpp instantiate it with their own lane types, each
// compiled for its instruction set; include it only there, after every other
// header.
//
// Every weight, product and sum is the plain form's: the weights are exact
// 16-bit high products and each weighted channel sum (below 2^16) adds up
// multiply-adds of 16-bit pairs. The texels of a block at a small angle come
// from plain loads of the few source rows it touches, taken as they lie where
// its columns follow one another and else moved into place by index; the
// others are gathered. A lane type with L::kPartBlocks draws the last pixels
// of a run, fewer than a block, in a block of their own whose other lanes are
// left out of every load and store; with the others the last block is the one
// that ends with the run, its lanes drawn already left as they are.

namespace Engine::SurfaceFormat {

template <typename L>
struct RotatedWalk {
    using V = typename L::V;
    using Mask = typename L::Mask;
    static constexpr int kPixels = L::kPixels;

    // The bilinear samples of a block's positions, one in each 32-bit lane:
    // the total weight and the weighted sum of each channel, as
    // SampleBilinearPlain gives them.
    struct Sample {
        V m_Total;
        V m_Sum[3];
    };

    // The positions of a block, start + i × step for every lane i.
    static V Positions(int32_t start, int32_t step)
    {
        return L::Add32(L::Set32(uint32_t(start)), L::MulLow32(L::Iota(), L::Set32(uint32_t(step))));
    }

    // Asks for the two source rows below the two a position reads, at a
    // position ahead of the blocks. At a small angle each destination row
    // reads one source row that the row above it did not (the one below), so
    // fetching that row only when a block reaches it stalls the blocks; the
    // rows two and three below are those the next two destination rows meet
    // first, asked for a whole row ahead. At larger angles the positions
    // scatter and the gathers' loads do not start the processor's own
    // prefetch either.
    static void PrefetchTexels(TexelView const& texels, int32_t u, int32_t v)
    {
        PrefetchBelow(texels,
            reinterpret_cast<uintptr_t>(texels.m_Pixels)
                + static_cast<uintptr_t>((static_cast<intptr_t>(v >> 16) * texels.m_Pitch + (u >> 16)) * 4));
    }

    // The same for the texel at address at, two rows above those asked for.
    // The address is only asked for, never read, so it may lie outside the
    // view.
    static void PrefetchBelow(TexelView const& texels, uintptr_t at)
    {
        auto rowBytes = static_cast<uintptr_t>(static_cast<intptr_t>(texels.m_Pitch) * 4);
        _mm_prefetch(reinterpret_cast<char const*>(at + 2 * rowBytes), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<char const*>(at + 3 * rowBytes), _MM_HINT_T0);
    }

    // How far ahead of a block PrefetchTexels asks, in pixels.
    static constexpr int kTexelsAhead = 4 * kPixels;

    // How many pixels of a run drawn from the window ask for the rows below
    // them once: those whose texels fill a cache line of 64 bytes at a small
    // angle, so that the blocks ask for each line once.
    static constexpr int kPixelsAsking = std::max(kPixels, 16);

    // How the columns of a block's positions lie: one after the other from
    // the leftmost, or in any order.
    enum class Columns { Consecutive, Any };

    // The left and right texels of a source row for a block's positions:
    // with consecutive columns, the kPixels texels from the leftmost column
    // and those one further on; else the left ones picked from the kPixels
    // texels from the leftmost column (leftAt holding each position's column
    // less that one), the right ones from the kPixels that end at the
    // rightmost column's right neighbour (rightAt likewise).
    template <Columns kColumns>
    static void PickFromRow(
        uint32_t const* row, int32_t leftmost, int32_t rightmost, V leftAt, V rightAt, V& left, V& right)
    {
        if constexpr (kColumns == Columns::Consecutive) {
            left = L::LoadRow(row + leftmost);
            right = L::LoadRow(row + leftmost + 1);
        } else {
            left = L::Permute32(L::LoadRow(row + leftmost), leftAt);
            right = L::Permute32(L::LoadRow(row + (rightmost - (kPixels - 2))), rightAt);
        }
    }

    // The most source rows the positions of a block may lie on for
    // LoadTexelWindow: for eight positions three, as they always do up to an
    // angle of about 0.28 radians (seven steps go down at most two rows); for
    // sixteen six, up to about 0.34 radians, where their columns still span
    // fourteen or fifteen. Each row more costs two loads and four selects,
    // still fewer than the gathers.
    static constexpr int kWindowRows = kPixels == 16 ? 6 : 3;

    // How far the leftmost, rightmost, top and bottom positions of a block
    // lie from its first, for its steps.
    struct Reach {
        int64_t m_Left = 0;
        int64_t m_Right = 0;
        int64_t m_Top = 0;
        int64_t m_Bottom = 0;
    };

    static Reach BlockReach(int32_t du, int32_t dv)
    {
        int64_t across = (kPixels - 1) * int64_t(du), down = (kPixels - 1) * int64_t(dv);
        return { std::min<int64_t>(0, across), std::max<int64_t>(0, across), std::min<int64_t>(0, down),
            std::max<int64_t>(0, down) };
    }

    // Whether the 16.16 sums of a block's positions from (u, v) do not wrap.
    static bool SumsFit(int32_t u, int32_t v, Reach const& reach)
    {
        return u + reach.m_Left >= INT32_MIN && u + reach.m_Right <= INT32_MAX && v + reach.m_Top >= INT32_MIN
            && v + reach.m_Bottom <= INT32_MAX;
    }

    // The rectangle of texels a block's positions from (u, v) lie in, their
    // sums fitting: their leftmost and rightmost columns and their top and
    // bottom rows.
    struct Extent {
        int32_t m_Left = 0;
        int32_t m_Right = 0;
        int32_t m_Top = 0;
        int32_t m_Bottom = 0;
    };

    static Extent BlockExtent(int32_t u, int32_t v, Reach const& reach)
    {
        return { int32_t((u + reach.m_Left) >> 16), int32_t((u + reach.m_Right) >> 16),
            int32_t((v + reach.m_Top) >> 16), int32_t((v + reach.m_Bottom) >> 16) };
    }

    // Whether LoadWindow reads the texels of positions lying in extent.
    static bool FitsWindow(Extent const& extent)
    {
        int32_t columns = extent.m_Right - extent.m_Left;
        return columns >= kPixels - 2 && columns <= kPixels - 1 && extent.m_Bottom - extent.m_Top < kWindowRows;
    }

    // Whether the positions of every block of a run of count pixels fit the
    // window, so that the blocks need not ask: the run's 16.16 sums do not
    // wrap, and kPixels - 1 steps cross kPixels - 2 to kPixels - 1 columns
    // and fewer than kWindowRows - 1 rows, which is then so from wherever the
    // block starts. A run at a small angle does (the logo swinging).
    static bool RunFitsWindow(int count, int32_t u, int32_t v, int32_t du, int32_t dv)
    {
        int64_t lastU = int64_t(u) + (count - 1) * int64_t(du);
        int64_t lastV = int64_t(v) + (count - 1) * int64_t(dv);
        if (count < kPixels || lastU != int32_t(lastU) || lastV != int32_t(lastV))
            return false;
        int64_t across = (kPixels - 1) * std::abs(int64_t(du));
        int64_t down = (kPixels - 1) * std::abs(int64_t(dv));
        return across >= int64_t(kPixels - 2) << 16 && across <= int64_t(kPixels - 1) << 16
            && down < int64_t(kWindowRows - 1) << 16;
    }

    // The texels of a block's positions as SampleBilinearPlain reads them, in
    // lane order: the left and right texels of each position's row (texel[0],
    // texel[1]) and of the row below it (texel[2], texel[3]), from plain loads
    // of the source rows, for positions lying in an extent that FitsWindow,
    // as those of a row drawn at a small angle do. Each row's two loads, from
    // the leftmost column and up to the rightmost one's right neighbour, then
    // cover every texel the positions use and read nothing outside the
    // rectangle of texels they span, which a view holds whole as it holds the
    // texels themselves.
    template <Columns kColumns>
    static void LoadWindow(TexelView const& texels, Extent const& extent, V us, V vs, V (&texel)[4])
    {
        int32_t leftmost = extent.m_Left, rightmost = extent.m_Right, top = extent.m_Top;
        V leftAt = L::Zero(), rightAt = L::Zero();
        if constexpr (kColumns == Columns::Any) {
            V columns = L::ShiftRightSigned32(us, 16);
            leftAt = L::Sub32(columns, L::Set32(uint32_t(leftmost)));
            rightAt = L::Sub32(columns, L::Set32(uint32_t(rightmost - (kPixels - 1))));
        }
        // Every position's texels from rows top and top + 1 first. Then, for
        // each further row down to bottom + 1, the positions below the row
        // before it move down one: their upper texels are the row before's,
        // their lower ones the new row's.
        uint32_t const* row = texels.Row(top);
        PickFromRow<kColumns>(row, leftmost, rightmost, leftAt, rightAt, texel[0], texel[1]);
        row += texels.m_Pitch;
        PickFromRow<kColumns>(row, leftmost, rightmost, leftAt, rightAt, texel[2], texel[3]);
        V upperLeft = texel[2], upperRight = texel[3];
        V rows = L::ShiftRightSigned32(vs, 16);
        // (The bound is a constant so that the loop unrolls, its texels
        // staying in registers.)
        for (int r = 2; r <= kWindowRows; ++r) {
            if (r > extent.m_Bottom - top + 1)
                break;
            V lowerLeft, lowerRight;
            row += texels.m_Pitch;
            PickFromRow<kColumns>(row, leftmost, rightmost, leftAt, rightAt, lowerLeft, lowerRight);
            Mask lower = L::Greater32(rows, L::Set32(uint32_t(top + r - 2)));
            texel[0] = L::Select(lower, upperLeft, texel[0]);
            texel[1] = L::Select(lower, upperRight, texel[1]);
            texel[2] = L::Select(lower, lowerLeft, texel[2]);
            texel[3] = L::Select(lower, lowerRight, texel[3]);
            upperLeft = lowerLeft;
            upperRight = lowerRight;
        }
    }

    // LoadWindow for the positions of a block starting at (u, v) where they
    // fit the window and their 16.16 sums do not wrap within the block;
    // returns false, having read nothing, elsewhere.
    static bool LoadTexelWindow(
        TexelView const& texels, int32_t u, int32_t v, Reach const& reach, V us, V vs, V (&texel)[4])
    {
        if (!SumsFit(u, v, reach))
            return false;
        Extent extent = BlockExtent(u, v, reach);
        if (!FitsWindow(extent))
            return false;
        LoadWindow<Columns::Any>(texels, extent, us, vs, texel);
        return true;
    }

    // Each position's first texel as an index into the view's pixels.
    static V TexelIndex(TexelView const& texels, V us, V vs)
    {
        return L::Add32(L::MulLow32(L::ShiftRightSigned32(vs, 16), L::Set32(uint32_t(texels.m_Pitch))),
            L::ShiftRightSigned32(us, 16));
    }

    // The bilinear samples of the texels of a block's positions. Tinted, the
    // weights are taken with the colour's alpha (at most 255).
    static Sample Weigh(V const (&texel)[4], V us, V vs, uint32_t colorAlpha, bool tinted)
    {
        // Each lane holds a position's left texel of a source row in its low
        // 16-bit half and the right one in its high half, so that one
        // multiply-add weighs both: the weights of the pair, then each
        // channel of the pair, a byte in each half. The fractions 1 ..
        // 0xFFFF are the positions' low 16 bits with the lowest one set,
        // their complements 0x10000 less, which is their 16-bit negation.
        V one = L::Set32(1);
        V fx = L::PickBytes(L::Or(us, one), 0x01000100);
        V fy = L::PickBytes(L::Or(vs, one), 0x01000100);
        V across = L::OddWords(L::Sub16(L::Zero(), fx), fx);
        V const down[2] = { L::Sub16(L::Zero(), fy), fy };
        V bytes = L::Set32(0x00FF00FF);
        V weights = L::Zero();
        Sample sample{ L::Zero(), { L::Zero(), L::Zero(), L::Zero() } };
        for (int pair = 0; pair < 2; ++pair) {
            V left = texel[2 * pair], right = texel[2 * pair + 1];
            // Blue and green of both texels, and red and alpha.
            V low = L::OddWords(left, L::ShiftLeft32(right, 16));
            V high = L::OddWords(L::ShiftRight32(left, 16), right);
            V weight = L::MulHigh16(L::MulHigh16(across, down[pair]), L::ShiftRight16(high, 8));
            // Below 255 × 255 before the shift, so the 16-bit product is exact.
            if (tinted)
                weight = L::ShiftRight16(L::MulLow16(weight, L::Set32(colorAlpha * 0x10001)), 8);
            weights = L::Add16(weights, weight);
            sample.m_Sum[BLUE] = L::Add32(sample.m_Sum[BLUE], L::MulAdd16(L::And(low, bytes), weight));
            sample.m_Sum[GREEN] = L::Add32(sample.m_Sum[GREEN], L::MulAdd16(L::ShiftRight16(low, 8), weight));
            sample.m_Sum[RED] = L::Add32(sample.m_Sum[RED], L::MulAdd16(L::And(high, bytes), weight));
        }
        sample.m_Total = L::MulAdd16(weights, L::Set32(0x10001));
        return sample;
    }

    // How the blocks of a walk find their texels: each asking whether its
    // positions fit the window and gathering them where they do not, or all
    // from the window, the whole run having been found to fit it.
    enum class Texels { PerBlock, WholeRun };

    // What the blocks of a run share. The view is a copy, which the stores
    // to the surface cannot change, so that it need not be read again.
    struct Run {
        TexelView m_Texels;
        Reach m_Reach;
        // From the window, the texels kTexelsAhead pixels on lie about this
        // far (in texels) from the window's top-left one.
        intptr_t m_WindowAhead = 0;
        // With steps to the right of at most one column, the fraction of a
        // block's first position from which its kPixels - 1 steps cross as
        // many columns, each its own; above any fraction for other steps.
        int32_t m_ConsecutiveFrom = 0;
        uint32_t m_ColorAlpha = 0;
        bool m_Tinted = false;
    };

    // Walks a run a block at a time, handing each block with a covered pixel
    // to blend(i, sample, uncovered), uncovered holding the pixels whose
    // texels have no weight (and, in a last block, the lanes past the run's
    // end or drawn already); returns how many pixels it did: all of a run of
    // a block or more.
    template <typename Blend>
    static int Walk(int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv,
        Blend const& blend, uint32_t colorAlpha = 0, bool tinted = false)
    {
        Run run{ texels, BlockReach(du, dv),
            static_cast<intptr_t>((int64_t(kTexelsAhead) * dv) >> 16) * texels.m_Pitch
                + static_cast<intptr_t>((int64_t(kTexelsAhead) * du) >> 16),
            du > 0 && du <= 0x10000 ? (kPixels - 1) * (0x10000 - du) : 0x10000, colorAlpha, tinted };
        if (RunFitsWindow(count, u, v, du, dv))
            return WalkBlocks<Texels::WholeRun>(count, run, u, v, du, dv, blend);
        return WalkBlocks<Texels::PerBlock>(count, run, u, v, du, dv, blend);
    }

    // Draws the block of pixels i .. i + kPixels - 1 of a run, at positions
    // (us, vs) from (u, v), its first drawn lanes weighing nothing so that
    // they stay as they are. From the window it asks for the rows below the
    // texels the run reaches kTexelsAhead pixels on, once every
    // kPixelsAsking pixels.
    template <Texels kTexels, typename Blend>
    static void Block(int i, Run const& run, int32_t u, int32_t v, V us, V vs, Blend const& blend, int drawn = 0)
    {
        TexelView const& texels = run.m_Texels;
        V texel[4];
        if constexpr (kTexels == Texels::WholeRun) {
            Extent extent = BlockExtent(u, v, run.m_Reach);
            if (i % kPixelsAsking == 0)
                PrefetchBelow(texels,
                    reinterpret_cast<uintptr_t>(texels.Row(extent.m_Top) + extent.m_Left)
                        + static_cast<uintptr_t>(run.m_WindowAhead * 4));
            if ((u & 0xFFFF) >= run.m_ConsecutiveFrom)
                LoadWindow<Columns::Consecutive>(texels, extent, us, vs, texel);
            else
                LoadWindow<Columns::Any>(texels, extent, us, vs, texel);
        } else {
            if (!LoadTexelWindow(texels, u, v, run.m_Reach, us, vs, texel))
                L::GatherPairs(texels.m_Pixels, texels.m_Pitch, TexelIndex(texels, us, vs), texel);
        }
        Sample sample = Weigh(texel, us, vs, run.m_ColorAlpha, run.m_Tinted);
        if (drawn > 0)
            sample.m_Total
                = L::Select(L::Greater32(L::Iota(), L::Set32(uint32_t(drawn - 1))), sample.m_Total, L::Zero());
        Mask uncovered = L::Equal32(sample.m_Total, L::Zero());
        if (!L::All(uncovered))
            blend(i, sample, uncovered);
    }

    template <Texels kTexels, typename Blend>
    static int WalkBlocks(int count, Run const& run, int32_t u, int32_t v, int32_t du, int32_t dv, Blend const& blend)
    {
        TexelView const& texels = run.m_Texels;
        V us = Positions(u, du), vs = Positions(v, dv);
        // u and v follow the blocks' first positions.
        int32_t blockStepU = static_cast<int32_t>(uint32_t(du) * uint32_t(kPixels));
        int32_t blockStepV = static_cast<int32_t>(uint32_t(dv) * uint32_t(kPixels));
        V stepU = L::Set32(uint32_t(blockStepU)), stepV = L::Set32(uint32_t(blockStepV));
        int32_t aheadU = Advance(u, du, kTexelsAhead);
        int32_t aheadV = Advance(v, dv, kTexelsAhead);
        // The blocks ask kTexelsAhead pixels ahead of themselves, so the
        // rows below the run's first pixels are asked for here.
        for (int k = 0; k < kTexelsAhead && k < count; k += kTexels == Texels::WholeRun ? kPixelsAsking : kPixels)
            PrefetchTexels(texels, Advance(u, du, k), Advance(v, dv, k));
        int i = 0;
        for (; i + kPixels <= count; i += kPixels, us = L::Add32(us, stepU), vs = L::Add32(vs, stepV),
                                                   u = Step(u, blockStepU), v = Step(v, blockStepV)) {
            if constexpr (kTexels == Texels::PerBlock) {
                PrefetchTexels(texels, aheadU, aheadV);
                aheadU = Step(aheadU, blockStepU);
                aheadV = Step(aheadV, blockStepV);
            }
            Block<kTexels>(i, run, u, v, us, vs, blend);
        }
        if constexpr (L::kPartBlocks) {
            if (i < count) {
                // Only the part's lanes read their texels; the others weigh
                // nothing and are left as uncovered.
                Mask part = L::PartMask(count - i);
                V texel[4];
                L::GatherPairs(texels.m_Pixels, texels.m_Pitch, TexelIndex(texels, us, vs), texel, part);
                Sample sample = Weigh(texel, us, vs, run.m_ColorAlpha, run.m_Tinted);
                Mask uncovered = L::OrNot(L::Equal32(sample.m_Total, L::Zero()), part);
                if (!L::All(uncovered))
                    blend(i, sample, uncovered);
                i = count;
            }
        } else if (i < count && i > 0) {
            // The block that ends with the run, its lanes drawn already
            // weighing nothing so that they stay as they are.
            int drawn = i + kPixels - count;
            u = Advance(u, du, -drawn);
            v = Advance(v, dv, -drawn);
            Block<kTexels>(count - kPixels, run, u, v, Positions(u, du), Positions(v, dv), blend, drawn);
            i = count;
        }
        return i;
    }
};

// RotatedWhiteRow8888's blend of a block. Each channel's (sum with its low
// byte cleared + channel × (256 - A)) >> 8 is the sum >> 8 plus
// (channel × (256 - A)) >> 8, the sum's part being a multiple of 256.
template <typename L>
struct WhiteBlock8888 {
    using V = typename L::V;
    uint32_t* m_Row;

    void operator()(int i, typename RotatedWalk<L>::Sample const& sample, typename L::Mask uncovered) const
    {
        V high = L::Set32(0xFF00);
        V inverse = L::Sub32(L::Set32(256), sample.m_Total);
        V d = L::template LoadPixels<XRGB8888>(m_Row + i, uncovered);
        V sums = L::Or(L::Or(L::ShiftLeft32(L::And(sample.m_Sum[RED], high), 8), L::And(sample.m_Sum[GREEN], high)),
            L::ShiftRight32(sample.m_Sum[BLUE], 8));
        V blueRed = L::ShiftRight16(
            L::MulLow16(L::And(d, L::Set32(0x00FF00FF)), L::Or(inverse, L::ShiftLeft32(inverse, 16))), 8);
        V green = L::And(L::MulLow16(L::And(L::ShiftRight32(d, 8), L::Set32(0xFF)), inverse), high);
        L::template StorePixels<XRGB8888>(m_Row + i, L::Add32(sums, L::Or(blueRed, green)), d, uncovered);
    }
};

// RotatedTintRow's blend of a block: RotatedTint::Apply in 32-bit lanes,
// every product and shift as the plain form's.
template <typename L, typename F>
struct TintBlock {
    using V = typename L::V;
    typename F::Pixel* m_Row;
    RotatedTint<F> const& m_Tint;

    void operator()(int i, typename RotatedWalk<L>::Sample const& sample, typename L::Mask uncovered) const
    {
        V d = L::template LoadPixels<F>(m_Row + i, uncovered);
        V inverse = L::Sub32(L::Set32(256), sample.m_Total);
        V mixed = L::Zero();
        for (int c = RED; c <= BLUE; ++c) {
            V sum = c == BLUE ? L::ShiftRight32(sample.m_Sum[c], 8) : sample.m_Sum[c];
            int down = static_cast<int>(c == BLUE ? 16 - F::kBits[c] : 24 - F::kBits[c]);
            V field = L::ShiftRight32(L::MulLow32(sum, L::Set32(m_Tint.m_Scale[c])), down);
            V mask = L::Set32(F::kMask[c]);
            V dimmed = L::And(L::ShiftRight32(L::MulLow32(L::And(d, mask), inverse), 8), mask);
            mixed = L::Add32(mixed, L::Add32(L::ShiftLeft32(field, static_cast<int>(F::kShift[c])), dimmed));
        }
        L::template StorePixels<F>(m_Row + i, mixed, d, uncovered);
    }
};

// RotatedWhiteRow16's blend of a block: CombineWhite16 in 32-bit lanes.
template <typename L, typename F>
struct WhiteBlock16 {
    using V = typename L::V;
    typename F::Pixel* m_Row;

    // Each channel's sum >> 8 down to its bits, at its place in a pixel of
    // F: the sum's top bits (of 16) kept and moved to the channel's place. A
    // channel at the bottom of the pixel needs only the shift.
    static V PlaceSums(typename RotatedWalk<L>::Sample const& sample)
    {
        V q = L::Zero();
        for (int c = RED; c <= BLUE; ++c) {
            int up = static_cast<int>(F::kShift[c] + F::kBits[c]) - 16;
            V top = F::kShift[c] == 0 ? sample.m_Sum[c]
                                      : L::And(sample.m_Sum[c], L::Set32((0xFFFFu << (16 - F::kBits[c])) & 0xFFFF));
            q = L::Or(q, up >= 0 ? L::ShiftLeft32(top, up) : L::ShiftRight32(top, -up));
        }
        return q;
    }

    // 16-bit pixels of F in the spread form.
    static V Spread(V pixels) { return L::And(L::Or(pixels, L::ShiftLeft32(pixels, 16)), L::Set32(F::kSpreadMask)); }

    void operator()(int i, typename RotatedWalk<L>::Sample const& sample, typename L::Mask uncovered) const
    {
        V q = PlaceSums(sample);
        // Where every pixel's texels weigh so much that it keeps nothing of
        // itself (k = 0, a total weight above 248, so every pixel is
        // covered), the sums are the pixels and the surface is not read.
        if (L::All(L::Greater32(sample.m_Total, L::Set32(248)))) {
            L::template StorePixels<F>(m_Row + i, q, q, uncovered);
            return;
        }
        V k = L::ShiftRight32(L::Sub32(L::Set32(256), sample.m_Total), 3);
        V d = L::template LoadPixels<F>(m_Row + i, uncovered);
        V mixed = L::Add32(L::And(L::ShiftRight32(L::MulLow32(k, Spread(d)), 5), L::Set32(F::kSpreadMask)), Spread(q));
        mixed = L::Or(L::ShiftRight32(mixed, 16), mixed);
        L::template StorePixels<F>(m_Row + i, mixed, d, uncovered);
    }
};

// The blocks of the rotated rows of F in the lanes of L.
template <typename L, typename F>
struct RotatedBlocksOf {
    using Pixel = typename F::Pixel;

    static int White(Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv)
    {
        if constexpr (F::kSixteenBit)
            return RotatedWalk<L>::Walk(count, texels, u, v, du, dv, WhiteBlock16<L, F>{ row });
        else
            return RotatedWalk<L>::Walk(count, texels, u, v, du, dv, WhiteBlock8888<L>{ row });
    }

    static int Tint(Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv,
        RotatedTint<F> const& tint)
    {
        if (tint.m_ColorAlpha > 255)
            return 0;
        return RotatedWalk<L>::Walk(count, texels, u, v, du, dv, TintBlock<L, F>{ row, tint }, tint.m_ColorAlpha, true);
    }

    static constexpr RotatedBlocks<F> kBlocks{ White, Tint };
};

// The blocks of every surface format in the lanes of L.
template <typename L>
inline constexpr RotatedBlockSet kRotatedBlockSet{ RotatedBlocksOf<L, RGB565>::kBlocks,
    RotatedBlocksOf<L, RGB555>::kBlocks, RotatedBlocksOf<L, XRGB8888>::kBlocks };

}
