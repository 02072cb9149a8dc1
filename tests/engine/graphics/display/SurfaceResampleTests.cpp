// Rotated and fast-stretched blits onto display surfaces, and the geometry
// they share with the memory image's.
#include "tests/support/TestDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

class SurfaceResampleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseOffscreenVideo(); }

    TestDisplay m_Test{ 48, 48, TestMode::FullScreen565 };
    TestDisplay m_Test8888{ 48, 48, TestMode::Windowed8888 };

    uint32_t Pixel(int x, int y) { return SurfacePixel(*m_Test.Display().m_DrawSurface, x, y); }
    void Clear() { m_Test.Screen().FillRect(Rect(0, 0, 48, 48), Color(0, 0, 0), DRAWMODE_NORMAL); }
};

TEST_F(SurfaceResampleTest, RotationAtAngleZeroLeavesOutTheEdgeTexels)
{
    std::vector<uint32_t> white(6 * 4, 0xFFFFFFFF);
    auto source = m_Test.MakeImage(6, 4, white.data());
    Clear();
    m_Test.Screen().BltRotated(
        source.get(), 10, 10, Rect(0, 0, 6, 4), Rect(0, 0, 48, 48), Color::White, DRAWMODE_NORMAL, 0.0, 0.0f, 0.0f);
    for (int y = 9; y < 15; ++y) {
        for (int x = 9; x < 17; ++x) {
            bool inside = x >= 11 && x <= 14 && y >= 10 && y <= 12;
            EXPECT_EQ(Pixel(x, y) != 0, inside) << x << "," << y;
        }
    }
}

TEST_F(SurfaceResampleTest, RotatedTransparentTexelsLeaveTheSurface)
{
    std::vector<uint32_t> clear(8 * 8, 0x00FFFFFF);
    auto source = m_Test.MakeImage(8, 8, clear.data());
    m_Test.Screen().FillRect(Rect(0, 0, 48, 48), Color(0, 0, 255), DRAWMODE_NORMAL);
    for (int mode : { DRAWMODE_NORMAL, DRAWMODE_ADDITIVE })
        m_Test.Screen().BltRotated(
            source.get(), 10, 10, Rect(0, 0, 8, 8), Rect(0, 0, 48, 48), Color::White, mode, 0.7, 4.0f, 4.0f);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(Pixel(x, y), 0x1Fu);
}

// The destination pixels a rotation touches are those of the memory image's
// rotation: both walk the same spans.
TEST_F(SurfaceResampleTest, RotationCoversTheMemoryImagesPixels)
{
    std::vector<uint32_t> texels(9 * 7, 0xFF8040C0);
    auto source = m_Test8888.MakeImage(9, 7, texels.data());
    for (double angle : { 0.0, 0.3, 1.2, 2.5, -0.8, 3.14159 }) {
        std::vector<uint32_t> black(48 * 48, 0xFF000000);
        MemoryImage memory(nullptr);
        memory.SetBits(black.data(), 48, 48, true);
        auto surface = m_Test8888.MakeImage(48, 48, black.data());
        memory.BltRotated(source.get(), 15.5f, 17.25f, Rect(0, 0, 9, 7), Rect(0, 0, 48, 48), Color::White,
            DRAWMODE_NORMAL, angle, 4.5f, 3.5f);
        surface->BltRotated(source.get(), 15.5f, 17.25f, Rect(0, 0, 9, 7), Rect(0, 0, 48, 48), Color::White,
            DRAWMODE_NORMAL, angle, 4.5f, 3.5f);
        ARGB const* bits = surface->GetBits();
        int covered = 0;
        for (int i = 0; i < 48 * 48; ++i) {
            ASSERT_EQ(memory.m_Bits[i] != 0xFF000000, bits[i] != 0xFF000000) << angle << " at " << i;
            covered += bits[i] != 0xFF000000;
        }
        EXPECT_GT(covered, 20) << angle;
    }
}

TEST_F(SurfaceResampleTest, FastStretchRepeatsTexelsAndMirrorsFromTheRight)
{
    std::vector<uint32_t> texels = { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF };
    auto source = m_Test.MakeImage(2, 2, texels.data());
    source->ForceTransparencyMode(false, true); // drawn by the software stretch, not a surface blit
    Clear();
    m_Test.Screen().StretchBlt(
        source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 48, 48), Color::White, DRAWMODE_NORMAL, true);
    m_Test.Screen().StretchBltMirror(
        source.get(), Rect(10, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 48, 48), Color::White, DRAWMODE_NORMAL, true);
    uint32_t const red = 0xF800, green = 0x07E0, blue = 0x001F, white = 0xFFFF;
    uint32_t const expected[4][4] = { { red, red, green, green }, { red, red, green, green },
        { blue, blue, white, white }, { blue, blue, white, white } };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(Pixel(x, y), expected[y][x]) << x << "," << y;
            EXPECT_EQ(Pixel(13 - x, y), expected[y][x]) << "mirrored " << x << "," << y;
        }
    }
    // A colour of alpha 0 draws nothing in normal mode.
    Clear();
    m_Test.Screen().StretchBlt(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 48, 48),
        Color(255, 255, 255, 0), DRAWMODE_NORMAL, true);
    EXPECT_EQ(Pixel(1, 1), 0u);
}

TEST_F(SurfaceResampleTest, PalettisedSourcesDrawAsTheirPixels)
{
    std::vector<uint32_t> texels(8 * 8);
    for (int i = 0; i < 64; ++i)
        texels[i] = i % 3 == 0 ? 0x00000000 : i % 3 == 1 ? 0xFFC08040 : 0x80FFFFFF;
    auto plain = m_Test.MakeImage(8, 8, texels.data());
    auto palettised = m_Test.MakeImage(8, 8, texels.data());
    ASSERT_TRUE(palettised->PaletteReduce());
    ASSERT_NE(palettised->m_Palette, nullptr);
    for (int mode : { DRAWMODE_NORMAL, DRAWMODE_ADDITIVE }) {
        Clear();
        m_Test.Screen().BltRotated(
            plain.get(), 3, 3, Rect(0, 0, 8, 8), Rect(0, 0, 48, 48), Color::White, mode, 0.5, 4, 4);
        m_Test.Screen().BltRotated(
            palettised.get(), 23, 3, Rect(0, 0, 8, 8), Rect(0, 0, 48, 48), Color::White, mode, 0.5, 4, 4);
        m_Test.Screen().StretchBlt(plain.get(), Rect(3, 20, 16, 12), Rect(0, 0, 8, 8), Rect(0, 0, 48, 48),
            Color(200, 100, 50, 200), mode, true);
        m_Test.Screen().StretchBlt(palettised.get(), Rect(23, 20, 16, 12), Rect(0, 0, 8, 8), Rect(0, 0, 48, 48),
            Color(200, 100, 50, 200), mode, true);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(Pixel(x, y), Pixel(x + 20, y)) << mode << " at " << x << "," << y;
    }
}

}
