// Rotated and fast-stretched blits onto display surfaces, and the geometry
// they share with the memory image's.
#include "tests/support/TestDisplay.h"

#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/display/SurfaceRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Holds a 565 and an 8888 display of 48 by 48 pixels. Pixel and Clear work on the 565 one only.
// The checks over all three formats build their own displays, because they need a pixel type
// chosen at compile time and other screen sizes.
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
    // An upright 6 by 4 image at (10, 10) would cover columns 10 to 15 and rows 10 to 13. Only
    // columns 11 to 14 and rows 10 to 12 are expected, 12 pixels of 24. The scan starts one pixel
    // outside the full area, so a stray edge pixel is caught as well as a missing one.
    for (int y = 9; y < 15; ++y) {
        for (int x = 9; x < 17; ++x) {
            bool inside = x >= 11 && x <= 14 && y >= 10 && y <= 12;
            EXPECT_EQ(Pixel(x, y) != 0, inside) << x << "," << y;
        }
    }
}

TEST_F(SurfaceResampleTest, RotatedTransparentTexelsLeaveTheSurface)
{
    // The texels are white with alpha 0: a routine that ignored alpha would leave visible white.
    // Both modes draw on the same blue screen without a clear between them, because neither may
    // change anything.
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
        // Without this, two blits that both drew nothing would agree and the test would pass.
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
            // The mirrored copy occupies columns 10 to 13, so its column 13 - x holds what column
            // x of the plain one holds: x = 0 is compared with column 13.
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
    // The texels cycle through three values, transparent, opaque and half transparent, so the
    // palette stays tiny while each kind of alpha is drawn.
    for (int i = 0; i < 64; ++i)
        texels[i] = i % 3 == 0 ? 0x00000000 : i % 3 == 1 ? 0xFFC08040 : 0x80FFFFFF;
    auto plain = m_Test.MakeImage(8, 8, texels.data());
    auto palettised = m_Test.MakeImage(8, 8, texels.data());
    ASSERT_TRUE(palettised->PaletteReduce());
    // If no palette was made, both images would take the same path and the comparison would prove
    // nothing.
    ASSERT_NE(palettised->m_Palette, nullptr);
    for (int mode : { DRAWMODE_NORMAL, DRAWMODE_ADDITIVE }) {
        Clear();
        m_Test.Screen().BltRotated(
            plain.get(), 3, 3, Rect(0, 0, 8, 8), Rect(0, 0, 48, 48), Color::White, mode, 0.5, 4, 4);
        m_Test.Screen().BltRotated(
            palettised.get(), 23, 3, Rect(0, 0, 8, 8), Rect(0, 0, 48, 48), Color::White, mode, 0.5, 4, 4);
        // The stretched copies fill columns 3 to 18 and 23 to 38. Palettised draws sit exactly 20
        // columns right of the plain ones, a whole number, so both sample their texels at the same
        // fractions and pixel x can be compared with x + 20.
        m_Test.Screen().StretchBlt(plain.get(), Rect(3, 20, 16, 12), Rect(0, 0, 8, 8), Rect(0, 0, 48, 48),
            Color(200, 100, 50, 200), mode, true);
        m_Test.Screen().StretchBlt(palettised.get(), Rect(23, 20, 16, 12), Rect(0, 0, 8, 8), Rect(0, 0, 48, 48),
            Color(200, 100, 50, 200), mode, true);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(Pixel(x, y), Pixel(x + 20, y)) << mode << " at " << x << "," << y;
    }
}

// The bits of a surface pixel that hold its colour (not a 32-bit pixel's
// top byte, nor a 555 pixel's top bit).
template <typename F>
constexpr uint32_t kColourBits
    = F::kMask[SurfaceFormat::RED] | F::kMask[SurfaceFormat::GREEN] | F::kMask[SurfaceFormat::BLUE];

