#include "engine/graphics/BlitRows.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/PixelBlend.h"
#include "engine/support/MersenneTwister.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

std::unique_ptr<MemoryImage> MakeImage(int width, int height, std::vector<ARGB> const& pixels)
{
    auto image = std::make_unique<MemoryImage>();
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

std::unique_ptr<MemoryImage> MakeFilled(int width, int height, ARGB value)
{
    return MakeImage(width, height, std::vector<ARGB>(static_cast<size_t>(width) * height, value));
}

ARGB PixelAt(MemoryImage& image, int x, int y)
{
    return image.GetBits()[y * image.m_Width + x];
}

}

TEST(MemoryImageBlit, OpaqueSourceOntoKnownOpaqueDestinationIsCopied)
{
    auto source = MakeImage(3, 1, { 0xFF123456, 0xFFABCDEF, 0xFF000000 });
    auto dest = MakeFilled(3, 1, 0xFF808080);
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFF123456u);
    EXPECT_EQ(PixelAt(*dest, 1, 0), 0xFFABCDEFu);
    EXPECT_TRUE(source->m_Drawn);
}

TEST(MemoryImageBlit, OpaqueSourceOntoFreshlyCreatedImageTakesTheOverPath)
{
    auto source = MakeImage(1, 1, { 0xFFFFFFFF });
    MemoryImage dest;
    dest.Create(1, 1);
    dest.Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    // N = 255, w = 255: (0 x 1 + 255 x 255) / 256 = 254.
    EXPECT_EQ(PixelAt(dest, 0, 0), 0xFFFEFEFEu);
}

TEST(MemoryImageBlit, RunLengthPathCopiesSkipsAndBlendsRuns)
{
    auto source = MakeImage(5, 1, { 0xFF0000FF, 0, 0, 0x80FF0000, 0x80FF0000 });
    auto dest = MakeFilled(5, 1, 0xFF000000);
    // Starting inside the source's row: the table is entered at column 1.
    dest->Blt(source.get(), 1, 0, Rect(1, 0, 4, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFF000000u);
    EXPECT_EQ(PixelAt(*dest, 1, 0), 0xFF000000u);
    // Opaque over, paired: (0 x 128 + 255 x 128) / 256 = 127.
    EXPECT_EQ(PixelAt(*dest, 3, 0), 0xFF7F0000u);
}

TEST(MemoryImageBlit, TintedBlitScalesByTheColour)
{
    auto source = MakeImage(2, 1, { 0xFFFFFFFF, 0xFFFFFFFF });
    auto dest = MakeFilled(2, 1, 0xFF000000);
    // Grey 128: red and blue ((255 x 128 >> 8) = 127) x 255 >> 8 = 126; green 255 x 255 x 128 >> 16 = 127.
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color(128, 128, 128, 255), DRAWMODE_NORMAL);
    EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFF7E7F7Eu);
    // Half alpha red: a = w = 128; red ((255 x 128) x 255) >> 16 = 127.
    dest->Blt(source.get(), 1, 0, Rect(0, 0, 1, 1), Color(255, 0, 0, 128), DRAWMODE_NORMAL);
    EXPECT_EQ(PixelAt(*dest, 1, 0), 0xFF7F0000u);
}

struct AddCase {
    ARGB m_Source;
    ARGB m_Dest;
    Color m_Color;
    ARGB m_Expected;
};

class MemoryImageAdditiveBlit : public testing::TestWithParam<AddCase> { };

TEST_P(MemoryImageAdditiveBlit, AddsAndSaturates)
{
    AddCase const& c = GetParam();
    auto source = MakeImage(1, 1, { c.m_Source });
    auto dest = MakeFilled(1, 1, c.m_Dest);
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), c.m_Color, DRAWMODE_ADDITIVE);
    EXPECT_EQ(PixelAt(*dest, 0, 0), c.m_Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryImageAdditiveBlit,
    testing::Values(
        // Pure black adds nothing.
        AddCase { 0xFF000000, 0x40102030, Color::White, 0x40102030 },
        // 200 onto 100 saturates; the destination's alpha stays.
        AddCase { 0xFFC8C8C8, 0x40646464, Color::White, 0x40FFFFFF },
        // A source with partial alpha is weighed by it: 200 x 128 / 256 = 100.
        AddCase { 0x80C80000, 0xFF000000, Color::White, 0xFF640000 },
        // Tinted: k = 255 x 128 / 255 = 128; 200 x 128 x 128 / 65536 = 50, blue (200 x 128 / 256) x 128 / 256 = 50.
        AddCase { 0x80C8C8C8, 0xFF000000, Color(255, 255, 255, 128), 0xFF323232 }));

