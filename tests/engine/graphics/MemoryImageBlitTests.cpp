#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/rows/BlitRows.h"

#include "tests/support/TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

TEST(MemoryImageBlit, OpaqueSourceOntoKnownOpaqueDestinationIsCopied)
{
    auto source = MakeImage(3, 1, { 0xFF123456, 0xFFABCDEF, 0xFF000000 });
    auto dest = MakeFilled(3, 1, 0xFF808080);
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFF123456u);
    EXPECT_EQ(PixelAt(*dest, 1, 0), 0xFFABCDEFu);
    EXPECT_TRUE(source->m_Drawn);
}

// A copy of a whole image is made in pieces; its size is no multiple of
// them, so the last piece is a short one.
TEST(MemoryImageBlit, CopyOfALargeImageIsWholeToItsLastPixel)
{
    constexpr int kWidth = 300, kHeight = 301;
    std::vector<uint32_t> pixels(kWidth * kHeight);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000 | static_cast<uint32_t>(i * 2654435761u >> 8);
    auto source = MakeImage(kWidth, kHeight, pixels);
    auto dest = MakeFilled(kWidth, kHeight, 0xFF808080);
    dest->Blt(source.get(), 0, 0, Rect(0, 0, kWidth, kHeight), Color::White, DRAWMODE_NORMAL);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), dest->GetBits()));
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
        AddCase{ 0xFF000000, 0x40102030, Color::White, 0x40102030 },
        // 200 onto 100 saturates; the destination's alpha stays.
        AddCase{ 0xFFC8C8C8, 0x40646464, Color::White, 0x40FFFFFF },
        // A source with partial alpha is weighed by it: 200 x 128 / 256 = 100.
        AddCase{ 0x80C80000, 0xFF000000, Color::White, 0xFF640000 },
        // Tinted: k = 255 x 128 / 255 = 128; 200 x 128 x 128 / 65536 = 50, blue (200 x 128 / 256) x 128 / 256 = 50.
        AddCase{ 0x80C8C8C8, 0xFF000000, Color(255, 255, 255, 128), 0xFF323232 }));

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

// A source row of long runs (an empty run longer than a table byte can say,
// opaque and translucent runs) drawn from inside a sprite sheet: every pixel
// follows the per-pixel rules, whatever runs the blitter steps over.
TEST(MemoryImageBlit, RunsOfASpriteSheetFollowThePixelRules)
{
    int const width = 700, height = 3;
    std::vector<ARGB> sheet(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            ARGB alpha = x < 300 ? 0 : x < 420 ? 255 : x < 500 ? 0x80 + (x & 0x3F) : x < 650 ? 0 : 0x40;
            sheet[y * width + x] = alpha << 24 | (static_cast<ARGB>(x * 0x010203 + y * 0x300000) & 0xFFFFFF);
        }
    auto source = MakeImage(width, height, sheet);
    // Entered 13 pixels into the row, so that reading the table at the wrong
    // column would step over a different number of pixels.
    Rect srcRect(13, 1, width - 17, 2);
    for (int mode : { DRAWMODE_NORMAL, DRAWMODE_ADDITIVE }) {
        auto dest = MakeFilled(width, 4, 0xFF204060);
        std::vector<ARGB> expected(dest->GetBits(), dest->GetBits() + width * 4);
        BlitRows::BlitArea area{ expected.data() + width + 2, width, sheet.data() + width + 13, width, nullptr, 0,
            srcRect.m_Width, srcRect.m_Height };
        if (mode == DRAWMODE_NORMAL)
            BlitRows::Plain().m_OpaqueOver(area);
        else
            BlitRows::Plain().m_Add(area, Color::White, true);
        dest->Blt(source.get(), 2, 1, srcRect, Color::White, mode);
        EXPECT_EQ(std::vector<ARGB>(dest->GetBits(), dest->GetBits() + width * 4), expected) << "mode " << mode;
    }
}

