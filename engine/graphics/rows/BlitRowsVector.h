#pragma once

#include "engine/graphics/rows/BlitRows.h"

// The vector forms of the row kernels, written once against a lane type L
// that says how a register of L::kPixels pixels is loaded, worked on in 16-bit
// lanes (widened to blue, green, red, alpha per pixel, or as the two halves
// of each packed pixel) and combined. BlitRowsSse2.cpp and
// BlitRowsAvx2.cpp instantiate it with their own lane types, each compiled for
// its instruction set; include it only there, after every other header.
//
// The arithmetic is exactly that of the plain forms, down to the separately
// floored blue term of the paired rules. Blocks whose pixels are all skipped,
// all copied or all drawn onto an opaque destination take shortcuts that give
// the same pixels with less work. Rows with colour channels outside 0..255
// go to the plain forms.

namespace Engine::BlitRows {

template <class L>
struct VectorRows {
    using V = typename L::V;
    static constexpr int kStep = L::kPixels;
    // Lane masks of a widened pixel for L::Blend16.
    static constexpr int kBlueLane = 1;

    static bool InRange(Color const& color)
    {
        auto ok = [](int32_t channel) { return channel >= 0 && channel <= 255; };
        return ok(color.m_Red) && ok(color.m_Green) && ok(color.m_Blue) && ok(color.m_Alpha);
    }

    static V AlphaMask() { return L::Set32(0xFF000000); }

    // floor(x / 255) for 16-bit lanes.
    static V Divide255(V x) { return L::template ShiftRight16<7>(L::MulHigh16(x, L::Set16(0x8081))); }

    static bool AllOpaque(V pixels) { return L::AllSet(pixels, AlphaMask()); }
    static bool AllEmpty(V pixels) { return L::AllClear(pixels, AlphaMask()); }

    // The paired mix of packed pixels, each with its weight w (0..255) in
    // both 16-bit halves: (D (256 - w) + S w) / 256 for green, red and blue,
    // the two terms of red and blue floored apart and added across the whole
    // 32 bits, as the plain rule does; the alpha byte is left for the caller
    // to set. Red and blue are taken in place and green from the top halves
    // shifted down, so that no lane is widened or narrowed, and the green
    // byte of its sum is put between them.
    static V PairedMix(V dest, V src, V weight)
    {
        V redBlue = L::Set32(0x00FF00FF);
        V destWeight = L::Sub16(L::Set16(256), weight);
        V destRedBlue = L::MulLow16(L::And(dest, redBlue), destWeight);
        V srcRedBlue = L::MulLow16(L::And(src, redBlue), weight);
        V destGreen = L::MulLow16(L::template ShiftRight16<8>(dest), destWeight);
        V srcGreen = L::MulLow16(L::template ShiftRight16<8>(src), weight);
        V sumRedBlue = L::Add32(L::template ShiftRight32<8>(destRedBlue), L::template ShiftRight32<8>(srcRedBlue));
        return L::Select(L::Set32(0xFF00), L::Add16(destGreen, srcGreen), sumRedBlue);
    }

    // A weight per pixel (0..255, in 32-bit lanes) in both 16-bit halves, as
    // the mixes of packed pixels take it.
    static V BothHalves(V w32) { return L::Or(w32, L::template ShiftLeft32<16>(w32)); }

    // N = Da + (255 - Da) a / 255 and w = 255 a / N of Over for source weights
    // a (0..255, one per 32-bit lane). Onto a wholly opaque block N is 255 and
    // w is a, so the division is left out. Lanes with a = 0 get a weight that
    // the callers throw away.
    static void OverWeights(V dest, V a32, V& n32, V& w32)
    {
        if (AllOpaque(dest)) {
            n32 = L::Set32(255);
            w32 = a32;
            return;
        }
        V da = L::template ShiftRight32<24>(dest);
        n32 = L::Add32(da, Divide255(L::MulLow16(L::Sub32(L::Set32(255), da), a32)));
        V denominator = L::Or(n32, L::And(L::Equal32(a32, L::Zero()), L::Set32(1)));
        w32 = L::Quotient32(L::MulLow16(a32, L::Set32(255)), denominator);
    }

