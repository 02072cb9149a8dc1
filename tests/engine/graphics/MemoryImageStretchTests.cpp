/*
 * Checks the stretching and rotating draws of MemoryImage, first on small cases with hand-worked
 * pixels, then on random ones against plain reference versions. ReferenceSmoothStretch filters
 * across, then down, then blends, keeping its sums in entries filled by AddTexel;
 * ReferenceFastStretch picks the nearest texel. Both use integer weights and are compared with the
 * real draws bit for bit, so a change of rounding in either side fails. The random generators have
 * fixed seeds, so the round named in a failure message can be repeated.
 */
#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/rows/PixelBlend.h"
#include "engine/support/MersenneTwister.h"

#include "tests/support/TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

TEST(MemoryImageStretch, DestinationOutsideTheClipDrawsNothingAndRecordsNoChange)
{
    auto source = MakeFilled(2, 2, 0xFFFFFFFF);
    auto dest = MakeFilled(8, 8, 0);
    int count = dest->m_BitsChangedCount;
    dest->StretchBlt(
        source.get(), Rect(10, 10, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 8, 8), Color::White, DRAWMODE_NORMAL, true);
    // The rectangle starts at (10, 10), beyond the 8 x 8 clip, so nothing is left to draw and the
    // call has to end before it records a change.
    EXPECT_EQ(dest->m_BitsChangedCount, count);
}

TEST(MemoryImageStretch, FastStretchRepeatsEachSourcePixelAsABlock)
{
    auto source = MakeImage(2, 2, { 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF });
    auto dest = MakeFilled(4, 4, 0xFF000000);
    dest->StretchBlt(
        source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White, DRAWMODE_NORMAL, true);
    // Over with weight 255 onto opaque black turns 255 into 254.
    ARGB const expected[4] = { 0xFF0000FE, 0xFF00FE00, 0xFFFE0000, 0xFFFEFEFE };
    // Each step across or down moves 2 / 4 = 0.5 source pixels, so the positions 0, 0.5, 1 and 1.5
    // are cut to 0, 0, 1 and 1.
    int const sourceIndex[4] = { 0, 0, 1, 1 };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(*dest, x, y), expected[sourceIndex[y] * 2 + sourceIndex[x]]) << x << "," << y;
}

TEST(MemoryImageStretch, FastStretchWithAColourDrawsNothingButCountsAChange)
{
    auto source = MakeFilled(2, 2, 0xFFFFFFFF);
    auto dest = MakeFilled(4, 4, 0xFF000000);
    int count = dest->m_BitsChangedCount;
    dest->FastStretchBlt(
        source.get(), Rect(0, 0, 4, 4), TRect<double>(0, 0, 2, 2), Color(255, 0, 0, 255), DRAWMODE_NORMAL);
    EXPECT_EQ(PixelAt(*dest, 1, 1), 0xFF000000u);
    // Unlike a stretch that is clipped away, this one records its change although no pixel
    // differs.
    EXPECT_EQ(dest->m_BitsChangedCount, count + 1);
}

TEST(MemoryImageStretch, SmoothStretchAtTheSameSizeWeighsByAOver256)
{
    auto source = MakeFilled(8, 8, 0xFFFF0080);
    auto dest = MakeFilled(8, 8, 0);
    dest->SmoothStretchBlt(source.get(), Rect(0, 0, 8, 8), TRect<double>(0, 0, 8, 8), Color::White, DRAWMODE_NORMAL);
    // Red is 255 x 255 / 256 = 254 and blue 128 x 255 / 256 = 127, while alpha reaches the full
    // 255 because it is divided by 255.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(PixelAt(*dest, x, y), 0xFFFE007Fu) << x << "," << y;
}

TEST(MemoryImageStretch, SmoothStretchEnlargingTwoToThreeMixesTheMiddle)
{
    auto source = MakeImage(2, 1, { 0xFF000000, 0xFFFF0000 });
    auto dest = MakeFilled(3, 1, 0);
    dest->SmoothStretchBlt(source.get(), Rect(0, 0, 3, 1), TRect<double>(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL);
    // Middle: (0 x 128 + 255 x 129) x 256 >> 16 = 128, then 128 x 255 / 256 = 127.
    EXPECT_EQ(PixelAt(*dest, 1, 0), 0xFF7F0000u);
    // The outer pixels land exactly on source pixels 0 and 1 with weight 257. For the right one
    // 255 x 257 x 256 >> 16 = 255, and the blend makes that 254.
    EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFF000000u);
    EXPECT_EQ(PixelAt(*dest, 2, 0), 0xFFFE0000u);
}