TEST(MemoryImageBlit, OtherDrawModesAndOtherImagesDrawNothing)
{
    auto source = MakeFilled(1, 1, 0xFFFFFFFF);
    auto dest = MakeFilled(1, 1, 0xFF000000);
    int count = dest->m_BitsChangedCount;
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 2);
    EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFF000000u);
    EXPECT_EQ(dest->m_BitsChangedCount, count);

    Image plain;
    dest->Blt(&plain, 0, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_TRUE(plain.m_Drawn);
    EXPECT_EQ(dest->m_BitsChangedCount, count);
}

TEST(MemoryImageBlit, PalettisedSourceDrawsItsPaletteColours)
{
    auto source = MakeImage(2, 1, { 0xFF112233, 0xFF445566 });
    ASSERT_TRUE(source->PaletteReduce());
    auto dest = MakeFilled(2, 1, 0xFF000000);
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(PixelAt(*dest, 1, 0), 0xFF445566u);
    EXPECT_NE(source->m_Palette, nullptr);
}

TEST(MemoryImageBlit, MirroredBlitReversesTheColumns)
{
    auto source = MakeImage(3, 1, { 0xFF000001, 0xFF000002, 0xFF000003 });
    auto dest = MakeFilled(3, 1, 0xFF000000);
    dest->BltMirror(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFF000003u);
    EXPECT_EQ(PixelAt(*dest, 2, 0), 0xFF000001u);
}

// The vector kernels must give the same pixels as the plain rules.
TEST(BlitRows, FastKernelsEqualThePlainRulesOnRandomPixels)
{
    MersenneTwister random;
    random.SetSeed(1234);
    auto pixel = [&] {
        uint32_t value = random.Next();
        // Favour the alpha values with special paths: 0, 255 and the rest.
        switch (value % 4) {
        case 0: return value & 0x00FFFFFF;
        case 1: return value | 0xFF000000;
        default: return value;
        }
    };
    BlitRows::Kernels const& plain = BlitRows::Plain();
    BlitRows::Kernels const& fast = BlitRows::Fast();
    std::vector<Color> colors = { Color(128, 128, 128, 255), Color(255, 40, 7, 200), Color(0, 0, 0, 1),
        Color(255, 255, 255, 254), Color::White, Color(90, 90, 90, 17) };
    for (int round = 0; round < 3000; ++round) {
        int count = 1 + static_cast<int>(random.Next() % 37);
        std::vector<uint32_t> src(count), dest(count);
        for (int i = 0; i < count; ++i) {
            src[i] = pixel();
            dest[i] = round % 2 ? pixel() | 0xFF000000 : pixel();
        }
        Color const& color = colors[round % colors.size()];
        auto check = [&](char const* name, auto run) {
            std::vector<uint32_t> expected = dest, actual = dest;
            run(plain, expected.data());
            run(fast, actual.data());
            EXPECT_EQ(expected, actual) << name << " round " << round;
        };
        if (round % 2)
            check("opaque over", [&](auto const& k, uint32_t* d) { k.m_OpaqueOverRow(d, src.data(), count); });
        check("over", [&](auto const& k, uint32_t* d) { k.m_OverRow(d, src.data(), count); });
        check("tinted", [&](auto const& k, uint32_t* d) { k.m_TintedOverRow(d, src.data(), count, color); });
        check("add", [&](auto const& k, uint32_t* d) { k.m_AddRow(d, src.data(), count, color, false); });
        check("add alpha", [&](auto const& k, uint32_t* d) { k.m_AddRow(d, src.data(), count, color, true); });
        Color fill(color.m_Red, color.m_Green, color.m_Blue, 1 + static_cast<int>(random.Next() % 254));
        check("fill", [&](auto const& k, uint32_t* d) { k.m_FillOverRow(d, count, fill); });
    }
}