    // Puts N into the alpha of the packed colours and keeps the destination
    // where the source weight is 0.
    static V FinishOver(V colours, V n32, V empty, V dest)
    {
        V blended = L::Or(L::AndNot(AlphaMask(), colours), L::template ShiftLeft32<24>(n32));
        return L::Select(empty, dest, blended);
    }

    // How a block reaches its pixels: a whole register, or the first m_Count
    // pixels of one at the end of a row (the others read as transparent
    // black and are not written).
    struct WholeBlock {
        V Load(uint32_t const* p) const { return L::Load(p); }
        void Store(uint32_t* p, V v) const { L::Store(p, v); }
    };
    struct PartBlock {
        int m_Count;
        V Load(uint32_t const* p) const { return L::LoadPart(p, m_Count); }
        void Store(uint32_t* p, V v) const { L::StorePart(p, v, m_Count); }
    };

    // Whether the area is too large to be in the caches: 256 x 256 pixels or more.
    static bool OutOfCache(BlitArea const& area) { return int64_t(area.m_Width) * area.m_Height >= 256 * 256; }

    // Where EachBlock finds the empty runs of the source's rows: Length(src,
    // i) is the number of pixels from an empty pixel i to the end of its run
    // within its row (at most 255), and Start(src, count) the first pixel of
    // a row of count pixels to work on. They come from the source's alpha
    // run-length table, empty meaning alpha 0 ...
    struct TableRuns {
        uint8_t const* m_Row = nullptr;
        ptrdiff_t m_Pitch = 0;

        bool Given() const { return m_Row != nullptr; }
        ptrdiff_t Length(uint32_t const*, ptrdiff_t i) const { return m_Row[i]; }
        ptrdiff_t Start(uint32_t const* src, ptrdiff_t) const
        {
            return src[0] >> 24 == 0 ? m_Row[0] & ~(kStep - 1) : 0;
        }
        void Prefetch(ptrdiff_t i, int rowsAhead) const { __builtin_prefetch(m_Row + i + rowsAhead * m_Pitch); }
        void NextRow() { m_Row += m_Pitch; }
    };
    // ... or from the top bytes of the source's own pixels, empty meaning
    // black, as the additive amounts keep them (Kernels::m_AddWeighed). With
    // m_WholeRows a row is stepped over only when it is empty to its end:
    // the others keep their number of blocks, which the end of the loop
    // over them is then predicted by.
    struct PixelRuns {
        bool m_WholeRows = false;

        bool Given() const { return true; }
        ptrdiff_t Length(uint32_t const* src, ptrdiff_t i) const { return src[i] >> 24; }
        ptrdiff_t Start(uint32_t const* src, ptrdiff_t count) const
        {
            // 0 where the first pixel adds.
            ptrdiff_t run = Length(src, 0);
            if (m_WholeRows)
                return run >= count ? count : 0;
            return run & ~(kStep - 1);
        }
        void Prefetch(ptrdiff_t, int) const { }
        void NextRow() { }
    };

    // Runs block(dest, src, access) on every L::kPixels pixels of each row of
    // the area. A block returns true when it left the destination alone
    // because every source pixel was empty; with the runs given the rest of
    // that empty run is then stepped over, by whole blocks, and so is an
    // empty run that starts a row, found by one test of its first pixel
    // rather than by a block's test that a soft sprite's rows would make go
    // either way. A kernel that works on transparent pixels too is given no
    // run-length table.
    template <class Block>
    static void EachBlock(BlitArea const& area, Block const& block)
    {
        EachBlock(area, block, TableRuns{ area.m_Runs, area.m_Runs ? area.m_RunsPitch : 0 });
    }