// Flags fixed from outside say nothing about the pixels: a source forced to
// count as opaque still has its transparent pixels skipped.
TEST(MemoryImageBlit, SourceForcedOpaqueIsNotCopiedBlindly)
{
    auto source = MakeImage(2, 1, { 0x00FFFFFF, 0xFF123456 });
    source->ForceTransparencyMode(false, false);
    auto dest = MakeFilled(2, 1, 0xFF808080);
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFF808080u);
    EXPECT_EQ(PixelAt(*dest, 1, 0), 0xFF123456u);
}

// An unchanged source drawn additively in white adds the amounts kept with
// it: its pixels weighed by their alpha, black where they add nothing (alpha
// 0, or too little), with the length of each run of black to the row's end
// in its top bytes; made again once the pixels change.
TEST(MemoryImageBlit, AdditiveAmountsAreTheWeighedPixelsOfTheirTime)
{
    auto source = MakeImage(
        5, 2, { 0x80C80000, 0x00FFFFFF, 0x01010101, 0xFF102030, 0x00FFFFFF, 0x00FFFFFF, 0xFF102030, 0, 0, 0 });
    uint32_t const* amounts = source->GetAdditiveAmounts();
    // 200 x 128 / 256 = 100; 16, 32, 48 x 255 / 256 = 15, 31, 47; 1 x 1 / 256 = 0.
    uint32_t const expected[] = { 0x00640000, 0x02000000, 0x01000000, 0x000F1F2F, 0x01000000, 0x01000000, 0x000F1F2F,
        0x03000000, 0x02000000, 0x01000000 };
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), amounts));
    source->GetBits()[0] = 0x40FF0000;
    source->MarkBitsChanged();
    EXPECT_EQ(source->GetAdditiveAmounts()[0], 0x003F0000u);
}

// A rectangle from inside a sheet, drawn additively by its alpha, adds what
// the plain rule adds for those pixels.
TEST(MemoryImageBlit, AdditiveBlitFromASheetAddsWhatThePlainRuleAdds)
{
    constexpr int kWidth = 40, kHeight = 4;
    std::vector<uint32_t> pixels(kWidth * kHeight);
    uint32_t seed = 99;
    for (uint32_t& pixel : pixels) {
        seed = seed * 1664525 + 1013904223;
        pixel = seed % 3 == 0 ? seed & 0xFFFFFF : seed;
    }
    auto source = MakeImage(kWidth, kHeight, pixels);
    ASSERT_TRUE(source->m_HasAlpha);
    Rect part(5, 1, 30, 2);
    auto dest = MakeFilled(32, 3, 0xFF203040);
    std::vector<uint32_t> expected(dest->GetBits(), dest->GetBits() + 32 * 3);
    BlitRows::Plain().m_Add(BlitRows::BlitArea{ expected.data() + 32 + 1, 32, pixels.data() + kWidth + 5, kWidth,
                                nullptr, 0, part.m_Width, part.m_Height },
        Color::White, true);
    dest->Blt(source.get(), 1, 1, part, Color::White, DRAWMODE_ADDITIVE);
    EXPECT_TRUE(source->m_AddAmounts) << "drawn from the kept amounts";
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), dest->GetBits()));
}

// The additive blit reads the source's alpha flag as last scanned and does
// not rescan it: pixels changed since then add as the old flag says.
TEST(MemoryImageBlit, AdditiveBlitKeepsTheSourceFlagsAsLastScanned)
{
    auto source = MakeFilled(2, 1, 0xFF646464);
    ASSERT_FALSE(source->m_HasAlpha);
    source->GetBits()[0] = 0x80646464;
    source->MarkBitsChanged();
    auto dest = MakeFilled(2, 1, 0xFF000000);
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 2, 1), Color::White, DRAWMODE_ADDITIVE);
    // Without the source alpha the whole colour is added.
    EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFF646464u);
    EXPECT_FALSE(source->m_HasAlpha);
    EXPECT_TRUE(source->m_BitsChanged);
}