TEST(MemoryImageStretch, StretchRectsCutTheSourceInProportion)
{
    TRect<double> source;
    Rect dest;
    // The clip is the second argument and the full destination the third. It cuts 5 of 20
    // destination columns on the left, a quarter, so a quarter of the 10 source columns, 2.5, goes
    // as well.
    ASSERT_TRUE(GetStretchRects(Rect(0, 0, 10, 10), Rect(5, 0, 100, 100), Rect(0, 0, 20, 20), source, dest));
    EXPECT_EQ(dest, Rect(5, 0, 15, 20));
    EXPECT_DOUBLE_EQ(source.m_X, 2.5);
    EXPECT_DOUBLE_EQ(source.m_Width, 7.5);
    // Here the clip cuts the right quarter of the destination. Mirrored, that part shows the left
    // of the source, so the source again starts at 2.5.
    ASSERT_TRUE(GetStretchRectsMirror(Rect(0, 0, 10, 10), Rect(0, 0, 15, 100), Rect(0, 0, 20, 20), source, dest));
    EXPECT_DOUBLE_EQ(source.m_X, 2.5);
    EXPECT_DOUBLE_EQ(source.m_Width, 7.5);
}

TEST(MemoryImageRotate, AngleZeroDrawsTheInnerPixelsAt253)
{
    auto source = MakeFilled(4, 3, 0xFFFFFFFF);
    auto dest = MakeFilled(6, 5, 0xFF000000);
    dest->BltF(source.get(), 1.0f, 1.0f, Rect(0, 0, 4, 3), Rect(0, 0, 6, 5), Color::White, DRAWMODE_NORMAL);
    // Laid at (1, 1), the 4 x 3 source would cover x 1 to 4 and y 1 to 3; without its outer
    // columns and last row, four pixels remain.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // The first and last columns and the last row of the source rect are left out.
            bool drawn = y >= 1 && y <= 2 && x >= 2 && x <= 3;
            EXPECT_EQ(PixelAt(*dest, x, y), drawn ? 0xFFFDFDFDu : 0xFF000000u) << x << "," << y;
        }
}

