#include "engine/graphics/rows/SmoothStretchRows.h"
#include "engine/support/MersenneTwister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Engine;
using namespace Engine::SmoothStretchRows;

// The fast forms take bounded filters: their filtered rows (biased 16-bit)
// and their drawn pixels must equal the plain forms' for every such filter.

namespace {

class Random {
public:
    explicit Random(uint32_t seed) { m_Twister.SetSeed(seed); }
    uint32_t Next() { return m_Twister.Next(); }
    uint32_t Below(uint32_t limit) { return Next() % limit; }
    // count weights whose sum is at most bound.
    std::vector<uint32_t> Weights(int count, uint32_t bound)
    {
        std::vector<uint32_t> weights(count);
        uint32_t left = bound;
        for (uint32_t& weight : weights) {
            weight = Below(left + 1);
            left -= weight;
        }
        if (Below(2) && count > 0)
            weights[Below(count)] += left; // often the full bound
        return weights;
    }

private:
    MersenneTwister m_Twister;
};

// Random taps over a source row of width texels, up to maxPairs pairs an
// entry; with a reach, each entry's texels lie within that many neighbours,
// as a stretch's do.
HorizontalTaps RandomTaps(Random& random, int entries, int width, int maxPairs, int reach = 0)
{
    HorizontalTaps taps;
    taps.m_Start.push_back(0);
    for (int e = 0; e < entries; ++e) {
        int pairs = 1 + static_cast<int>(random.Below(maxPairs));
        std::vector<uint32_t> weights = random.Weights(2 * pairs, kHorizontalBound);
        int base = static_cast<int>(random.Below(width));
        auto texel = [&]() {
            if (reach == 0)
                return static_cast<int32_t>(random.Below(width));
            return static_cast<int32_t>(std::min<uint32_t>(base + random.Below(reach), width - 1));
        };
        for (int p = 0; p < pairs; ++p) {
            // Often neighbours, as an enlarging filter's pairs are.
            auto first = texel();
            auto second = random.Below(2) && first + 1 < width ? first + 1 : texel();
            taps.m_Pairs.push_back(TapPair{ first, second, weights[2 * p], weights[2 * p + 1] });
        }
        taps.m_Start.push_back(static_cast<uint32_t>(taps.m_Pairs.size()));
    }
    return taps;
}

// Draws with both forms from the same sums (plain rows, and the fast rows
// holding them less 32768) and compares.
void ExpectSameDrawing(std::vector<std::vector<uint32_t>> const& sums, std::vector<uint32_t> const& weights,
    std::vector<uint32_t> const& dest, int count)
{
    std::vector<std::vector<int16_t>> biased;
    std::vector<uint32_t const*> plainRows;
    for (std::vector<uint32_t> const& row : sums) {
        biased.emplace_back();
        for (uint32_t sum : row)
            biased.back().push_back(static_cast<int16_t>(int32_t(sum) - 32768));
        plainRows.push_back(row.data());
    }
    std::vector<int16_t const*> fastRows;
    for (std::vector<int16_t> const& row : biased)
        fastRows.push_back(row.data());
    int taps = static_cast<int>(sums.size());
    std::vector<uint32_t> expected = dest, actual = dest;
    DrawRowPlain(expected.data(), count, RowTaps<uint32_t>{ plainRows.data(), weights.data(), taps });
    DrawRowFast(actual.data(), count, RowTaps<int16_t>{ fastRows.data(), weights.data(), taps });
    ASSERT_EQ(expected, actual) << taps << " rows of " << count;
}

}

TEST(SmoothStretchRows, FastFilterHoldsThePlainSumsLess32768)
{
    Random random(5);
    for (int round = 0; round < 500; ++round) {
        int width = 1 + static_cast<int>(random.Below(40));
        int entries = static_cast<int>(random.Below(40));
        std::vector<uint32_t> texels(width);
        for (uint32_t& texel : texels)
            texel = random.Below(4) == 0 ? 0xFFFFFFFF : random.Next();
        // Every other round the texels of an entry lie close together, so
        // that the taps have windows.
        int reach = round % 4 < 2 ? 0 : 1 + static_cast<int>(random.Below(4 * kMostWindowSteps - 1));
        HorizontalTaps taps = RandomTaps(random, entries, width, round % 2 ? 1 : 4 * kMostWindowSteps, reach);
        HorizontalTaps windowed = taps;
        MakeWindows(windowed, width);
        // An entry's texels span at most reach + 1 (a neighbour pair at its end).
        if (reach > 0 && 4 * ((reach + 4) / 4) <= width) {
            ASSERT_GT(windowed.m_WindowSteps, 0) << "round " << round;
        }
        std::vector<uint32_t> plain(4 * entries);
        std::vector<int16_t> fast(4 * entries), fastWindowed(4 * entries);
        FilterPlain(plain.data(), texels.data(), taps);
        FilterFast(fast.data(), texels.data(), taps);
        FilterFast(fastWindowed.data(), texels.data(), windowed);
        for (int k = 0; k < 4 * entries; ++k) {
            ASSERT_EQ(plain[k], static_cast<uint32_t>(fast[k] + 32768)) << "round " << round << " value " << k;
            ASSERT_EQ(plain[k], static_cast<uint32_t>(fastWindowed[k] + 32768)) << "round " << round << " value " << k;
        }
    }
}

