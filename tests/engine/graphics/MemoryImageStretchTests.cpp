#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/MemoryImage.h"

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

TEST(MemoryImageStretch, DestinationOutsideTheClipDrawsNothingAndRecordsNoChange)
{
    auto source = MakeFilled(2, 2, 0xFFFFFFFF);
    auto dest = MakeFilled(8, 8, 0);
    int count = dest->m_BitsChangedCount;
    dest->StretchBlt(source.get(), Rect(10, 10, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 8, 8), Color::White,
        DRAWMODE_NORMAL, true);
    EXPECT_EQ(dest->m_BitsChangedCount, count);
}

TEST(MemoryImageStretch, FastStretchRepeatsEachSourcePixelAsABlock)
{
    auto source = MakeImage(2, 2, { 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF });
    auto dest = MakeFilled(4, 4, 0xFF000000);
    dest->StretchBlt(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White,
        DRAWMODE_NORMAL, true);
    // Over with weight 255 onto opaque black turns 255 into 254.
    ARGB const expected[4] = { 0xFF0000FE, 0xFF00FE00, 0xFFFE0000, 0xFFFEFEFE };
    int const sourceIndex[4] = { 0, 0, 1, 1 };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(*dest, x, y), expected[sourceIndex[y] * 2 + sourceIndex[x]]) << x << "," << y;
}

TEST(MemoryImageStretch, FastStretchWithAColourDrawsNothingButCountsAChange)
{
    auto source = MakeFilled(2, 2, 0xFFFFFFFF);
    auto dest = MakeFilled(4, 4, 0xFF000000);
    int count = dest->m_BitsChangedCount;
    dest->FastStretchBlt(source.get(), Rect(0, 0, 4, 4), TRect<double>(0, 0, 2, 2), Color(255, 0, 0, 255),
        DRAWMODE_NORMAL);
    EXPECT_EQ(PixelAt(*dest, 1, 1), 0xFF000000u);
    EXPECT_EQ(dest->m_BitsChangedCount, count + 1);
}

TEST(MemoryImageStretch, SmoothStretchAtTheSameSizeWeighsByAOver256)
{
    auto source = MakeFilled(8, 8, 0xFFFF0080);
    auto dest = MakeFilled(8, 8, 0);
    dest->SmoothStretchBlt(source.get(), Rect(0, 0, 8, 8), TRect<double>(0, 0, 8, 8), Color::White, DRAWMODE_NORMAL);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(PixelAt(*dest, x, y), 0xFFFE007Fu) << x << "," << y;
}

TEST(MemoryImageStretch, SmoothStretchEnlargingTwoToThreeMixesTheMiddle)
{
    auto source = MakeImage(2, 1, { 0xFF000000, 0xFFFF0000 });
    auto dest = MakeFilled(3, 1, 0);
    dest->SmoothStretchBlt(source.get(), Rect(0, 0, 3, 1), TRect<double>(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL);
    // Middle: (0 x 128 + 255 x 129) x 256 >> 16 = 128, then 128 x 255 / 256 = 127.
    EXPECT_EQ(PixelAt(*dest, 1, 0), 0xFF7F0000u);
    EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFF000000u);
    EXPECT_EQ(PixelAt(*dest, 2, 0), 0xFFFE0000u);
}

TEST(MemoryImageStretch, StretchRectsCutTheSourceInProportion)
{
    TRect<double> source;
    Rect dest;
    ASSERT_TRUE(GetStretchRects(Rect(0, 0, 10, 10), Rect(5, 0, 100, 100), Rect(0, 0, 20, 20), source, dest));
    EXPECT_EQ(dest, Rect(5, 0, 15, 20));
    EXPECT_DOUBLE_EQ(source.m_X, 2.5);
    EXPECT_DOUBLE_EQ(source.m_Width, 7.5);
    ASSERT_TRUE(GetStretchRectsMirror(Rect(0, 0, 10, 10), Rect(0, 0, 15, 100), Rect(0, 0, 20, 20), source, dest));
    EXPECT_DOUBLE_EQ(source.m_X, 2.5);
    EXPECT_DOUBLE_EQ(source.m_Width, 7.5);
}

TEST(MemoryImageRotate, AngleZeroDrawsTheInnerPixelsAt253)
{
    auto source = MakeFilled(4, 3, 0xFFFFFFFF);
    auto dest = MakeFilled(6, 5, 0xFF000000);
    dest->BltF(source.get(), 1.0f, 1.0f, Rect(0, 0, 4, 3), Rect(0, 0, 6, 5), Color::White, DRAWMODE_NORMAL);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // The first and last columns and the last row of the source rect are left out.
            bool drawn = y >= 1 && y <= 2 && x >= 2 && x <= 3;
            EXPECT_EQ(PixelAt(*dest, x, y), drawn ? 0xFFFDFDFDu : 0xFF000000u) << x << "," << y;
        }
}

TEST(MemoryImageRotate, SourceRectOfASpriteSheetSamplesItsOwnPixels)
{
    std::vector<ARGB> sheet(8 * 4, 0xFF0000FF);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            sheet[y * 8 + x] = 0xFFFF0000;
    auto source = MakeImage(8, 4, sheet);
    auto dest = MakeFilled(4, 4, 0xFF000000);
    dest->BltF(source.get(), 0.0f, 0.0f, Rect(4, 1, 4, 3), Rect(0, 0, 4, 4), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(PixelAt(*dest, 1, 0), 0xFFFD0000u);
}

TEST(MemoryImageRotate, FullyTransparentTexelsLeaveThePixelInBothModes)
{
    auto source = MakeFilled(6, 6, 0x00FFFFFF);
    for (int mode : { DRAWMODE_NORMAL, DRAWMODE_ADDITIVE }) {
        auto dest = MakeFilled(10, 10, 0xFF204060);
        dest->BltRotated(source.get(), 2.0f, 2.0f, Rect(0, 0, 6, 6), Rect(0, 0, 10, 10), Color::White, mode, 0.7,
            3.0f, 3.0f);
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(dest->GetBits()[i], 0xFF204060u);
    }
}

TEST(MemoryImageRotate, QuarterTurnStaysInsideTheClip)
{
    auto source = MakeFilled(10, 4, 0xFFFFFFFF);
    auto dest = MakeFilled(12, 12, 0xFF000000);
    dest->BltRotated(source.get(), 1.0f, 4.0f, Rect(0, 0, 10, 4), Rect(0, 0, 12, 12), Color::White, DRAWMODE_NORMAL,
        3.14159265 / 2, 5.0f, 2.0f);
    // A quarter turn makes the wide source tall: more rows than columns are drawn.
    int rows = 0, columns = 0;
    for (int y = 0; y < 12; ++y) {
        bool any = false;
        for (int x = 0; x < 12; ++x)
            any = any || PixelAt(*dest, x, y) != 0xFF000000;
        rows += any;
    }
    for (int x = 0; x < 12; ++x) {
        bool any = false;
        for (int y = 0; y < 12; ++y)
            any = any || PixelAt(*dest, x, y) != 0xFF000000;
        columns += any;
    }
    EXPECT_GT(rows, columns);
}