// A surface's pixels as rows without gaps, their colour bits only; and back.
template <typename F>
std::vector<typename F::Pixel> Pixels(plat::Surface& surface)
{
    plat::LockedSurface locked;
    surface.Lock(locked);
    std::vector<typename F::Pixel> pixels;
    for (int y = 0; y < locked.m_Height; ++y) {
        // The pitch counts bytes and can be larger than a row's pixels take up, so the row address
        // is worked out on a byte pointer before the cast to the pixel type.
        auto const* row = reinterpret_cast<typename F::Pixel const*>(
            static_cast<uint8_t const*>(locked.m_Pixels) + y * locked.m_Pitch);
        for (int x = 0; x < locked.m_Width; ++x)
            pixels.push_back(static_cast<typename F::Pixel>(row[x] & kColourBits<F>));
    }
    surface.Unlock();
    return pixels;
}

// The vector must hold width × height pixels in row order, as Pixels returns them, and F must be
// the surface's own format, or the rows would be copied with the wrong size.
template <typename F>
void SetPixels(plat::Surface& surface, std::vector<typename F::Pixel> const& pixels)
{
    plat::LockedSurface locked;
    surface.Lock(locked);
    for (int y = 0; y < locked.m_Height; ++y) {
        auto* row = reinterpret_cast<typename F::Pixel*>(static_cast<uint8_t*>(locked.m_Pixels) + y * locked.m_Pitch);
        std::copy_n(pixels.data() + y * locked.m_Width, locked.m_Width, row);
    }
    surface.Unlock();
}

