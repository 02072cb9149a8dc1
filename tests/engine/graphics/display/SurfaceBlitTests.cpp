// Plain, mirrored, additive, tinted and volatile blits of memory images onto
// display surfaces, and where they agree with the memory image's blits.
#include "tests/support/TestDisplay.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

class SurfaceBlitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseOffscreenVideo(); }

    TestDisplay m_Test8888{ 320, 16, TestMode::Windowed8888 };
    TestDisplay m_Test565{ 320, 16, TestMode::FullScreen565 };

    uint32_t Pixel(TestDisplay& test, int x, int y) { return SurfacePixel(*test.Display().m_DrawSurface, x, y); }
    void Clear(TestDisplay& test, Color const& color = Color(0, 0, 0))
    {
        test.Screen().FillRect(Rect(0, 0, 320, 16), color, DRAWMODE_NORMAL);
    }
};

TEST_F(SurfaceBlitTest, TransparentSourceDrawsNothingAndOpaqueOneIsCopiedWordForWord)
{
    std::vector<uint32_t> clear(8, 0x00FFFFFF);
    auto invisible = m_Test565.MakeImage(4, 2, clear.data());
    Clear(m_Test565, Color(0, 0, 255));
    m_Test565.Screen().Blt(invisible.get(), 0, 0, Rect(0, 0, 4, 2), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(Pixel(m_Test565, 3, 1), 0x1Fu);

    // 300 opaque pixels in a row: runs of 255 and 45, every pixel copied.
    std::vector<uint32_t> opaque(300);
    for (int i = 0; i < 300; ++i)
        opaque[i] = 0xFF000000 | static_cast<uint32_t>(i * 0x10203);
    auto row = m_Test8888.MakeImage(300, 1, opaque.data());
    row->ForceTransparencyMode(false, true); // the run-length path, not the surface copy
    m_Test8888.Screen().Blt(row.get(), 10, 3, Rect(0, 0, 300, 1), Color::White, DRAWMODE_NORMAL);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(Pixel(m_Test8888, 10 + i, 3), opaque[i] & 0xFFFFFF) << i;
}

TEST_F(SurfaceBlitTest, HalfAlphaOverBlackGivesThePremultipliedWordOnly)
{
    uint32_t pixel = 0x80FFFFFF;
    auto source = m_Test565.MakeImage(1, 1, &pixel);
    Clear(m_Test565);
    m_Test565.Screen().Blt(source.get(), 2, 2, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    // Each channel times (128 + 1) / 256 is 128, cut to 5 or 6 bits.
    uint32_t premultiplied = source->GetNativeAlphaCopy(&m_Test565.Display())[0];
    EXPECT_EQ(premultiplied & 0xFFFF, 16u << 11 | 32u << 5 | 16u);
    EXPECT_EQ(Pixel(m_Test565, 2, 2), premultiplied & 0xFFFF);
}

TEST_F(SurfaceBlitTest, GreyColoursTakeTheSpreadKernelOthersThePerChannelOne)
{
    uint32_t white = 0xFFFFFFFF;
    auto source = m_Test565.MakeImage(1, 1, &white);
    struct {
        Color m_Color;
        uint32_t m_Red;
    } const cases[] = {
        { Color(100, 100, 100), 31 * 12 >> 5 }, // one multiplication by 100 >> 3 at 5-bit precision
        { Color(100, 100, 99), 12 }, // (0xF800 × 100 >> 8) & 0xF800
    };
    for (auto const& test : cases) {
        Clear(m_Test565);
        m_Test565.Screen().Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), test.m_Color, DRAWMODE_NORMAL);
        EXPECT_EQ(Pixel(m_Test565, 0, 0) >> 11, test.m_Red) << test.m_Color.m_Blue;
    }
}

