// Fills, lines and coverage spans drawn in software on display surfaces, in
// each surface format, through the screen image (an opaque display image).
#include "tests/support/TestDisplay.h"

#include "engine/graphics/Span.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Gives each test one 32 by 32 display per surface format. GoogleTest builds a new fixture for
// every test, so nothing drawn by one test reaches the next, and the tests that look for pixels of
// 0 without clearing first rely on a new surface holding zeros.
class SurfaceFillTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseOffscreenVideo(); }

    TestDisplay m_Test8888{ 32, 32, TestMode::Windowed8888 };
    TestDisplay m_Test565{ 32, 32, TestMode::FullScreen565 };
    TestDisplay m_Test555{ 32, 32, TestMode::FullScreen555 };

    uint32_t Pixel(TestDisplay& test, int x, int y) { return SurfacePixel(*test.Display().m_DrawSurface, x, y); }
};

// One fill of a single pixel: the same start value and colour go to all three displays, and each
// depth has its own expected word because the rounding differs.
struct FillCase {
    Color m_Color;
    int m_DrawMode;
    uint32_t m_Start;
    uint32_t m_Expected8888, m_Expected565, m_Expected555;
};

TEST_F(SurfaceFillTest, FillsRoundAsEachDepthAlwaysHas)
{
    FillCase const cases[] = {
        // Opaque white: +1 before the scale on 16-bit surfaces, none on 32-bit.
        { Color(255, 255, 255), DRAWMODE_NORMAL, 0, 0xFEFEFE, 0xFFFF, 0x7FFF },
        // White at alpha 128 over black.
        { Color(255, 255, 255, 128), DRAWMODE_NORMAL, 0, 0x7F7F7F, 15u << 11 | 31u << 5 | 15u,
            15u << 10 | 15u << 5 | 15u },
        // Additive white saturates every channel; at alpha 0 nothing changes.
        { Color(255, 255, 255), DRAWMODE_ADDITIVE, 0x404040, 0xFFFFFF, 0xFFFF, 0x7FFF },
        { Color(255, 255, 255, 0), DRAWMODE_ADDITIVE, 0x000001, 0x000001, 0x0001, 0x0001 },
    };
    for (FillCase const& fill : cases) {
        for (auto* test : { &m_Test8888, &m_Test565, &m_Test555 }) {
            // The start value is written again before each fill, since all cases share pixel (5,
            // 6). In the alpha 0 case it is 1, the lowest blue bit in every format, so a change of
            // a single step would show.
            SetSurfacePixel(*test->Display().m_DrawSurface, 5, 6, fill.m_Start);
            test->Screen().FillRect(Rect(5, 6, 1, 1), fill.m_Color, fill.m_DrawMode);
        }
        EXPECT_EQ(Pixel(m_Test8888, 5, 6), fill.m_Expected8888) << fill.m_Color.m_Alpha;
        EXPECT_EQ(Pixel(m_Test565, 5, 6), fill.m_Expected565) << fill.m_Color.m_Alpha;
        EXPECT_EQ(Pixel(m_Test555, 5, 6), fill.m_Expected555) << fill.m_Color.m_Alpha;
    }
}

TEST_F(SurfaceFillTest, StraightLinesBecomeOnePixelFills)
{
    DDImage& screen = m_Test565.Screen();
    screen.DrawLine(10.7, 5, 3.2, 5, Color::White, DRAWMODE_NORMAL);
    screen.DrawLine(4, 9, 4, 2, Color::White, DRAWMODE_NORMAL);
    for (int x = 0; x < 14; ++x)
        EXPECT_EQ(Pixel(m_Test565, x, 5), x >= 3 && x <= 10 ? 0xFFFFu : x == 4 ? 0xFFFFu : 0u) << x;
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(Pixel(m_Test565, 4, y), y >= 2 && y <= 9 ? 0xFFFFu : 0u) << y;
}