// The fast stretch, drawn in rows of gathered texels (at scale 1 straight
// from the source rows), against the pixel rule applied pixel by pixel: each
// destination pixel takes the texel of its own 16.16 position (from the right
// for a mirrored stretch), enlarging, shrinking and at scale 1, clipped,
// mirrored or not, wider than the pieces a row is drawn in, rows at scale 1
// shorter and longer than those drawn whole, with a tint, white and
// additively, from a palettised source too, in each surface format.
template <typename F>
void ExpectStretchesMatchThePixelRule(TestMode mode)
{
    constexpr int kWidth = 640, kHeight = 40;
    TestDisplay test(kWidth, kHeight, mode);
    std::mt19937 random(4242);
    constexpr int kSourceWidth = 45;
    std::vector<uint32_t> texels(kSourceWidth * 9);
    // The columns past the first 13 repeat them, so that the source keeps
    // few enough colours for a palette. The top row is opaque: a short row
    // of one opaque run is copied.
    for (int i = 0; i < kSourceWidth * 9; ++i) {
        uint32_t alphas[] = { 0, 255, static_cast<uint32_t>(random() % 256) };
        uint32_t alpha = i < kSourceWidth ? 255 : alphas[random() % 3];
        // Only columns 0 to 12 draw new colours; column 13 copies column 0, column 26 copies
        // column 13, and so on. That leaves at most 13 × 9 = 117 different values. The index i -
        // 13 stays in the same row, as it is used from column 13 on.
        texels[i] = i % kSourceWidth < 13 ? alpha << 24 | (random() & 0xFFFFFF) : texels[i - 13];
    }
    plat::Surface& surface = *test.Display().m_DrawSurface;
    struct Case {
        Rect m_Dest;
        Rect m_Src;
        Rect m_Clip;
    };
    // In order: enlarged from 13 × 9 to 29 × 20, shrunk from 11 × 8 to 7 × 5, enlarged and cut by
    // the clip on all four sides, stretched to 600 columns, then three at scale 1: a row of 13,
    // one of 11 cut at the left and top, and one of 43.
    Case const cases[] = {
        { Rect(3, 5, 29, 20), Rect(0, 0, 13, 9), Rect(0, 0, kWidth, kHeight) },
        { Rect(40, 2, 7, 5), Rect(2, 1, 11, 8), Rect(0, 0, kWidth, kHeight) },
        { Rect(60, -4, 31, 30), Rect(1, 0, 12, 9), Rect(66, 0, 20, 22) },
        { Rect(20, 25, 600, 9), Rect(0, 0, 13, 9), Rect(0, 0, kWidth, kHeight) },
        { Rect(100, 4, 13, 9), Rect(0, 0, 13, 9), Rect(0, 0, kWidth, kHeight) },
        { Rect(120, -3, 11, 8), Rect(2, 1, 11, 8), Rect(123, 0, 30, 30) },
        { Rect(150, 3, 43, 9), Rect(1, 0, 43, 9), Rect(0, 0, kWidth, kHeight) },
    };
    Color const colours[] = { Color(255, 160, 80, 200), Color::White, Color(90, 200, 40, 255) };
    for (bool palettised : { false, true }) {
        auto source = test.MakeImage(kSourceWidth, 9, texels.data());
        ASSERT_TRUE(!palettised || source->PaletteReduce());
        uint32_t const* words = source->GetNativeAlphaCopy(&test.Display());
        // Looks up a texel in the surface's native form. For a palettised source the native copy
        // is indexed by palette entry, so the index array comes between. Positions are clamped to
        // the image, so one that falls just outside it takes the nearest edge texel.
        auto word = [&](int x, int y) {
            int i = std::clamp(y, 0, 8) * kSourceWidth + std::clamp(x, 0, kSourceWidth - 1);
            return words[palettised ? source->m_PaletteIndices[i] : i];
        };
        for (Case const& c : cases) {
            for (bool mirror : { false, true }) {
                for (Color const& colour : colours) {
                    for (int drawMode : { DRAWMODE_NORMAL, DRAWMODE_ADDITIVE }) {
                        std::vector<typename F::Pixel> expected(kWidth * kHeight);
                        // The same random background goes into the expected picture and onto the
                        // surface, so blending starts from equal pixels and any pixel drawn
                        // outside the clipped rectangle shows up in the final comparison.
                        for (auto& p : expected)
                            p = static_cast<typename F::Pixel>(random() & kColourBits<F>);
                        SetPixels<F>(surface, expected);
                        TRect<double> from;
                        Rect dest;
                        ASSERT_TRUE(mirror ? GetStretchRectsMirror(c.m_Src, c.m_Clip, c.m_Dest, from, dest)
                                           : GetStretchRects(c.m_Src, c.m_Clip, c.m_Dest, from, dest));
                        // Source distance per destination pixel in 16.16 fixed point, truncated.
                        // With 13 source columns over 29 destination columns it is 13 × 65536 / 29
                        // = 29378, a little under half a texel.
                        int32_t stepX = static_cast<int32_t>(from.m_Width * 65536 / dest.m_Width);
                        int32_t stepY = static_cast<int32_t>(from.m_Height * 65536 / dest.m_Height);
                        // The colour arithmetic is taken from StretchRow itself, fed one texel at
                        // a time. What is tested is therefore which texel each pixel gets and how
                        // rows are cut up, not the blend formula.
                        SurfaceFormat::StretchRow<F> rule(colour, drawMode != DRAWMODE_NORMAL, test.Display());
                        int32_t fy = static_cast<int32_t>(from.m_Y * 65536);
                        // Positions are summed from the truncated steps. Working each one out
                        // afresh from the fractions would land slightly further on and could
                        // choose the next texel.
                        for (int j = 0; j < dest.m_Height; ++j, fy += stepY) {
                            int32_t fx = static_cast<int32_t>(from.m_X * 65536);
                            for (int t = 0; t < dest.m_Width; ++t, fx += stepX) {
                                // t counts along the source from its left edge. Mirrored, it fills
                                // the destination from the right: 29 columns starting at 3 put t =
                                // 0 in column 31 and t = 28 in column 3.
                                int x = mirror ? dest.m_X + dest.m_Width - 1 - t : dest.m_X + t;
                                // The shift drops the fraction. With the step 29378 and a start of
                                // 0, t = 0, 1 and 2 give texel 0, and t = 3 gives 88134 >> 16 = 1.
                                uint32_t texel = word(fx >> 16, fy >> 16);
                                rule.DrawPlain(&expected[(dest.m_Y + j) * kWidth + x], &texel, 1);
                            }
                        }
                        for (auto& p : expected)
                            p = static_cast<typename F::Pixel>(p & kColourBits<F>);
                        if (mirror)
                            test.Screen().StretchBltMirror(
                                source.get(), c.m_Dest, c.m_Src, c.m_Clip, colour, drawMode, true);
                        else
                            test.Screen().StretchBlt(source.get(), c.m_Dest, c.m_Src, c.m_Clip, colour, drawMode, true);
                        ASSERT_EQ(Pixels<F>(surface), expected)
                            << ModeName(mode) << " case " << (&c - cases) << (mirror ? " mirrored" : "")
                            << (palettised ? " palettised" : "") << " colour " << (&colour - colours) << " mode "
                            << drawMode;
                    }
                }
            }
        }
    }
}

