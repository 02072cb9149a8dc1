/*
 * Checks that colouring an image multiplies its channels, alpha included, by the colour's
 * components. Plain images are compared through their pixels and palettised ones through their
 * palette.
 */
#include "engine/graphics/ColorizeImage.h"
#include "engine/graphics/MemoryImage.h"

#include <gtest/gtest.h>

using namespace Engine;

struct ColorizeCase {
    ARGB m_Pixel;
    Color m_Color;
    ARGB m_Expected;
};

class ColorizeCases : public testing::TestWithParam<ColorizeCase> { };

TEST_P(ColorizeCases, ScaleEveryChannel)
{
    MemoryImage image(nullptr);
    ARGB pixel = GetParam().m_Pixel;
    image.SetBits(&pixel, 1, 1, true);
    int count = image.m_BitsChangedCount;
    ColorizeImage(&image, GetParam().m_Color);
    EXPECT_EQ(image.GetBits()[0], GetParam().m_Expected);
    // Colouring must report exactly one change. The count is read after SetBits, so that call's
    // own effect on it does not matter.
    EXPECT_EQ(image.m_BitsChangedCount, count + 1);
}

// With a component of 510, 0x80 gives 128 x 510 / 255 = 256, capped at 255, while 0x40 gives 128
// and needs no cap.
INSTANTIATE_TEST_SUITE_P(Cases, ColorizeCases,
    testing::Values(
        // Divided by 256: 255 under 255 becomes 254.
        ColorizeCase{ 0x00FFC864, Color(255, 255, 255, 255), 0x00FEC763 },
        // A component above 255 switches to c x k / 255, capped at 255.
        ColorizeCase{ 0xFF80C864, Color(510, 255, 255, 255), 0xFFFFC864 },
        ColorizeCase{ 0xFF404040, Color(510, 255, 255, 255), 0xFF804040 }));

TEST(ColorizeImage, PalettisedImagesChangeTheirPalette)
{
    MemoryImage image(nullptr);
    ARGB pixels[2] = { 0xFFFFFFFF, 0xFF000000 };
    image.SetBits(pixels, 2, 1, true);
    ASSERT_TRUE(image.PaletteReduce());
    ColorizeImage(&image, Color(128, 128, 128, 255));
    ASSERT_NE(image.m_Palette, nullptr);
    // White is the first pixel and so holds entry 0. Its colour channels become 255 x 128 / 256 =
    // 127 (0x7F), and its alpha 255 x 255 / 256 = 254 (0xFE).
    EXPECT_EQ(image.m_Palette[0], 0xFE7F7F7Fu);
}