TEST_F(SurfaceBlitTest, AdditiveBlitsSkipBlackAndSaturate)
{
    std::vector<uint32_t> pixels = { 0xFF000000, 0xFF808080, 0xFFFFFFFF };
    auto source = m_Test565.MakeImage(3, 1, pixels.data());
    Clear(m_Test565, Color(200, 200, 200));
    uint32_t before = Pixel(m_Test565, 0, 0);
    m_Test565.Screen().Blt(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_ADDITIVE);
    EXPECT_EQ(Pixel(m_Test565, 0, 0), before);
    EXPECT_EQ(Pixel(m_Test565, 1, 0), 0xFFFFu);
    EXPECT_EQ(Pixel(m_Test565, 2, 0), 0xFFFFu);
}

TEST_F(SurfaceBlitTest, MirroredBlitRunsRightToLeft)
{
    std::vector<uint32_t> pixels = { 0xFFFF0000, 0xFF00FF00, 0x80000080, 0x00000000 };
    auto source = m_Test8888.MakeImage(4, 1, pixels.data());
    Clear(m_Test8888);
    m_Test8888.Screen().BltMirror(source.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, DRAWMODE_NORMAL);
    m_Test8888.Screen().Blt(source.get(), 0, 1, Rect(0, 0, 4, 1), Color::White, DRAWMODE_NORMAL);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Pixel(m_Test8888, x, 0), Pixel(m_Test8888, 3 - x, 1)) << x;
    // A one-pixel-wide rectangle: mirrored or not is the same.
    m_Test8888.Screen().BltMirror(source.get(), 8, 0, Rect(2, 0, 1, 1), Color::White, DRAWMODE_ADDITIVE);
    m_Test8888.Screen().Blt(source.get(), 9, 0, Rect(2, 0, 1, 1), Color::White, DRAWMODE_ADDITIVE);
    EXPECT_EQ(Pixel(m_Test8888, 8, 0), Pixel(m_Test8888, 9, 0));
    // The mirrored routines mark their source as drawn.
    source->m_Drawn = false;
    m_Test8888.Screen().BltMirror(source.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_TRUE(source->m_Drawn);
}

// Rows of at most 32 pixels (a glyph's) blend whole through the row form
// where that gives every pixel's colour and pixel by pixel elsewhere, longer
// ones run by run through the row forms: both give the same pixels, plain and
// mirrored, for each kind of colour, on random pixels with every alpha class.
TEST_F(SurfaceBlitTest, ShortRowsBlendAsTheLongRowsDo)
{
    std::mt19937 random(13);
    std::vector<uint32_t> pixels(80 * 4);
    uint32_t const alphas[] = { 0, 0, 255, 255, 1, 254, 128 };
    for (uint32_t& p : pixels) {
        uint32_t alpha = random() % 4 == 0 ? random() % 256 : alphas[random() % 7];
        p = alpha << 24 | (random() & 0xFFFFFF);
    }
    Color const colours[] = { Color::White, Color(100, 100, 100, 200), Color(255, 160, 80, 200), Color(90, 200, 30) };
    for (TestDisplay* test : { &m_Test8888, &m_Test565 }) {
        auto source = test->MakeImage(80, 4, pixels.data());
        for (Color const& colour : colours) {
            for (bool mirror : { false, true }) {
                for (int y = 0; y < 4; ++y) {
                    for (int x = 0; x < 80; ++x) {
                        uint32_t backdrop = random();
                        SetSurfacePixel(*test->Display().m_DrawSurface, x, y, backdrop);
                        SetSurfacePixel(*test->Display().m_DrawSurface, x, 8 + y, backdrop);
                    }
                }
                DDImage& screen = test->Screen();
                auto blit = [&](int x, int y, Rect const& part) {
                    if (mirror)
                        screen.BltMirror(source.get(), x, y, part, colour, DRAWMODE_NORMAL);
                    else
                        screen.Blt(source.get(), x, y, part, colour, DRAWMODE_NORMAL);
                };
                blit(0, 0, Rect(0, 0, 80, 4));
                // The pieces land where the whole row puts their pixels.
                for (int first = 0; first < 80; first += 20)
                    blit(mirror ? 60 - first : first, 8, Rect(first, 0, 20, 4));
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 80; ++x)
                        ASSERT_EQ(Pixel(*test, x, 8 + y), Pixel(*test, x, y))
                            << x << "," << y << (mirror ? " mirrored" : "") << " colour " << colour.m_Red << ","
                            << colour.m_Green << "," << colour.m_Blue << "," << colour.m_Alpha;
            }
        }
    }
}

