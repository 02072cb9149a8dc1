/*
 * Checks CompareImages on generated images: a tolerance decides which pixels count as different,
 * and the result is then asked for equality or for an allowed share.
 */
#include <gtest/gtest.h>

#include "engine/graphics/imagefile/ImageCompare.h"
#include "tests/engine/graphics/ImageTestFiles.h"

using namespace ImageTest;

namespace {

TEST(ImageCompareTest, CountsPixelsBeyondTheToleranceAndNamesTheFirst)
{
    auto a = MakeImage(4, 3, [](int x, int y) { return 0x80808080u + static_cast<uint32_t>(x + y); });
    auto b = MakeImage(4, 3, [](int x, int y) { return 0x80808080u + static_cast<uint32_t>(x + y); });
    EXPECT_TRUE(ImageLib::CompareImages(*a, *b, 0).AreEqual());

    // Index 2 x 4 + 1 = 9 is pixel (1, 2). Channels start near 0x80, so neither change carries
    // into a neighbouring one. Tolerance 1 counts both pixels, 2 only the alpha one, 3 none.
    b->m_Bits[2 * 4 + 1] += 0x03000000; // alpha of (1, 2) off by 3
    b->m_Bits[2 * 4 + 3] -= 0x00000200; // green of (3, 2) off by 2
    ImageLib::ImageDifference difference = ImageLib::CompareImages(*a, *b, 1);
    EXPECT_FALSE(difference.AreEqual());
    EXPECT_EQ(difference.m_DifferingPixels, 2);
    EXPECT_EQ(difference.m_FirstX, 1);
    EXPECT_EQ(difference.m_FirstY, 2);
    EXPECT_EQ(difference.m_FirstA, a->m_Bits[9]);
    EXPECT_EQ(difference.m_FirstB, b->m_Bits[9]);
    EXPECT_EQ(ImageLib::CompareImages(*a, *b, 2).m_DifferingPixels, 1);
    EXPECT_TRUE(ImageLib::CompareImages(*a, *b, 3).AreEqual());

    // The share allowed past the tolerance: 2 of 12 pixels is 16.7 %.
    EXPECT_EQ(difference.m_LargestDifference, 3);
    EXPECT_DOUBLE_EQ(difference.DifferingShare(), 2.0 / 12.0);
    EXPECT_TRUE(difference.WithinAllowance(0.17));
    EXPECT_FALSE(difference.WithinAllowance(0.16));
}

TEST(ImageCompareTest, DifferentSizesDiffer)
{
    // Both hold 12 equal pixels, so only the shape differs; even tolerance 255 and an allowance of
    // 1.0 don't make up for it.
    auto a = MakeImage(4, 3, [](int, int) { return 0u; });
    auto b = MakeImage(3, 4, [](int, int) { return 0u; });
    ImageLib::ImageDifference difference = ImageLib::CompareImages(*a, *b, 255);
    EXPECT_FALSE(difference.m_SameSize);
    EXPECT_FALSE(difference.AreEqual());
    EXPECT_FALSE(difference.WithinAllowance(1.0));
}

}