    template <class Block, class Runs>
    static void EachBlock(BlitArea const& area, Block const& block, Runs runs)
    {
        // Taken apart first: the blocks' stores could otherwise be the area's
        // own fields, read again for every row.
        ptrdiff_t const count = area.m_Width;
        int const height = area.m_Height;
        ptrdiff_t const destPitch = area.m_DestPitch, srcPitch = area.m_SrcPitch;
        uint32_t* dest = area.m_Dest;
        uint32_t const* src = area.m_Src;
        // The rows of an area out of the caches come from memory, and a block
        // whose pixels are skipped makes a branch that waits for them; asked
        // for ahead, they are there when the row gets to them.
        constexpr int kRowsAhead = 2;
        bool prefetch = OutOfCache(area);
        for (int y = 0; y < height; ++y, dest += destPitch, src += srcPitch, runs.NextRow()) {
            ptrdiff_t i = runs.Given() ? runs.Start(src, count) : 0;
            // Rows two below are asked for while this one is worked on.
            int ahead = prefetch && y + kRowsAhead < height ? kRowsAhead : 0;
            ptrdiff_t destAhead = ahead * destPitch, srcAhead = ahead * srcPitch;
            for (ptrdiff_t last = count - kStep; i <= last;) {
                if (ahead > 0) {
                    __builtin_prefetch(src + i + srcAhead);
                    __builtin_prefetch(dest + i + destAhead);
                    if (runs.Given())
                        runs.Prefetch(i, ahead);
                }
                bool empty = block(dest + i, src + i, WholeBlock{});
                ptrdiff_t skip = empty && runs.Given() ? runs.Length(src, i) & ~(kStep - 1) : 0;
                i += skip > kStep ? skip : kStep;
            }
            if (i < count)
                block(dest + i, src + i, PartBlock{ static_cast<int>(count - i) });
        }
    }

    static void OpaqueOver(BlitArea const& area)
    {
        EachBlock(area, [](uint32_t* out, uint32_t const* in, auto access) {
            V s = access.Load(in);
            // One test tells the blocks to blend, the most of a soft
            // sprite's, from those wholly empty or wholly opaque.
            if (!L::SomeSetSomeClear(s, AlphaMask())) {
                if (AllEmpty(s))
                    return true;
                access.Store(out, s);
                return false;
            }
            V sourceAlpha = L::And(s, AlphaMask());
            V opaque = L::Equal32(sourceAlpha, AlphaMask());
            V empty = L::Equal32(sourceAlpha, L::Zero());
            V d = access.Load(out);
            V blended = L::Or(PairedMix(d, s, L::SpreadAlpha32(s)), AlphaMask());
            access.Store(out, L::Select(empty, d, L::Select(opaque, s, blended)));
            return false;
        });
    }

    // Over of an opaque block onto an opaque block: the paired mix at weight
    // 255 is (d + 255 s) / 256 = s - (d < s) for red and green, and
    // 255 s / 256 = s - (0 < s) for blue, each floored; alpha stays 255.
    static V OpaqueOntoOpaque(V dest, V src)
    {
        V withoutBlue = L::And(dest, L::Set32(0xFFFFFF00));
        return L::Sub8(src, L::Min8(L::SubSaturated8(src, withoutBlue), L::Set32(0x01010101)));
    }

    static void Over(BlitArea const& area)
    {
        EachBlock(area, [](uint32_t* out, uint32_t const* in, auto access) {
            V s = access.Load(in);
            if (AllEmpty(s))
                return true;
            V d = access.Load(out);
            // Both blocks are opaque when every alpha bit is set in their AND.
            if (AllOpaque(L::And(s, d))) {
                access.Store(out, OpaqueOntoOpaque(d, s));
                return false;
            }
            V a32 = L::template ShiftRight32<24>(s);
            V empty = L::Equal32(a32, L::Zero());
            V n32, w32;
            OverWeights(d, a32, n32, w32);
            access.Store(out, FinishOver(PairedMix(d, s, BothHalves(w32)), n32, empty, d));
            return false;
        });
    }