TEST_F(SurfaceResampleTest, FastStretchesMatchThePixelRuleInEachFormat)
{
    // The pixel type and the display mode have to name the same format, since one sets how the
    // surface is read and the other how it is made. A failed ASSERT leaves only the helper, so the
    // remaining formats are still checked.
    ExpectStretchesMatchThePixelRule<SurfaceFormat::RGB565>(TestMode::FullScreen565);
    ExpectStretchesMatchThePixelRule<SurfaceFormat::RGB555>(TestMode::FullScreen555);
    ExpectStretchesMatchThePixelRule<SurfaceFormat::XRGB8888>(TestMode::Windowed8888);
}

// The smooth stretch onto an opaque surface is the memory image's smooth
// stretch into a scratch image, drawn with Blt: with white, a faded grey, a
// tint and an opaque tint, for sources of partial alpha, of alpha 0 and 255
// only, and opaque, in each format.
template <typename F>
void ExpectSmoothStretchesAreTheScratchImageBlitted(TestMode mode)
{
    constexpr int kWidth = 64, kHeight = 48;
    TestDisplay test(kWidth, kHeight, mode);
    std::mt19937 random(777);
    plat::Surface& surface = *test.Display().m_DrawSurface;
    DDImage& screen = test.Screen();
    Rect const clip(0, 0, kWidth, kHeight);
    for (int kind = 0; kind < 3; ++kind) {
        std::vector<uint32_t> texels(11 * 9);
        for (uint32_t& t : texels) {
            uint32_t alpha = kind == 0 ? static_cast<uint32_t>(random() % 256) : kind == 1 ? (random() % 2) * 255 : 255;
            t = alpha << 24 | (random() & 0xFFFFFF);
        }
        auto source = test.MakeImage(11, 9, texels.data());
        for (auto const& [destRect, color] :
            { std::pair(Rect(3, 4, 30, 25), Color::White), std::pair(Rect(40, 30, 7, 5), Color(255, 255, 255, 130)),
                std::pair(Rect(50, -3, 20, 12), Color::White), std::pair(Rect(2, 2, 5, 40), Color(200, 90, 40, 170)),
                std::pair(Rect(9, 1, 50, 9), Color(90, 200, 255)) }) {
            std::vector<typename F::Pixel> background(kWidth * kHeight);
            for (auto& p : background)
                p = static_cast<typename F::Pixel>(random() & kColourBits<F>);
            TRect<double> from;
            Rect dest;
            // The scratch image must have the clipped size and sample only the part of the source
            // that remains. The rectangle at (50, -3) of 20 × 12 becomes 14 × 9 at (50, 0).
            ASSERT_TRUE(GetStretchRects(Rect(0, 0, 11, 9), clip, destRect, from, dest));
            SetPixels<F>(surface, background);
            MemoryImage stretched(screen.m_Application);
            stretched.Create(dest.m_Width, dest.m_Height);
            stretched.SmoothStretchBlt(
                source.get(), Rect(0, 0, dest.m_Width, dest.m_Height), from, color, DRAWMODE_NORMAL);
            screen.Blt(&stretched, dest.m_X, dest.m_Y, Rect(0, 0, dest.m_Width, dest.m_Height), color, DRAWMODE_NORMAL);
            std::vector<typename F::Pixel> expected = Pixels<F>(surface);
            // The background is put back so that the direct stretch blends over the same pixels as
            // the scratch image did, and not over the result of that blit.
            SetPixels<F>(surface, background);
            screen.StretchBlt(source.get(), destRect, Rect(0, 0, 11, 9), clip, color, DRAWMODE_NORMAL, false);
            ASSERT_EQ(Pixels<F>(surface), expected)
                << ModeName(mode) << " source kind " << kind << " alpha " << color.m_Alpha;
        }
    }
}

