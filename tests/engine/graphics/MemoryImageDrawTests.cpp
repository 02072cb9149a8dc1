/*
 * Checks what MemoryImage draws without a source image: fills, clears, lines, antialiased lines
 * and coverage spans. Each test draws on a small picture of one value, then reads single pixels
 * with PixelAt or counts the changed ones with CountNot, so that a stray pixel shows up as well as
 * a wrong colour. The expected words follow from integer rules that differ between the methods:
 * opaque white stays 255 in a fill but becomes 254 on a diagonal line.
 */
#include "engine/graphics/MemoryImage.h"

#include "tests/support/TestImages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

int CountNot(MemoryImage& image, ARGB value)
{
    int count = 0;
    for (int i = 0; i < image.m_Width * image.m_Height; ++i)
        count += image.GetBits()[i] != value;
    return count;
}

}

// The pixel words are 0xAARRGGBB while Color takes red, green, blue, alpha: Color(10, 20, 30, 255)
// is 0xFF0A141E.
struct FillCase {
    ARGB m_Dest;
    Color m_Color;
    ARGB m_Expected;
};

class MemoryImageFill : public testing::TestWithParam<FillCase> { };

TEST_P(MemoryImageFill, FollowsTheOverRuleChannelByChannel)
{
    FillCase const& c = GetParam();
    auto image = MakeFilled(3, 2, c.m_Dest);
    image->FillRect(Rect(1, 0, 2, 2), c.m_Color, DRAWMODE_NORMAL);
    EXPECT_EQ(PixelAt(*image, 0, 0), c.m_Dest);
    EXPECT_EQ(PixelAt(*image, 1, 0), c.m_Expected);
    EXPECT_EQ(PixelAt(*image, 2, 1), c.m_Expected);
}

// With new alpha N and weight w = 255 x a / N, a channel becomes (old x (256 - w) + new x w) /
// 256. In the fourth case red is (64 x 112 + 200 x 144) / 256 = 140, or 0x8C.
INSTANTIATE_TEST_SUITE_P(Cases, MemoryImageFill,
    testing::Values(
        // Opaque: exactly the colour word.
        FillCase{ 0x12345678, Color(10, 20, 30, 255), 0xFF0A141E },
        // Alpha 128 onto transparent black: w = 255, so 255 becomes 254.
        FillCase{ 0x00000000, Color(255, 255, 255, 128), 0x80FEFEFE },
        // Alpha 0 changes nothing.
        FillCase{ 0x80402010, Color(255, 0, 0, 0), 0x80402010 },
        // N = 128 + 127 x 100 / 255 = 177, w = 25500 / 177 = 144.
        FillCase{ 0x80402010, Color(200, 100, 50, 100), 0xB18C4623 },
        // Blue is computed on its own: (1 x 128 + 1 x 128) / 256 = 1 (w = 128 onto an opaque pixel).
        FillCase{ 0xFF010101, Color(1, 1, 1, 128), 0xFF010101 }));

TEST(MemoryImageDraw, ClearRectMakesTransparentBlack)
{
    auto image = MakeFilled(2, 2, 0xFFFFFFFF);
    image->ClearRect(Rect(0, 1, 2, 1));
    EXPECT_EQ(PixelAt(*image, 0, 1), 0u);
    EXPECT_EQ(PixelAt(*image, 1, 0), 0xFFFFFFFFu);
}

TEST(MemoryImageDraw, HorizontalAndVerticalLinesAreFills)
{
    auto image = MakeFilled(12, 8, 0);
    image->DrawLine(2, 5, 9, 5, Color(255, 0, 0, 255), DRAWMODE_NORMAL);
    for (int x = 2; x <= 9; ++x)
        EXPECT_EQ(PixelAt(*image, x, 5), 0xFFFF0000u);
    image->DrawLine(3, 1, 3, 4, Color(0, 0, 255, 255), DRAWMODE_NORMAL);
    for (int y = 1; y <= 4; ++y)
        EXPECT_EQ(PixelAt(*image, 3, y), 0xFF0000FFu);
    // Both end points belong to a line: 8 pixels across and 4 down, which do not meet because the
    // column stops at row 4.
    EXPECT_EQ(CountNot(*image, 0), 12);
}

TEST(MemoryImageDraw, OpaqueDiagonalLineScalesChannelsBy255Over256)
{
    auto image = MakeFilled(5, 5, 0);
    image->DrawLine(0, 0, 3, 3, Color::White, DRAWMODE_NORMAL);
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(PixelAt(*image, i, i), 0xFFFEFEFEu) << i;
    EXPECT_EQ(CountNot(*image, 0), 4);
}