    // Tinted over: Over with weight w of the source scaled by the colour, with
    // the colour rounding of the plain rules, on packed pixels as the paired
    // mix, the alpha byte left for the caller. kRedBlue holds red's multiplier
    // in the top half of each pixel and blue's in the bottom, kGreen green's
    // in the bottom.
    template <bool Grey>
    static V TintedMix(V dest, V src, V weight, V kRedBlue, V kGreen)
    {
        V redBlue = L::Set32(0x00FF00FF);
        V destWeight = L::Sub16(L::Set16(256), weight);
        V destRedBlue = L::template ShiftRight32<8>(L::MulLow16(L::And(dest, redBlue), destWeight));
        V destGreen = L::MulLow16(L::template ShiftRight16<8>(dest), destWeight);
        // Green x weight x colour / 256, from the high and low halves of the product.
        V greenWeighed = L::MulLow16(L::template ShiftRight16<8>(src), weight);
        V greenByte = L::Or(L::template ShiftLeft16<8>(L::MulHigh16(greenWeighed, kGreen)),
            L::template ShiftRight16<8>(L::MulLow16(greenWeighed, kGreen)));
        V srcRedBlue;
        if constexpr (Grey) {
            // Red and blue are first scaled by the grey value, then weighed.
            V scaled = L::And(L::template ShiftRight32<8>(L::MulLow16(L::And(src, redBlue), kRedBlue)), redBlue);
            srcRedBlue = L::template ShiftRight32<8>(L::MulLow16(scaled, weight));
        } else {
            // Red x weight x colour / 256 across the two halves, at red's
            // place shifted down by 8; blue x weight x colour / 65536.
            V weighed = L::MulLow16(L::And(src, redBlue), weight);
            V low = L::MulLow16(weighed, kRedBlue);
            srcRedBlue
                = L::Or(L::MulHigh16(weighed, kRedBlue), L::And(L::template ShiftRight32<16>(low), L::Set32(0xFF00)));
        }
        return L::Select(L::Set32(0xFF00), L::Add16(greenByte, destGreen), L::Add32(srcRedBlue, destRedBlue));
    }

    template <bool Grey>
    static void TintedOverBlocks(BlitArea const& area, Color const& color)
    {
        V kRedBlue = L::Set32(uint32_t(color.m_Red) << 16 | uint32_t(color.m_Blue));
        V kGreen = L::Set32(uint32_t(color.m_Green));
        V colorAlpha = L::Set32(color.m_Alpha);
        EachBlock(area, [kRedBlue, kGreen, colorAlpha](uint32_t* out, uint32_t const* in, auto access) {
            V s = access.Load(in);
            V a32 = Divide255(L::MulLow16(L::template ShiftRight32<24>(s), colorAlpha));
            V empty = L::Equal32(a32, L::Zero());
            // A weight of 0 comes from a transparent pixel or a colour of alpha
            // 0; only the first makes the block part of an empty run.
            if (L::All(empty))
                return AllEmpty(s);
            V d = access.Load(out);
            V n32, w32;
            OverWeights(d, a32, n32, w32);
            V mixed = TintedMix<Grey>(d, s, BothHalves(w32), kRedBlue, kGreen);
            access.Store(out, FinishOver(mixed, n32, empty, d));
            return false;
        });
    }

    static void TintedOver(BlitArea const& area, Color const& color)
    {
        if (!InRange(color))
            Plain().m_TintedOver(area, color);
        else if (color.m_Red == color.m_Green && color.m_Green == color.m_Blue)
            TintedOverBlocks<true>(area, color);
        else
            TintedOverBlocks<false>(area, color);
    }

    enum class AddAmount { Source, SourceByAlpha, Tinted, TintedByAlpha };

    // The amount each source channel adds, as packed pixels with alpha 0.
    template <AddAmount Amount>
    static V AddedAmount(V s, V k)
    {
        if constexpr (Amount == AddAmount::Source) {
            return L::AndNot(AlphaMask(), s);
        } else if constexpr (Amount == AddAmount::SourceByAlpha) {
            // Sc Sa / 256 without widening: blue and red, moved to the top of
            // their 16-bit lanes, as the high halves of their products with Sa;
            // green, moved to the bottom of its lane, as the middle byte of its.
            V alpha = L::SpreadAlpha32(s);
            V blueRed = L::MulHigh16(L::template ShiftLeft16<8>(s), alpha);
            V green = L::MulLow16(L::template ShiftRight16<8>(s), alpha);
            return L::Or(blueRed, L::And(green, L::Set32(0xFF00)));
        } else {
            V low = L::WidenLow(s), high = L::WidenHigh(s);
            return L::AndNot(AlphaMask(), L::Narrow(TintedAmount<Amount>(low, k), TintedAmount<Amount>(high, k)));
        }
    }