TEST(MemoryImageRotate, SourceRectOfASpriteSheetSamplesItsOwnPixels)
{
    // The left half of the sheet is blue and the right half red, so any blue in the result would
    // come from texels outside the source rectangle.
    std::vector<ARGB> sheet(8 * 4, 0xFF0000FF);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            sheet[y * 8 + x] = 0xFFFF0000;
    auto source = MakeImage(8, 4, sheet);
    auto dest = MakeFilled(4, 4, 0xFF000000);
    dest->BltF(source.get(), 0.0f, 0.0f, Rect(4, 1, 4, 3), Rect(0, 0, 4, 4), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(PixelAt(*dest, 1, 0), 0xFFFD0000u);
}

TEST(MemoryImageRotate, FullyTransparentTexelsLeaveThePixelInBothModes)
{
    // The texels are white under their zero alpha, so a blend that ignored the alpha would visibly
    // brighten the destination in either mode.
    auto source = MakeFilled(6, 6, 0x00FFFFFF);
    for (int mode : { DRAWMODE_NORMAL, DRAWMODE_ADDITIVE }) {
        auto dest = MakeFilled(10, 10, 0xFF204060);
        dest->BltRotated(
            source.get(), 2.0f, 2.0f, Rect(0, 0, 6, 6), Rect(0, 0, 10, 10), Color::White, mode, 0.7, 3.0f, 3.0f);
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(dest->GetBits()[i], 0xFF204060u);
    }
}

TEST(MemoryImageRotate, QuarterTurnStaysInsideTheClip)
{
    auto source = MakeFilled(10, 4, 0xFFFFFFFF);
    auto dest = MakeFilled(12, 12, 0xFF000000);
    // The centre (5, 2) of the source stays at (6, 6), so the turned picture spans about 4 columns
    // and 10 rows and fits the 12 x 12 clip.
    dest->BltRotated(source.get(), 1.0f, 4.0f, Rect(0, 0, 10, 4), Rect(0, 0, 12, 12), Color::White, DRAWMODE_NORMAL,
        3.14159265 / 2, 5.0f, 2.0f);
    // A quarter turn makes the wide source tall: more rows than columns are drawn.
    int rows = 0, columns = 0;
    // Only the extent is compared, not single pixels, so the test depends neither on the direction
    // of the turn nor on how the edges are rounded.
    for (int y = 0; y < 12; ++y) {
        bool any = false;
        for (int x = 0; x < 12; ++x)
            any = any || PixelAt(*dest, x, y) != 0xFF000000;
        rows += any;
    }
    for (int x = 0; x < 12; ++x) {
        bool any = false;
        for (int y = 0; y < 12; ++y)
            any = any || PixelAt(*dest, x, y) != 0xFF000000;
        columns += any;
    }
    EXPECT_GT(rows, columns);
}

namespace {

using Entry = std::array<uint32_t, 4>;

// Adds a texel to four running sums: index 0 is blue, 1 green, 2 red and 3 alpha, the order in
// which the final blend reads them. The weight is not divided out here, so a full channel at
// weight 257 adds 255 x 257 = 65535.
void AddTexel(Entry& entry, ARGB texel, uint32_t weight)
{
    for (int c = 0; c < 4; ++c)
        entry[c] += ((texel >> (8 * c)) & 0xFF) * weight;
}

// The smooth stretch as its rules read, on whole buffers: every buffered
// source row filtered across into H, every destination row summed down into
// V, then drawn. Taps that fall outside the buffers are left out.
void ReferenceSmoothStretch(std::vector<ARGB>& dest, int destPitch, Rect const& destRect,
    std::vector<ARGB> const& source, int sourceWidth, int sourceHeight, TRect<double> const& src)
{
    // The source rectangle is widened to whole texels: x = 1.5 with width 36 starts at column 1
    // and takes ceil(0.5 + 36) = 37 columns.
    int sx0 = static_cast<int>(std::floor(src.m_X));
    int sy0 = static_cast<int>(std::floor(src.m_Y));
    int sw = static_cast<int>(std::ceil(src.m_X - sx0 + src.m_Width));
    int sh = static_cast<int>(std::ceil(src.m_Y - sy0 + src.m_Height));
    // Moving a negative start to 0 does not shorten sw or sh; they are cut only at the far edge.
    // With x = -0.75 and width 3, sw stays 4, counted from column 0 instead of -1.
    sx0 = std::max(sx0, 0);
    sy0 = std::max(sy0, 0);
    sw = std::min(sw, sourceWidth - sx0);
    sh = std::min(sh, sourceHeight - sy0);
    if (sw < 1 || sh < 1)
        return;
    int dw = destRect.m_Width, dh = destRect.m_Height;
    // Destination pixel i is kept in entry i + 1. The spare entries on both sides take the taps
    // that fall just outside the destination.
    int entries = dw + 4;
    std::vector<Entry> h(static_cast<size_t>(entries) * sh, Entry{});
    std::vector<Entry> v(static_cast<size_t>(entries) * (dh + 4), Entry{});
    auto texel = [&](int x, int r) { return source[static_cast<size_t>(sy0 + r) * sourceWidth + x]; };
    auto addH = [&](int r, int e, ARGB p, uint32_t w) {
        if (e >= 0 && e < entries)
            AddTexel(h[static_cast<size_t>(r) * entries + e], p, w);
    };
    if (dw > src.m_Width) {
        // The first and last destination pixels sit on the first and last source positions, hence
        // the - 1 on both sides; a single pixel would divide by zero and is treated apart. A
        // source narrower than one texel makes the step negative: width 0.25 onto 4 pixels gives
        // -0.25.
        double step = dw == 1 ? src.m_Width / dw : (src.m_Width - 1) / (dw - 1);
        for (int j = 1; j <= dw; ++j) {
            double x = src.m_X + (j - 1) * step;
            int ix = static_cast<int>(x);
            // The cast cuts towards zero, so left of the image the weight exceeds 257: x = -0.75
            // gives ix = 0 and w = 449. The neighbour's 257 - w then wraps and acts as -192 in the
            // unsigned sums.
            uint32_t w = static_cast<uint32_t>((1 - (x - ix)) * 257);
            // The clamp follows the weight, so a position outside the columns changes which texel
            // is read but not how much it counts.
            ix = std::clamp(ix, sx0, sx0 + sw - 1);
            for (int r = 0; r < sh; ++r) {
                addH(r, j, texel(ix, r), w);
                // At the last column the right neighbour's share is dropped, which darkens that
                // pixel; the pass down gives the share to the last row instead.
                if (ix + 1 < sx0 + sw)
                    addH(r, j, texel(ix + 1, r), 257 - w);
            }
        }
    } else {
        double scale = dw / src.m_Width;
        for (int i = 0; i < sw; ++i) {
            // When shrinking, each texel is spread over the stretch from a to b, at most one entry
            // long, so it touches two entries at most. At scale 0.75 texel 1 covers 1.75 to 2.5
            // and gives 64 to entry 1 and 128 to entry 2.
            double a = (sx0 - src.m_X + i) * scale + 1.0, b = a + scale;
            int ia = static_cast<int>(a), ib = static_cast<int>(b);
            for (int r = 0; r < sh; ++r) {
                if (ia == ib) {
                    addH(r, ia, texel(sx0 + i, r), static_cast<uint32_t>(scale * 257));
                } else {
                    addH(r, ia, texel(sx0 + i, r), static_cast<uint32_t>((ib - a) * 257));
                    addH(r, ib, texel(sx0 + i, r), static_cast<uint32_t>((b - ib) * 257));
                }
            }
        }
    }
    // Adds one filtered row to a destination row. The weights down total 256 and those across 257,
    // so a full channel sums to 255 x 257 x 256, which fits 32 bits and gives 255 after >> 16.
    auto addRow = [&](int target, int r, uint32_t w) {
        if (target < 0 || target >= dh + 4 || r < 0 || r >= sh)
            return;
        for (int e = 0; e < entries; ++e)
            for (int c = 0; c < 4; ++c)
                v[static_cast<size_t>(target) * entries + e][c] += h[static_cast<size_t>(r) * entries + e][c] * w;
    };
    if (dh > src.m_Height) {
        double step = dh == 1 ? src.m_Height / dh : (src.m_Height - 1) / (dh - 1);
        for (int j = 1; j <= dh; ++j) {
            // Rows of h are numbered from sy0, so only the fraction of the source's y is used; the
            // pass across works with the image's own column numbers.
            double y = (src.m_Y - static_cast<int>(src.m_Y)) + (j - 1) * step;
            int iy = std::min(static_cast<int>(y), sh - 1);
            uint32_t w = static_cast<uint32_t>((1 - (y - iy)) * 256);
            addRow(j, iy, w);
            addRow(j, iy + 1 < sh ? iy + 1 : iy, 256 - w);
        }
    } else {
        // The same spreading as across, with weights out of 256. Shrinking 4 rows to 1 gives a
        // scale of 0.25, and every row adds 64 to target row 1.
        double scale = dh / src.m_Height;
        double offset = (sy0 - src.m_Y) * scale + 1.0;
        for (int r = 0; r < sh; ++r) {
            double a = r * scale + offset, b = a + scale;
            int ia = static_cast<int>(std::floor(a)), ib = static_cast<int>(std::floor(b));
            if (ia == ib) {
                addRow(ia, r, static_cast<uint32_t>(scale * 256));
            } else {
                addRow(ia, r, static_cast<uint32_t>((ib - a) * 256));
                addRow(ib, r, static_cast<uint32_t>((b - ib) * 256));
            }
        }
    }
    for (int j = 0; j < dh; ++j)
        for (int i = 0; i < dw; ++i) {
            // The + 1 in both directions skips the spare entries at the start.
            Entry const& sum = v[static_cast<size_t>(j + 1) * entries + i + 1];
            uint32_t alpha = sum[3] >> 16;
            if (alpha == 0)
                continue;
            ARGB& d = dest[static_cast<size_t>(destRect.m_Y + j) * destPitch + destRect.m_X + i];
            // The source colour counts by alpha / 256 and the destination by the rest, each
            // rounded down separately. The destination's own alpha has no part in the colours,
            // unlike in a fill.
            auto mix = [&](int c, uint32_t dc) { return ((sum[c] >> 16) * alpha) / 256 + dc * (256 - alpha) / 256; };
            uint32_t da = d >> 24;
            d = PixelBlend::Pack(
                da + (255 - da) * alpha / 255, mix(2, (d >> 16) & 0xFF), mix(1, (d >> 8) & 0xFF), mix(0, d & 0xFF));
        }
}

// The fast stretch as its rules read: nearest texel, over with its alpha, paired.
void ReferenceFastStretch(std::vector<ARGB>& dest, int destPitch, Rect const& destRect, std::vector<ARGB> const& source,
    int sourceWidth, TRect<double> const& src)
{
    // The position is carried forward by adding, because i * xs can round differently and pick
    // another texel. Nothing is checked against the source's bounds, so src has to lie inside it.
    double xs = src.m_Width / destRect.m_Width, ys = src.m_Height / destRect.m_Height;
    double sy = src.m_Y;
    for (int j = 0; j < destRect.m_Height; ++j, sy += ys) {
        double sx = src.m_X;
        for (int i = 0; i < destRect.m_Width; ++i, sx += xs) {
            ARGB texel = source[static_cast<size_t>(sy) * sourceWidth + static_cast<int>(sx)];
            ARGB& d = dest[static_cast<size_t>(destRect.m_Y + j) * destPitch + destRect.m_X + i];
            if (texel >> 24)
                d = PixelBlend::OverPaired(d, texel, texel >> 24);
        }
    }
}

}

// Random sources, destinations and rectangles, enlarging and shrinking each
// way: the smooth stretch, made a row at a time with vector kernels where the
// filter allows, draws what the rules on whole buffers draw; so does the fast
// stretch. Smooth source rectangles also start left of or above the image or
// end past its right edge, where the weights leave their usual range.
TEST(MemoryImageStretch, StretchesEqualTheRulesOnRandomRectangles)
{
    MersenneTwister random;
    random.SetSeed(31);
    auto below = [&](int limit) { return static_cast<int>(random.Next() % static_cast<uint32_t>(limit)); };
    // A third of the pixels are made opaque and a quarter of the others, a sixth of all, fully
    // transparent; the rest keep a random alpha. This reaches the special cases as well as the
    // blends.
    auto pixel = [&] {
        uint32_t value = random.Next();
        return below(3) == 0 ? value | 0xFF000000 : below(4) == 0 ? value & 0xFFFFFF : value;
    };
    for (int round = 0; round < 400; ++round) {
        int sourceWidth = 1 + below(24), sourceHeight = 1 + below(24);
        std::vector<ARGB> sourcePixels(static_cast<size_t>(sourceWidth) * sourceHeight);
        for (ARGB& p : sourcePixels)
            p = pixel();
        auto source = MakeImage(sourceWidth, sourceHeight, sourcePixels);
        int destWidth = 1 + below(40), destHeight = 1 + below(40);
        std::vector<ARGB> destPixels(static_cast<size_t>(destWidth) * destHeight);
        for (ARGB& p : destPixels)
            p = round % 2 ? pixel() | 0xFF000000 : pixel();
        int dw = 1 + below(destWidth), dh = 1 + below(destHeight);
        // The limits leave room for the whole rectangle, since neither reference clips its writes
        // to the destination.
        Rect destRect(below(destWidth - dw + 1), below(destHeight - dh + 1), dw, dh);
        // Inside the source, in quarter pixels.
        double x = below(4 * sourceWidth) / 4.0, y = below(4 * sourceHeight) / 4.0;
        // Sizes are at least a quarter pixel and end at the source's edge at the latest; x is at
        // most sourceWidth - 0.25, so even the smallest width fits.
        TRect<double> inside(x, y, std::max(0.25, below(static_cast<int>(4 * (sourceWidth - x)) + 1) / 4.0),
            std::max(0.25, below(static_cast<int>(4 * (sourceHeight - y)) + 1) / 4.0));
        TRect<double> outside = inside;
        // In every third round the rectangle moves left and up by as much as 2.75 pixels and may
        // grow wider. Only the smooth stretch gets it; the fast one keeps the inside rectangle.
        if (round % 3 == 0) {
            outside.m_X -= below(12) / 4.0;
            outside.m_Y -= below(12) / 4.0;
            outside.m_Width += below(12) / 4.0;
        }
        auto smooth = MakeImage(destWidth, destHeight, destPixels);
        smooth->SmoothStretchBlt(source.get(), destRect, outside, Color::White, DRAWMODE_NORMAL);
        std::vector<ARGB> expected = destPixels;
        ReferenceSmoothStretch(expected, destWidth, destRect, sourcePixels, sourceWidth, sourceHeight, outside);
        ASSERT_EQ(std::vector<ARGB>(smooth->GetBits(), smooth->GetBits() + destPixels.size()), expected)
            << "smooth, round " << round;

        auto fast = MakeImage(destWidth, destHeight, destPixels);
        fast->FastStretchBlt(source.get(), destRect, inside, Color::White, DRAWMODE_NORMAL);
        expected = destPixels;
        ReferenceFastStretch(expected, destWidth, destRect, sourcePixels, sourceWidth, inside);
        ASSERT_EQ(std::vector<ARGB>(fast->GetBits(), fast->GetBits() + destPixels.size()), expected)
            << "fast, round " << round;
    }
}

// The smooth stretch keeps the filter of a geometry between draws: the same
// geometry drawn from other sources, onto other destinations and at other
// places draws each source's own pixels, shrinking and enlarging, and so
// does a geometry drawn again after many others have pushed it out.
TEST(MemoryImageStretch, SmoothStretchesOfOneGeometryDrawEachSourcesPixels)
{
    MersenneTwister random;
    random.SetSeed(32);
    struct Geometry {
        int m_SourceWidth, m_SourceHeight;
        Rect m_Dest;
        TRect<double> m_From;
    };
    Geometry const shrink{ 40, 30, Rect(3, 2, 17, 11), TRect<double>(1.5, 2.25, 36.0, 26.5) };
    Geometry const enlarge{ 12, 9, Rect(0, 1, 30, 25), TRect<double>(0.25, 0.5, 10.5, 8.0) };
    // The generator is shared by all calls, so the same geometry meets new source and destination
    // pixels at each draw, and anything kept from an earlier source would show.
    auto drawAndCompare = [&](Geometry const& geometry, char const* name, int draw) {
        std::vector<ARGB> sourcePixels(static_cast<size_t>(geometry.m_SourceWidth) * geometry.m_SourceHeight);
        for (ARGB& p : sourcePixels)
            p = random.Next();
        auto source = MakeImage(geometry.m_SourceWidth, geometry.m_SourceHeight, sourcePixels);
        std::vector<ARGB> destPixels(40 * 30);
        for (ARGB& p : destPixels)
            p = random.Next() | 0xFF000000;
        auto dest = MakeImage(40, 30, destPixels);
        dest->SmoothStretchBlt(source.get(), geometry.m_Dest, geometry.m_From, Color::White, DRAWMODE_NORMAL);
        std::vector<ARGB> expected = destPixels;
        ReferenceSmoothStretch(expected, 40, geometry.m_Dest, sourcePixels, geometry.m_SourceWidth,
            geometry.m_SourceHeight, geometry.m_From);
        ASSERT_EQ(std::vector<ARGB>(dest->GetBits(), dest->GetBits() + destPixels.size()), expected)
            << name << ", draw " << draw;
    };
    // Alternating the two geometries makes each return after the other has been used.
    for (int draw = 0; draw < 3; ++draw) {
        drawAndCompare(shrink, "shrink", draw);
        drawAndCompare(enlarge, "enlarge", draw);
    }
    // More geometries than the stretch keeps, then the first ones again.
    for (int size = 1; size <= 300; ++size) {
        auto source = MakeFilled(4, 4, 0xFF808080);
        auto dest = MakeFilled(1, 1, 0);
        dest->SmoothStretchBlt(
            source.get(), Rect(0, 0, 1, 1), TRect<double>(0, 0, 4, size / 100.0), Color::White, DRAWMODE_NORMAL);
    }
    drawAndCompare(shrink, "shrink after others", 3);
    drawAndCompare(enlarge, "enlarge after others", 3);
}

// The mirrored stretches are the stretches of the source mirrored left to
// right, with the source rectangle measured in the mirrored image; for the
// fast one, rows wider than the pieces the stretch draws in, and pictures
// taller than the bands of rows it gathers together, come out the same.
TEST(MemoryImageStretch, MirroredStretchesAreTheStretchesOfTheMirroredSource)
{
    MersenneTwister random;
    random.SetSeed(77);
    auto below = [&](int limit) { return static_cast<int>(random.Next() % static_cast<uint32_t>(limit)); };
    for (int round = 0; round < 60; ++round) {
        int sourceWidth = 1 + below(20), sourceHeight = 1 + below(12);
        std::vector<ARGB> sourcePixels(static_cast<size_t>(sourceWidth) * sourceHeight);
        for (ARGB& p : sourcePixels)
            p = below(3) == 0 ? random.Next() & 0xFFFFFF : random.Next();
        std::vector<ARGB> mirroredPixels(sourcePixels.size());
        for (int y = 0; y < sourceHeight; ++y)
            for (int x = 0; x < sourceWidth; ++x)
                mirroredPixels[y * sourceWidth + x] = sourcePixels[y * sourceWidth + sourceWidth - 1 - x];
        auto source = MakeImage(sourceWidth, sourceHeight, sourcePixels);
        // Every tenth round is 1500 pixels wide, and another tenth 150 rows high, to go beyond the
        // pieces and bands of the fast stretch.
        int destWidth = round % 10 == 0 ? 1500 : 1 + below(40), destHeight = round % 10 == 5 ? 150 : 1 + below(30);
        std::vector<ARGB> destPixels(static_cast<size_t>(destWidth) * destHeight);
        for (ARGB& p : destPixels)
            p = random.Next();
        Rect srcRect(below(sourceWidth), below(sourceHeight), 0, 0);
        srcRect.m_Width = 1 + below(sourceWidth - srcRect.m_X);
        srcRect.m_Height = 1 + below(sourceHeight - srcRect.m_Y);
        // The destination may start up to 4 pixels outside the image and run past its far edges,
        // so the clipping takes part in the test.
        Rect destRect(below(destWidth) - 4, below(destHeight) - 4, 1 + below(destWidth), 1 + below(destHeight));
        // The clip leaves out two columns on the left, one on the right and the top row. In images
        // up to 3 pixels wide nothing remains, and the round is skipped below.
        Rect clip(2, 1, destWidth - 3, destHeight - 1);
        TRect<double> from;
        Rect dest;
        if (!GetStretchRectsMirror(srcRect, clip, destRect, from, dest))
            continue;
        // The rectangle comes back in the source's own columns and is turned round for the
        // mirrored copy: with 10 columns, x = 2.5 and width 7.5 become x = 0.
        from.m_X = sourceWidth - (from.m_X + from.m_Width);
        std::vector<ARGB> expected = destPixels;
        ReferenceFastStretch(expected, destWidth, dest, mirroredPixels, sourceWidth, from);
        auto image = MakeImage(destWidth, destHeight, destPixels);
        image->StretchBltMirror(source.get(), destRect, srcRect, clip, Color::White, DRAWMODE_NORMAL, true);
        ASSERT_EQ(std::vector<ARGB>(image->GetBits(), image->GetBits() + destPixels.size()), expected)
            << "fast, round " << round;

        // The references draw in place, so the expected pixels and the image both start afresh
        // from destPixels before the smooth stretch.
        expected = destPixels;
        ReferenceSmoothStretch(expected, destWidth, dest, mirroredPixels, sourceWidth, sourceHeight, from);
        image = MakeImage(destWidth, destHeight, destPixels);
        image->StretchBltMirror(source.get(), destRect, srcRect, clip, Color::White, DRAWMODE_NORMAL, false);
        ASSERT_EQ(std::vector<ARGB>(image->GetBits(), image->GetBits() + destPixels.size()), expected)
            << "smooth, round " << round;
    }
}