TEST(MemoryImageDraw, LineRoundingRules)
{
    // Translucent: (Dc (256 - a) + 127) / 256 + (((c a + 128) / 256) 255 + 127) / 256.
    auto translucent = MakeFilled(5, 5, 0xFF646464);
    translucent->DrawLine(0, 0, 4, 2, Color(200, 0, 255, 100), DRAWMODE_NORMAL);
    // red: (100 x 156 + 127) / 256 = 61, ((20000 + 128) / 256 = 78) -> (78 x 255 + 127) / 256 = 78: 139
    // green: 61 + 0; blue: 61 + ((25500 + 128) / 256 = 100 -> 100)
    EXPECT_EQ(PixelAt(*translucent, 0, 0), 0xFF8B3DA1u);

    // Additive: T[Dc + c a / 255], alpha 255.
    auto additive = MakeFilled(5, 5, 0x00C80A00);
    // The products round down: 100 x 128 / 255 = 50 and 10 x 128 / 255 = 5. The result is opaque
    // although the destination's alpha was 0.
    additive->DrawLine(0, 0, 4, 2, Color(100, 255, 10, 128), DRAWMODE_ADDITIVE);
    // red 200 + 50 = 250, green 10 + 128, blue 0 + 5
    EXPECT_EQ(PixelAt(*additive, 0, 0), 0xFFFA8A05u);
    EXPECT_EQ(PixelAt(*additive, 4, 2), 0xFFFA8A05u);
}

TEST(MemoryImageDraw, AntialiasedLinesDrawNothingAdditiveExceptStraightOnes)
{
    auto image = MakeFilled(8, 8, 0);
    image->DrawLineAntialiased(0, 0, 6, 3, Color::White, DRAWMODE_ADDITIVE);
    EXPECT_EQ(CountNot(*image, 0), 0);
    // A straight line does draw in additive mode, from x = 0 to 6 inclusive, hence 7 pixels.
    image->DrawLineAntialiased(0, 2, 6, 2, Color::White, DRAWMODE_ADDITIVE);
    EXPECT_EQ(CountNot(*image, 0), 7);
}

TEST(MemoryImageDraw, AntialiasedLineWithCoincidingEndPointsDrawsOnlyThem)
{
    auto image = MakeFilled(4, 4, 0);
    // Coordinates are cut, not rounded, to whole pixels: both ends fall in (1, 1), although 1.7
    // and 1.9 are nearer to 2.
    image->DrawLineAntialiased(1.2, 1.4, 1.7, 1.9, Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(CountNot(*image, 0), 1);
    EXPECT_NE(PixelAt(*image, 1, 1), 0u);
}

TEST(MemoryImageDraw, AntialiasedLineSplitsCoverageBetweenTwoRows)
{
    auto image = MakeFilled(8, 4, 0xFF000000);
    image->DrawLineAntialiased(0, 0, 7, 1, Color::White, DRAWMODE_NORMAL);
    // The main pixel and its lower neighbour share the coverage of each column.
    for (int x = 1; x < 7; ++x) {
        uint32_t sum = 0;
        for (int y = 0; y < 4; ++y)
            sum += PixelAt(*image, x, y) & 0xFF;
        // Each of the two blends rounds down, so a column may fall a few units short of 255 but
        // must never exceed it.
        EXPECT_GE(sum, 252u) << x;
        EXPECT_LE(sum, 255u) << x;
    }
}

TEST(MemoryImageDraw, CoverageSpansSkipZeroCoverageButKeepStepping)
{
    auto image = MakeFilled(4, 1, 0);
    Span span{ 0, 0, 4 };
    // One byte belongs to each pixel of the span. If the zero at column 1 did not advance the
    // reading position, column 2 would receive 0 instead of 255.
    uint8_t coverage[4] = { 255, 0, 255, 127 };
    image->FillSpansWithCoverage(&span, 1, Color(255, 255, 255, 255), DRAWMODE_NORMAL, coverage, 0, 0, 4, 1);
    EXPECT_EQ(PixelAt(*image, 0, 0), 0xFFFEFEFEu);
    EXPECT_EQ(PixelAt(*image, 1, 0), 0u);
    EXPECT_EQ(PixelAt(*image, 2, 0), 0xFFFEFEFEu);
    // Weight (255 x 128) >> 8 = 127 onto transparent black gives alpha 127.
    EXPECT_EQ(PixelAt(*image, 3, 0) >> 24, 127u);
}