    // The tinted amounts in 16-bit lanes, for the colour multipliers k.
    template <AddAmount Amount>
    static V TintedAmount(V src, V k)
    {
        V sk = L::MulLow16(src, k);
        if constexpr (Amount == AddAmount::Tinted) {
            return L::template ShiftRight16<8>(sk);
        } else {
            V alpha = L::SpreadAlpha16(src);
            V redGreen = L::MulHigh16(sk, alpha);
            V blue = L::template ShiftRight16<8>(L::MulLow16(L::template ShiftRight16<8>(sk), alpha));
            return L::template Blend16<kBlueLane>(redGreen, blue);
        }
    }

    template <AddAmount Amount>
    static void AddBlocks(BlitArea const& area, Color const& color)
    {
        constexpr bool kByAlpha = Amount == AddAmount::SourceByAlpha || Amount == AddAmount::TintedByAlpha;
        V k = L::Pixel16(color.m_Blue * color.m_Alpha / 255, color.m_Green * color.m_Alpha / 255,
            color.m_Red * color.m_Alpha / 255, 0);
        // Without the source's alpha every pixel adds, the transparent ones too.
        BlitArea rows = area;
        if (!kByAlpha)
            rows.m_Runs = nullptr;
        EachBlock(rows, [k](uint32_t* out, uint32_t const* in, auto access) {
            V s = access.Load(in);
            // Pixels of alpha 0 add nothing when the amount is weighed by it.
            if (kByAlpha && AllEmpty(s))
                return true;
            access.Store(out, L::AddSaturated8(access.Load(out), AddedAmount<Amount>(s, k)));
            return false;
        });
    }

    static void Add(BlitArea const& area, Color const& color, bool useSourceAlpha)
    {
        bool white = color == Color::White;
        if (!InRange(color))
            Plain().m_Add(area, color, useSourceAlpha);
        else if (white && !useSourceAlpha)
            AddBlocks<AddAmount::Source>(area, color);
        else if (white)
            AddBlocks<AddAmount::SourceByAlpha>(area, color);
        else if (!useSourceAlpha)
            AddBlocks<AddAmount::Tinted>(area, color);
        else
            AddBlocks<AddAmount::TintedByAlpha>(area, color);
    }

    static void AddWeighed(BlitArea const& area)
    {
        // Out of the caches, blocks that add nothing are stepped over, which
        // saves writing their destination back to memory, and so is the empty
        // run that starts a row. In the caches their black is added: a test
        // of each block would go either way along a soft sprite's rim, and a
        // row that starts where the one above did not would mispredict the
        // end of its loop; both cost more than the adds they save. Rows empty
        // to their end, as most of a field of small particles, are stepped
        // over all the same, by one test of their first pixel.
        bool skipEmpty = OutOfCache(area);
        V colours = L::Set32(0x00FFFFFF);
        EachBlock(
            area,
            [skipEmpty, colours](uint32_t* out, uint32_t const* in, auto access) {
                V s = access.Load(in);
                if (skipEmpty && L::AllClear(s, colours))
                    return true;
                access.Store(out, L::AddSaturated8(access.Load(out), L::And(s, colours)));
                return false;
            },
            PixelRuns{ !skipEmpty });
    }