TEST_F(SurfaceFillTest, LineStepsOnePixelPerColumnWithinItsBox)
{
    m_Test8888.Screen().DrawLine(2.0, 3.0, 6.0, 5.0, Color(255, 0, 0), DRAWMODE_NORMAL);
    std::vector<std::pair<int, int>> drawn;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (Pixel(m_Test8888, x, y) != 0)
                drawn.emplace_back(x, y);
    // The line is wider than high, so it has one pixel in each of columns 2 to 6. Its exact
    // heights are 3, 3.5, 4, 4.5 and 5, and the halves go to the smaller y. The scan runs row by
    // row, which is also the order of this list.
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{ { 2, 3 }, { 3, 3 }, { 4, 4 }, { 5, 4 }, { 6, 5 } }));
    // The colour scaled with rounding: (c m + m / 2) >> 8.
    EXPECT_EQ(Pixel(m_Test8888, 2, 3), 0xFE0000u);

    // A 45 degree line is walked along y and takes the diagonal.
    m_Test565.Screen().DrawLine(1.0, 1.0, 5.0, 5.0, Color::White, DRAWMODE_NORMAL);
    for (int i = 1; i <= 5; ++i)
        EXPECT_NE(Pixel(m_Test565, i, i), 0u) << i;
    EXPECT_EQ(Pixel(m_Test565, 2, 1), 0u);
}

TEST_F(SurfaceFillTest, TranslucentLineBlendsWithItsOwnRounding)
{
    SetSurfacePixel(*m_Test565.Display().m_DrawSurface, 3, 3, 0xFFFF);
    m_Test565.Screen().DrawLine(3.0, 3.0, 5.0, 4.0, Color(0, 0, 0, 128), DRAWMODE_NORMAL);
    // (31 × 128 + 15) >> 8 = 15 for red and blue, (63 × 128 + 31) >> 8 = 31 for green.
    EXPECT_EQ(Pixel(m_Test565, 3, 3), 15u << 11 | 31u << 5 | 15u);
}

TEST_F(SurfaceFillTest, AntialiasedLineWeighsPixelsAndAdditiveOneDrawsNothing)
{
    DDImage& screen = m_Test8888.Screen();
    // The additive line has to come first: the check that follows needs a surface nothing has been
    // drawn on.
    screen.DrawLineAntialiased(2.0, 2.0, 12.0, 7.0, Color::White, DRAWMODE_ADDITIVE);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 14; ++x)
            ASSERT_EQ(Pixel(m_Test8888, x, y), 0u);
    screen.DrawLineAntialiased(2.0, 2.0, 12.0, 7.0, Color::White, DRAWMODE_NORMAL);
    // The first pixel sits exactly on the line: weight 255 of the colour 254.
    EXPECT_EQ(Pixel(m_Test8888, 2, 2), 0xFDFDFDu);
    EXPECT_NE(Pixel(m_Test8888, 12, 7), 0u);
    int lit = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 14; ++x)
            lit += Pixel(m_Test8888, x, y) != 0;
    // Columns 2 to 12 are 11 columns, so one pixel in each would give exactly 11. More than that
    // shows that some columns have pixels lit in more than one row.
    EXPECT_GT(lit, 11);
}

TEST_F(SurfaceFillTest, CoverageScalesTheColourAlpha)
{
    for (auto* test : { &m_Test8888, &m_Test565 }) {
        DDImage& screen = test->Screen();
        screen.FillRect(Rect(0, 0, 4, 1), Color(0, 0, 255), DRAWMODE_NORMAL);
        // Read back instead of written as a constant, because the fill's rounding and the format
        // decide the stored word.
        uint32_t blue = Pixel(*test, 0, 0);
        uint8_t coverage[4] = { 0, 255, 128, 0 };
        Span span{ 0, 0, 3 };
        screen.FillSpansWithCoverage(&span, 1, Color(255, 0, 0), DRAWMODE_NORMAL, coverage, 0, 0, 4, 1);
        EXPECT_EQ(Pixel(*test, 0, 0), blue) << "coverage 0 leaves the pixel";
        // Coverage 255 at alpha 255 gives a = 255: the old pixel keeps 1/256.
        uint32_t full = Pixel(*test, 1, 0);
        // The old blue's 1/256 share rounds down to 0, so only red is left in the word.
        if (test == &m_Test8888)
            EXPECT_EQ(full, 0xFD0000u);
        else
            EXPECT_EQ(full, 29u << 11) << std::hex << full;
        EXPECT_NE(Pixel(*test, 2, 0), blue);
        EXPECT_EQ(Pixel(*test, 3, 0), blue) << "the span ends before it";
    }
}

}