TEST_F(SurfaceResampleTest, SmoothStretchesAreTheScratchImageBlittedInEachFormat)
{
    ExpectSmoothStretchesAreTheScratchImageBlitted<SurfaceFormat::RGB565>(TestMode::FullScreen565);
    ExpectSmoothStretchesAreTheScratchImageBlitted<SurfaceFormat::RGB555>(TestMode::FullScreen555);
    ExpectSmoothStretchesAreTheScratchImageBlitted<SurfaceFormat::XRGB8888>(TestMode::Windowed8888);
}

// A small sprite's smooth stretch is kept from one draw to the next. What is
// kept must never stand in for another stretch: the same source drawn again,
// after its pixels changed, onto a display of another format, and another
// image made after it was freed each draw as the scratch image blitted.
TEST_F(SurfaceResampleTest, KeptSmoothStretchesFollowTheirSource)
{
    constexpr int kSide = 24;
    Rect const destRect(3, 2, 13, 11), clip(0, 0, kSide, kSide);
    Color const faded(255, 255, 255, 150);
    TestDisplay test565(kSide, kSide, TestMode::FullScreen565);
    TestDisplay test8888(kSide, kSide, TestMode::Windowed8888);
    std::mt19937 random(4242);
    auto randomTexels = [&]() {
        std::vector<uint32_t> texels(20 * 17);
        for (uint32_t& t : texels)
            t = static_cast<uint32_t>(random() % 256) << 24 | (random() & 0xFFFFFF);
        return texels;
    };
    auto screenPixels = [&](TestDisplay& test) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                pixels.push_back(SurfacePixel(*test.Display().m_DrawSurface, x, y));
        return pixels;
    };
    // The stretch drawn over a grey screen, and the scratch image blitted
    // there.
    auto drawn = [&](TestDisplay& test, Image* source) {
        DDImage& screen = test.Screen();
        // Both lambdas repaint the whole screen first. Each result is thus independent of earlier
        // draws, and the order in which EXPECT_EQ evaluates its two arguments does not matter.
        screen.FillRect(clip, Color(90, 100, 110), DRAWMODE_NORMAL);
        screen.StretchBlt(source, destRect, Rect(0, 0, 20, 17), clip, faded, DRAWMODE_NORMAL, false);
        return screenPixels(test);
    };
    auto expected = [&](TestDisplay& test, Image* source) {
        DDImage& screen = test.Screen();
        screen.FillRect(clip, Color(90, 100, 110), DRAWMODE_NORMAL);
        MemoryImage stretched(screen.m_Application);
        stretched.Create(destRect.m_Width, destRect.m_Height);
        Rect whole(0, 0, destRect.m_Width, destRect.m_Height);
        stretched.SmoothStretchBlt(source, whole, TRect<double>(0, 0, 20, 17), faded, DRAWMODE_NORMAL);
        screen.Blt(&stretched, destRect.m_X, destRect.m_Y, whole, faded, DRAWMODE_NORMAL);
        return screenPixels(test);
    };

    std::vector<uint32_t> texels = randomTexels();
    auto source = test565.MakeImage(20, 17, texels.data());
    // The first pass can fill what is kept and the second can draw from it; both have to match.
    for (int draw = 0; draw < 2; ++draw)
        EXPECT_EQ(drawn(test565, source.get()), expected(test565, source.get())) << "draw " << draw;
    texels = randomTexels();
    // The image object and its size stay the same and only the pixels change, so a kept stretch
    // found by those alone would be out of date.
    source->SetBits(texels.data(), 20, 17, true);
    EXPECT_EQ(drawn(test565, source.get()), expected(test565, source.get())) << "after a change";
    EXPECT_EQ(drawn(test8888, source.get()), expected(test8888, source.get())) << "in 8888";
    for (int image = 0; image < 3; ++image) {
        // The old image is freed before the new one is made, so the new one may get the same
        // address. Assigning directly would build the new image first, while the old one still
        // held its memory, and the address could not repeat. Three rounds give the reuse more
        // chances.
        source.reset();
        texels = randomTexels();
        source = test565.MakeImage(20, 17, texels.data());
        EXPECT_EQ(drawn(test565, source.get()), expected(test565, source.get())) << "image " << image;
    }
}

}
