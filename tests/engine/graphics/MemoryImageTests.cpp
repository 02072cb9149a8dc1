/*
 * Checks how a MemoryImage holds its pixels: as 32-bit ARGB, as a palette with indices, or as a
 * premultiplied native copy. Tests fill an image through Create, SetBits or the image helpers,
 * change its form with PaletteReduce or ReleaseBitsAfterUpload, and look at the public fields.
 * GetBits brings dropped pixels back, so checks that they are gone read m_Bits first. The last
 * tests pass in a counting ImageHost to follow registration and the native format.
 */
#include "engine/graphics/ImageHost.h"
#include "engine/graphics/MemoryImage.h"

#include "tests/support/TestImages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

std::vector<uint8_t> RunLengthsOf(MemoryImage& image)
{
    uint8_t const* table = image.GetAlphaRunLengths();
    return std::vector<uint8_t>(table, table + image.m_Width * image.m_Height);
}

}

TEST(MemoryImageStorage, EmptyImageHasOnlyTheGuardWord)
{
    MemoryImage image;
    EXPECT_EQ(image.GetBits()[0], MemoryImage::kGuardWord);
}

TEST(MemoryImageStorage, CreateMakesZeroPixelsAndAssumesTransparencyUntilScanned)
{
    MemoryImage image;
    image.Create(4, 3);
    ARGB* bits = image.GetBits();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(bits[i], 0u);
    EXPECT_EQ(bits[12], MemoryImage::kGuardWord);
    EXPECT_TRUE(image.m_HasTrans);
    EXPECT_TRUE(image.m_HasAlpha);
    // All twelve pixels have alpha 0, so the scan keeps m_HasTrans and clears m_HasAlpha, which
    // stands for partial alpha.
    image.ScanAlphaAfterChange();
    EXPECT_TRUE(image.m_HasTrans);
    EXPECT_FALSE(image.m_HasAlpha);
}

TEST(MemoryImageStorage, RunLengthsCountToTheEndOfEachRunWithinTheRow)
{
    // Classes 0 0 1 1 1 2 in each of two rows.
    std::vector<ARGB> row = { 0, 0, 0xFF000000, 0xFF000000, 0xFF000000, 0x80000000 };
    std::vector<ARGB> pixels = row;
    pixels.insert(pixels.end(), row.begin(), row.end());
    auto image = MakeImage(6, 2, pixels);
    EXPECT_EQ(RunLengthsOf(*image), (std::vector<uint8_t>{ 2, 1, 3, 2, 1, 1, 2, 1, 3, 2, 1, 1 }));

    // In the two rows above the class changes at the row end anyway; here equal pixels lie in
    // three rows, and runs that crossed them would read 3, 2, 1.
    auto column = MakeImage(1, 3, { 0, 0, 0 });
    EXPECT_EQ(RunLengthsOf(*column), (std::vector<uint8_t>{ 1, 1, 1 }));

    // Entries are bytes, so longer runs are capped: 300 - 45 is exactly 255, and index 46 is the
    // first below the cap, with 254.
    auto wide = MakeFilled(300, 1, 0xFF112233);
    std::vector<uint8_t> runs = RunLengthsOf(*wide);
    for (int i = 0; i < 46; ++i)
        EXPECT_EQ(runs[i], 255) << i;
    for (int i = 46; i < 300; ++i)
        EXPECT_EQ(runs[i], 300 - i) << i;
}

TEST(MemoryImageStorage, SetBitsWithItsOwnPixelsChangesNothing)
{
    auto image = MakeFilled(2, 2, 0xFF00FF00);
    int count = image->m_BitsChangedCount;
    image->SetBits(image->GetBits(), 2, 2, true);
    EXPECT_EQ(image->m_BitsChangedCount, count);
}

TEST(MemoryImageStorage, SetBitsAllocatesWhenTheImageHoldsNoPixels)
{
    MemoryImage image;
    image.Create(2, 1);
    std::vector<ARGB> pixels = { 1, 2 };
    image.SetBits(pixels.data(), 2, 1, false);
    // Read from the field, because GetBits could make a buffer itself and hide a missing one.
    ASSERT_NE(image.m_Bits, nullptr);
    EXPECT_EQ(image.m_Bits[1], 2u);
    EXPECT_EQ(image.m_Bits[2], MemoryImage::kGuardWord);
}

TEST(MemoryImageStorage, PaletteReduceKeepsExactColoursInOrderOfAppearance)
{
    // Sorted by value these would be a, c, b, so only order of appearance gives c, a, b.
    ARGB c = 0xFF0000FF, a = 0x80FF0000, b = 0xFF00FF00;
    auto image = MakeImage(4, 1, { c, a, c, b });
    ASSERT_TRUE(image->PaletteReduce());
    EXPECT_EQ(image->m_Bits, nullptr);
    EXPECT_TRUE(image->m_WantPalette);
    EXPECT_EQ(image->m_Palette[0], c);
    EXPECT_EQ(image->m_Palette[1], a);
    EXPECT_EQ(image->m_Palette[2], b);
    EXPECT_EQ(image->m_PaletteIndices[0], 0);
    EXPECT_EQ(image->m_PaletteIndices[1], 1);
    EXPECT_EQ(image->m_PaletteIndices[2], 0);
    EXPECT_EQ(image->m_PaletteIndices[3], 2);

    // GetBits expands the indices and drops the palette, so the palette checks have to come before
    // it.
    ARGB* bits = image->GetBits();
    EXPECT_EQ(std::vector<ARGB>(bits, bits + 4), (std::vector<ARGB>{ c, a, c, b }));
    EXPECT_EQ(image->m_Palette, nullptr);
    EXPECT_EQ(image->m_PaletteIndices, nullptr);
    EXPECT_EQ(image->m_NativeAlpha, nullptr);
}