TEST(SmoothStretchRows, FastDrawingEqualsThePlainRulesOnRandomRows)
{
    Random random(6);
    for (int round = 0; round < 500; ++round) {
        int count = static_cast<int>(random.Below(25));
        // Now and then the many rows of a strong reduction.
        int taps = round % 50 == 0 ? 40 : static_cast<int>(random.Below(6));
        std::vector<uint32_t> weights = random.Weights(taps, kVerticalBound);
        // Filtered values of a bounded filter: each at most 255 x 257.
        std::vector<std::vector<uint32_t>> sums(taps, std::vector<uint32_t>(4 * count));
        for (std::vector<uint32_t>& row : sums)
            for (uint32_t& sum : row)
                sum = random.Below(4) == 0 ? 65535 : random.Below(65536);
        std::vector<uint32_t> dest(count);
        for (uint32_t& pixel : dest)
            pixel = random.Below(2) ? random.Next() | 0xFF000000 : random.Next();
        ExpectSameDrawing(sums, weights, dest, count);
    }
}

// The composite's division by 255 is a multiply in the fast form: every
// filtered alpha meets every destination alpha.
TEST(SmoothStretchRows, FastDrawingEqualsThePlainRulesForEveryAlphaPair)
{
    Random random(7);
    int const count = 65536;
    std::vector<std::vector<uint32_t>> sums(1, std::vector<uint32_t>(4 * count));
    std::vector<uint32_t> dest(count);
    for (int i = 0; i < count; ++i) {
        // Weight 256: a filtered value of c x 256 draws as c.
        uint32_t alpha = uint32_t(i) & 255;
        for (int c = 0; c < 3; ++c)
            sums[0][4 * i + c] = random.Below(256) * 256;
        sums[0][4 * i + 3] = alpha * 256;
        dest[i] = uint32_t(i >> 8) << 24 | (random.Next() & 0xFFFFFF);
    }
    ExpectSameDrawing(sums, { 256 }, dest, count);
}

// Blocks whose filtered alpha is 255 throughout skip the destination: they
// must draw what the plain rule draws over any destination, and a block
// with one pixel short of opaque must still composite.
TEST(SmoothStretchRows, FastDrawingOfOpaqueBlocksEqualsThePlainRules)
{
    Random random(8);
    for (int count = 1; count <= 24; ++count) {
        for (int round = 0; round < 20; ++round) {
            int taps = 1 + static_cast<int>(random.Below(4));
            // Weights summing to 256 over rows of alpha 255 x 257: an alpha of 255.
            std::vector<uint32_t> weights(taps, 0);
            for (int k = 0, left = 256; k < taps; ++k) {
                weights[k] = k + 1 == taps ? uint32_t(left) : random.Below(uint32_t(left) + 1);
                left -= static_cast<int>(weights[k]);
            }
            std::vector<std::vector<uint32_t>> sums(taps, std::vector<uint32_t>(4 * count));
            for (std::vector<uint32_t>& row : sums)
                for (int i = 0; i < count; ++i) {
                    for (int c = 0; c < 3; ++c)
                        row[4 * i + c] = random.Below(255 * 257 + 1);
                    row[4 * i + 3] = 255 * 257;
                }
            if (round % 2)
                sums[0][4 * random.Below(uint32_t(count)) + 3] = random.Below(255 * 257);
            std::vector<uint32_t> dest(count);
            for (uint32_t& pixel : dest)
                pixel = random.Next();
            ExpectSameDrawing(sums, weights, dest, count);
        }
    }
}

// The columns-first forms: the sums down the columns, biased, and the
// drawing across them, against the plain forms, for every row length up to
// 24 and filters with and without windows.
TEST(SmoothStretchRows, FastColumnSumsHoldThePlainSumsLess32768)
{
    Random random(9);
    // Every width up to 24, and those about the wide forms' blocks of 16 and 32.
    std::vector<int> widths = { 31, 32, 33, 47, 48, 49, 63, 64, 65, 100 };
    for (int width = 1; width <= 24; ++width)
        widths.push_back(width);
    for (int width : widths) {
        for (int round = 0; round < 20; ++round) {
            int count = round % 10 == 0 ? 40 : static_cast<int>(random.Below(6));
            std::vector<uint32_t> weights = random.Weights(count, kVerticalBound);
            std::vector<std::vector<uint32_t>> texels(count, std::vector<uint32_t>(width));
            std::vector<uint32_t const*> rows;
            for (std::vector<uint32_t>& row : texels) {
                for (uint32_t& texel : row)
                    texel = random.Below(4) == 0 ? 0xFFFFFFFF : random.Next();
                rows.push_back(row.data());
            }
            RowTaps<uint32_t> taps{ rows.data(), weights.data(), count };
            std::vector<uint32_t> plain(4 * width);
            std::vector<int16_t> fast(4 * width);
            // Now and then the rows are transparent throughout.
            if (round % 4 == 1)
                for (std::vector<uint32_t>& row : texels)
                    for (uint32_t& texel : row)
                        texel &= 0xFFFFFF;
            ASSERT_EQ(SumColumnsPlain(plain.data(), width, taps), SumColumnsFast(fast.data(), width, taps))
                << width << " texels";
            for (int k = 0; k < 4 * width; ++k)
                ASSERT_EQ(plain[k], static_cast<uint32_t>(fast[k] + 32768)) << width << " texels, value " << k;
        }
    }
}