    static void FillOver(BlitArea const& area, Color const& color)
    {
        if (!InRange(color)) {
            Plain().m_FillOver(area, color);
            return;
        }
        // Over with every channel on its own: the unpaired mix for all lanes.
        V a32 = L::Set32(color.m_Alpha);
        V colour = L::Pixel16(color.m_Blue, color.m_Green, color.m_Red, 0);
        auto mix = [colour](V destWide, V weight) {
            V destTerm = L::MulLow16(destWide, L::Sub16(L::Set16(256), weight));
            return L::template ShiftRight16<8>(L::Add16(destTerm, L::MulLow16(colour, weight)));
        };
        // Onto an opaque block every weight is the colour's alpha, so the
        // colour's term and the destination's weight are the same for every
        // block: worked out once, they leave two products and a shift per lane.
        V opaqueWeight = L::Set16(256 - color.m_Alpha);
        V opaqueTerm = L::MulLow16(colour, L::Set16(color.m_Alpha));
        auto opaqueMix = [opaqueWeight, opaqueTerm](V destWide) {
            return L::template ShiftRight16<8>(L::Add16(L::MulLow16(destWide, opaqueWeight), opaqueTerm));
        };
        // The fill reads no source; the destination stands in for one.
        BlitArea rows = area;
        rows.m_Src = area.m_Dest;
        rows.m_SrcPitch = area.m_DestPitch;
        rows.m_Runs = nullptr;
        EachBlock(rows, [a32, mix, opaqueMix](uint32_t* out, uint32_t const*, auto access) {
            V d = access.Load(out);
            if (AllOpaque(d)) {
                access.Store(out, L::Or(L::Narrow(opaqueMix(L::WidenLow(d)), opaqueMix(L::WidenHigh(d))), AlphaMask()));
                return false;
            }
            V n32, w32, wLow, wHigh;
            OverWeights(d, a32, n32, w32);
            L::Spread32(w32, wLow, wHigh);
            V colours = L::Narrow(mix(L::WidenLow(d), wLow), mix(L::WidenHigh(d), wHigh));
            access.Store(out, FinishOver(colours, n32, L::Zero(), d));
            return false;
        });
    }

    // A block of columns within one register's span of texels takes them
    // from one load, moved into place; within two registers' span, from two
    // loads, each lane taking its texel from the one its offset falls in
    // (Permute32 reads an index modulo kStep). The loads start at the
    // block's lowest column, or as near it as the row's end allows. The
    // columns rise or fall evenly, so a row whose blocks span more (a strong
    // shrink) is gathered one by one, whole or from the first such block on:
    // gathering by index does not pay for so few texels. Where lanes cannot
    // be moved by index, the whole row is. Each block's loads and moves are
    // worked out once and used on every row.
    static void GatherRows(uint32_t* out, ptrdiff_t outPitch, uint32_t const* const* rows, int rowCount,
        int32_t const* columns, int count, int width)
    {
        int i = 0;
        if constexpr (L::kPermutes) {
            int32_t spread = count > 1 ? columns[count - 1] - columns[0] : 0;
            spread = spread < 0 ? -spread : spread;
            bool strongShrink = int64_t(spread) * (kStep - 1) >= int64_t(2 * kStep) * (count - 1);
            for (; !strongShrink && i + kStep <= count; i += kStep) {
                // The block's columns run one way: its ends are its extremes.
                int32_t first = columns[i], last = columns[i + kStep - 1];
                int32_t low = first < last ? first : last;
                int32_t high = first < last ? last : first;
                V at = L::Load(reinterpret_cast<uint32_t const*>(columns + i));
                if (high - low < kStep && width >= kStep) {
                    int32_t start = low < width - kStep ? low : width - kStep;
                    V offset = L::Sub32(at, L::Set32(uint32_t(start)));
                    for (int r = 0; r < rowCount; ++r)
                        L::Store(out + r * outPitch + i, L::Permute32(L::Load(rows[r] + start), offset));
                } else if (high - low < 2 * kStep && width >= 2 * kStep) {
                    int32_t start = low < width - 2 * kStep ? low : width - 2 * kStep;
                    V offset = L::Sub32(at, L::Set32(uint32_t(start)));
                    V far = L::Equal32(L::And(offset, L::Set32(uint32_t(kStep))), L::Set32(uint32_t(kStep)));
                    for (int r = 0; r < rowCount; ++r) {
                        uint32_t const* texels = rows[r] + start;
                        L::Store(out + r * outPitch + i,
                            L::Select(far, L::Permute32(L::Load(texels + kStep), offset),
                                L::Permute32(L::Load(texels), offset)));
                    }
                } else {
                    break;
                }
            }
        }
        Plain().m_GatherRows(out + i, outPitch, rows, rowCount, columns + i, count - i, width);
    }

    static void Gather(uint32_t* out, uint32_t const* row, int32_t const* columns, int count, int width)
    {
        GatherRows(out, 0, &row, 1, columns, count, width);
    }

    static constexpr Kernels kKernels{ OpaqueOver, Over, TintedOver, Add, AddWeighed, FillOver, Gather, GatherRows };
};

}