TEST_F(SurfaceBlitTest, VolatileSourcesBlendTheirOwnPixels)
{
    uint32_t pixel = 0x80FF0000;
    auto source = m_Test8888.MakeImage(1, 1, &pixel);
    source->SetVolatile(true);
    Clear(m_Test8888, Color(0, 0, 255));
    m_Test8888.Screen().Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(source->m_NativeAlpha, nullptr) << "no cache is built for a volatile source";
    // Red and blue move halfway, in one subtraction on the paired channels.
    uint32_t d = 0xFE;
    uint32_t expected = (((((0xFF0000 - d) * 128) >> 8) + d) & 0xFF00FF);
    EXPECT_EQ(Pixel(m_Test8888, 0, 0), expected);
}

// Opaque sources: the surface blits give the memory image's colours on a
// 32-bit surface, in normal and in additive mode.
TEST_F(SurfaceBlitTest, OpaqueBlitsAgreeWithTheMemoryImage)
{
    std::mt19937 random(5);
    std::vector<uint32_t> sprite(16 * 8);
    for (uint32_t& p : sprite)
        p = 0xFF000000 | (random() & 0xFFFFFF);
    std::vector<uint32_t> background(40 * 16);
    for (uint32_t& p : background)
        p = 0xFF000000 | (random() & 0xFFFFFF);
    for (int drawMode : { DRAWMODE_NORMAL, DRAWMODE_ADDITIVE }) {
        auto source = m_Test8888.MakeImage(16, 8, sprite.data());
        MemoryImage memory(nullptr);
        memory.SetBits(background.data(), 40, 16, true);
        auto surface = m_Test8888.MakeImage(40, 16, background.data());
        ASSERT_TRUE(surface->CreateSurface());
        memory.Blt(source.get(), 3, 5, Rect(2, 1, 12, 6), Color::White, drawMode);
        surface->Blt(source.get(), 3, 5, Rect(2, 1, 12, 6), Color::White, drawMode);
        ASSERT_EQ(surface->m_Bits, nullptr);
        ARGB const* bits = surface->GetBits();
        for (int i = 0; i < 40 * 16; ++i)
            ASSERT_EQ(bits[i], memory.m_Bits[i] | 0xFF000000) << drawMode << " at " << i;
    }
}

}

// An opaque copy onto a 16-bit surface reads the source's pixels packed to
// 16 bits: a rectangle from inside the source lands pixel for pixel, and
// changed pixels are copied as they now are. The source keeps no 32-bit copy
// for it (a full-screen background would hold one of 3 MB).
TEST_F(SurfaceBlitTest, OpaqueCopyOnto565FollowsTheSourcePixels)
{
    std::mt19937 random(9);
    std::vector<uint32_t> sprite(16 * 8);
    auto to565 = [](uint32_t p) { return (p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x1F); };
    auto source = m_Test565.MakeImage(16, 8, sprite.data());
    for (int round = 0; round < 2; ++round) {
        for (uint32_t& p : sprite)
            p = 0xFF000000 | (random() & 0xFFFFFF);
        source->SetBits(sprite.data(), 16, 8, true);
        m_Test565.Screen().Blt(source.get(), 3, 5, Rect(2, 1, 12, 6), Color::White, DRAWMODE_NORMAL);
        EXPECT_EQ(source->m_NativeAlpha, nullptr);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(Pixel(m_Test565, 3 + x, 5 + y), to565(sprite[(1 + y) * 16 + 2 + x]))
                    << "round " << round << " at " << x << ", " << y;
    }
}