TEST(SmoothStretchRows, FastColumnDrawingEqualsThePlainRules)
{
    Random random(10);
    for (int entries = 1; entries <= 24; ++entries) {
        for (int round = 0; round < 40; ++round) {
            int width = 1 + static_cast<int>(random.Below(40));
            int reach = round % 4 == 0 ? 0 : 1 + static_cast<int>(random.Below(4 * kMostWindowSteps - 1));
            HorizontalTaps taps = RandomTaps(random, entries, width, round % 2 ? 1 : 4, reach);
            MakeWindows(taps, width);
            // Column sums of a bounded filter, at most 255 x 256; now and then
            // opaque throughout, so that whole blocks skip the destination.
            bool opaque = round % 5 == 0;
            std::vector<uint32_t> sums(4 * width);
            for (int i = 0; i < width; ++i)
                for (int c = 0; c < 4; ++c)
                    sums[4 * i + c] = opaque && c == 3 ? 255 * 256
                        : random.Below(4) == 0         ? 0
                                                       : random.Below(255 * 256 + 1);
            std::vector<int16_t> biased(sums.size());
            for (size_t k = 0; k < sums.size(); ++k)
                biased[k] = static_cast<int16_t>(int32_t(sums[k]) - 32768);
            std::vector<uint32_t> dest(entries);
            for (uint32_t& pixel : dest)
                pixel = random.Below(2) ? random.Next() | 0xFF000000 : random.Next();
            std::vector<uint32_t> expected = dest, actual = dest;
            DrawColumnsPlain(expected.data(), sums.data(), taps);
            DrawColumnsFast(actual.data(), biased.data(), taps);
            ASSERT_EQ(expected, actual) << entries << " entries over " << width << ", " << taps.m_WindowSteps
                                        << " window steps";
        }
    }
}

// The taps of an enlargement, one pair an entry, take the grouped filter:
// every entry count up to 24 (whole and partial groups), with steps short of
// one texel, exact and rounded weights, and the last entries at the row's
// end, where the grouped filter must not read past it; so do the taps of a
// mirrored enlargement, whose texels fall from entry to entry.
TEST(SmoothStretchRows, FastFilterOfAnEnlargementHoldsThePlainSumsLess32768)
{
    Random random(11);
    for (int entries = 1; entries <= 24; ++entries) {
        for (int round = 0; round < 20; ++round) {
            int width = 1 + static_cast<int>(random.Below(static_cast<uint32_t>(entries)));
            double step = entries == 1 ? 0 : (width - 1.0) / (entries - 1);
            HorizontalTaps taps;
            taps.m_Start.push_back(0);
            for (int e = 0; e < entries; ++e) {
                double x = e * step;
                int ix = std::min(static_cast<int>(x), width - 1);
                uint32_t weight = round % 3 == 0 ? random.Below(258) : static_cast<uint32_t>((1 - (x - ix)) * 257);
                bool neighbour = ix + 1 < width;
                int32_t next = neighbour ? ix + 1 : ix;
                if (round % 2 == 1) {
                    ix = width - 1 - ix;
                    next = width - 1 - next;
                }
                taps.m_Pairs.push_back(TapPair{ ix, next, weight, neighbour ? 257 - weight : 0 });
                taps.m_Start.push_back(static_cast<uint32_t>(taps.m_Pairs.size()));
            }
            MakeWindows(taps, width);
            ASSERT_FALSE(taps.m_GroupStart.empty()) << entries << " entries over " << width;
            std::vector<uint32_t> texels(width);
            for (uint32_t& texel : texels)
                texel = random.Below(4) == 0 ? 0xFFFFFFFF : random.Next();
            std::vector<uint32_t> plain(4 * entries);
            std::vector<int16_t> fast(4 * entries);
            FilterPlain(plain.data(), texels.data(), taps);
            FilterFast(fast.data(), texels.data(), taps);
            for (int k = 0; k < 4 * entries; ++k)
                ASSERT_EQ(plain[k], static_cast<uint32_t>(fast[k] + 32768))
                    << entries << " entries over " << width << ", value " << k;
        }
    }
}