TEST(MemoryImageStorage, PaletteReduceTakesAtMost256Colours)
{
    std::vector<ARGB> pixels;
    // Multiplying by an odd number modulo 2^24 gives a different result for each i, so these are
    // exactly 256 colours.
    for (ARGB i = 0; i < 256; ++i)
        pixels.push_back(0xFF000000 | (i * 2654435761u & 0xFFFFFF));
    EXPECT_TRUE(MakeImage(256, 1, pixels)->PaletteReduce());

    pixels.push_back(0x12345678);
    auto tooMany = MakeImage(257, 1, pixels);
    EXPECT_FALSE(tooMany->PaletteReduce());
    EXPECT_FALSE(tooMany->m_WantPalette);
    EXPECT_EQ(tooMany->m_Palette, nullptr);
    EXPECT_EQ(std::vector<ARGB>(tooMany->GetBits(), tooMany->GetBits() + 257), pixels);
}

TEST(MemoryImageStorage, NativeCopyIsPremultipliedAndReleasedPixelsComeBackFromIt)
{
    auto image = MakeImage(1, 1, { 0x80FF0000 });
    uint32_t native = image->GetNativeAlphaCopy(nullptr)[0];
    EXPECT_EQ(native, 0x80800000u); // 255 x 129 / 256 = 128
    image->ReleaseBitsAfterUpload();
    EXPECT_EQ(image->m_Bits, nullptr);
    // Red returns one step lower: 128 x 256 / 129 rounds down to 254, or FE.
    EXPECT_EQ(image->GetBits()[0], 0x80FE0000u);
}

TEST(MemoryImageStorage, CopyOfAReleasedImageRebuildsPixelsAndReleasesTheSourceAgain)
{
    // At alpha 255 the factor is 256 / 256, so an opaque pixel survives the round trip exactly.
    auto image = MakeImage(1, 1, { 0xFF102030 });
    image->ReleaseBitsAfterUpload();
    MemoryImage copy(*image);
    EXPECT_EQ(copy.GetBits()[0], 0xFF102030u);
    EXPECT_NE(copy.m_Bits, nullptr);
    EXPECT_EQ(image->m_Bits, nullptr);
    EXPECT_NE(image->m_NativeAlpha, nullptr);
}

TEST(MemoryImageStorage, ForcedTransparencyIsNeverRescanned)
{
    // A scan of these pixels would set both flags: one is transparent, the other partial.
    auto image = MakeImage(2, 1, { 0, 0x80FFFFFF });
    image->ForceTransparencyMode(false, false);
    image->MarkBitsChanged();
    image->ScanAlphaAfterChange();
    EXPECT_FALSE(image->m_HasTrans);
    EXPECT_FALSE(image->m_HasAlpha);
}

namespace {

// Counts the images a host is told about.
class CountingHost : public ImageHost {
public:
    void AddMemoryImage(MemoryImage*) override { ++m_Registered; }
    void RemoveMemoryImage(MemoryImage*) override { --m_Registered; }
    void ReleaseImageTexture(MemoryImage*) override { }
    bool Is3DAccelerated() override { return false; }
    DDInterface* GetDisplay() override { return nullptr; }
    PixelFormat GetPixelFormat(DDInterface*) override { return PixelFormat::RGB565(); }
    bool ReadBackTexture(MemoryImage*, uint32_t*) override { return false; }
    void SetCleanSharedImages() override { }

    int m_Registered = 0;
};

}

TEST(MemoryImageStorage, ImagesRegisterWithTheirHostForTheirLifetime)
{
    // Declared outside the block, since the images still call the host from their destructors.
    CountingHost host;
    {
        MemoryImage image(&host);
        MemoryImage copy(image);
        EXPECT_EQ(host.m_Registered, 2);
    }
    EXPECT_EQ(host.m_Registered, 0);
}

TEST(MemoryImageStorage, NativeCopyFollowsTheHostsDisplayFormat)
{
    CountingHost host;
    MemoryImage image(&host);
    std::vector<ARGB> pixel = { 0xFFFFFFFF };
    image.SetBits(pixel.data(), 1, 1, true);
    // White fills all 16 bits of 5-6-5, kept in the low half below the alpha byte; eight bits per
    // channel would give FFFFFFFF.
    EXPECT_EQ(image.GetNativeAlphaCopy(nullptr)[0], 0xFF00FFFFu);
}
