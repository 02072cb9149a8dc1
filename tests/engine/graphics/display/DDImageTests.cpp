// The display image's storage: surface creation with conversion and colour
// key, reading back, nested locks and the moves between memory and surface.
#include "tests/support/TestDisplay.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Runs each test once per mode listed at the end, on a new 64 x 48 display built by the m_Test
// member before the test body starts. The tests read the image's fields directly, because which
// copy of the pixels exists, m_Bits or m_Surface, is what they check.
class DDImageTest : public ::testing::TestWithParam<TestMode> {
protected:
    static void SetUpTestSuite() { UseOffscreenVideo(); }

    TestDisplay m_Test{ 64, 48, GetParam() };

    // Chooses between expected values: a 16-bit surface keeps five or six bits of a channel, so a
    // colour read back differs from the one at 32 bits.
    bool Sixteen() const { return GetParam() == TestMode::FullScreen565 || GetParam() == TestMode::FullScreen555; }

    uint32_t Pixel(DDImage& image, int x, int y) { return SurfacePixel(*image.m_Surface, x, y); }
};

TEST_P(DDImageTest, DisplaySetsUpAndGivesItsFormat)
{
    ASSERT_EQ(m_Test.InitResult(), DDInterface::RESULT_OK) << m_Test.Display().m_ErrorString;
    DDInterface& display = m_Test.Display();
    switch (GetParam()) {
    case TestMode::FullScreen565:
        EXPECT_EQ(display.m_RGBBits, 16u);
        EXPECT_EQ((std::vector<uint32_t>{ display.m_RedShift, display.m_GreenShift, display.m_BlueShift }),
            (std::vector<uint32_t>{ 11, 5, 0 }));
        EXPECT_EQ((std::vector<uint32_t>{ display.m_RedBits, display.m_GreenBits, display.m_BlueBits }),
            (std::vector<uint32_t>{ 5, 6, 5 }));
        // The add tables are indexed by the sum of two channel values and stop at the channel's
        // maximum. For five bits 40 gives 31, and for six bits 63 + 63 = 126 gives 63.
        EXPECT_EQ(display.m_RedAddTable[40], 31u);
        EXPECT_EQ(display.m_GreenAddTable[126], 63u);
        break;
    case TestMode::FullScreen555:
        // Green has five bits here, starting at bit 5: 31 << 5 = 0x03E0.
        EXPECT_EQ(display.m_GreenMask, 0x03E0u);
        EXPECT_EQ(display.m_GreenBits, 5u);
        break;
    default:
        EXPECT_EQ(display.m_RGBBits, 32u);
        EXPECT_EQ(display.m_RedShift, 16u);
        // The largest sum, 255 + 255 = 510, stops at 255, while 200 below is in range and stays as
        // it is.
        EXPECT_EQ(display.m_BlueAddTable[510], 255u);
        EXPECT_EQ(display.m_BlueAddTable[200], 200u);
        break;
    }
    EXPECT_EQ(m_Test.Screen().GetWidth(), 64);
    EXPECT_EQ(m_Test.Screen().GetHeight(), 48);
    EXPECT_EQ(m_Test.m_ScreenBounds, Rect(0, 0, 64, 48));
}

TEST_P(DDImageTest, PartialAlphaGetsNoSurface)
{
    std::vector<uint32_t> pixels(4 * 4, 0xFF102030);
    // Index 5 is pixel (1, 1). One alpha value that is neither 0 nor 255 is enough to refuse the
    // whole image a surface, since a colour key can only say drawn or not drawn.
    pixels[5] = 0x80FFFFFF;
    auto image = m_Test.MakeImage(4, 4, pixels.data());
    EXPECT_FALSE(image->CreateSurface());
    EXPECT_FALSE(image->m_SurfaceWanted);
    EXPECT_EQ(image->m_Surface, nullptr);
}

TEST_P(DDImageTest, OpaqueImageGetsNoKeyAndConvertsByTruncation)
{
    std::vector<uint32_t> pixels(4 * 4, 0xFFFF8844);
    auto image = m_Test.MakeImage(4, 4, pixels.data());
    ASSERT_TRUE(image->CreateSurface());
    EXPECT_TRUE(image->m_SurfaceWanted);
    uint32_t key = 0;
    EXPECT_FALSE(image->m_Surface->GetColorKey(key));
    // Red 0xFF gives 255 >> 3 = 31. Green 0x88 gives 136 >> 2 = 34 with six bits and 136 >> 3 = 17
    // with five. Blue 0x44 gives 68 >> 3 = 8.
    uint32_t expected = GetParam() == TestMode::FullScreen565 ? (31u << 11 | 34u << 5 | 8u)
        : GetParam() == TestMode::FullScreen555               ? (31u << 10 | 17u << 5 | 8u)
                                                              : 0xFF8844u;
    EXPECT_EQ(Pixel(*image, 2, 3) & (Sixteen() ? 0xFFFFu : 0xFFFFFFu), expected);
    // The memory pixels stay next to the surface.
    EXPECT_NE(image->m_Bits, nullptr);
}

TEST_P(DDImageTest, KeyAvoidsColoursOfVisiblePixels)
{
    // The first transparent pixel has the value of an opaque pixel: black. The
    // key becomes the lowest value no pixel with alpha uses: 0 and 1 are taken.
    std::vector<uint32_t> pixels = { 0x00000000, 0xFF000000, Sixteen() ? 0xFF000008u : 0xFF000001u, 0xFFFFFFFF };
    // The third pixel is blue 8 in the 16-bit modes because 8 >> 3 = 1, the surface value that
    // blue 1 has at 32 bits. The same key, 2, is therefore expected in all three modes.
    auto image = m_Test.MakeImage(2, 2, pixels.data());
    ASSERT_TRUE(image->CreateSurface());
    uint32_t key = 0;
    ASSERT_TRUE(image->m_Surface->GetColorKey(key));
    EXPECT_EQ(key, 2u);
    EXPECT_EQ(Pixel(*image, 0, 0), 2u);
    EXPECT_EQ(Pixel(*image, 1, 0) & 0xFFFFFF, 0u);
    // With the surface as the only copy, the keyed pixel reads back as an
    // opaque pixel of the key colour.
    image->FreeMemoryCopies();
    // In the 16-bit modes key 2 is a blue of 2, which expands to 2 << 3 = 0x10. The alpha of 0 is
    // not recovered.
    EXPECT_EQ(image->GetBits()[0], Sixteen() ? 0xFF000010u : 0xFF000002u);
}

TEST_P(DDImageTest, ReadBackAfterSurfaceDrawIsOpaqueWithLowBitsZero)
{
    std::vector<uint32_t> pixels(4 * 2, 0xFF000000);
    auto image = m_Test.MakeImage(4, 2, pixels.data());
    ASSERT_TRUE(image->CreateSurface());
    // Covers columns 2 and 3 of both rows, so indexes 2, 3, 6 and 7 turn red and index 0 stays
    // black.
    image->FillRect(Rect(2, 0, 2, 2), Color(255, 0, 0), DRAWMODE_NORMAL);
    EXPECT_EQ(image->m_Bits, nullptr) << "a surface draw leaves the surface as the only copy";
    ARGB const* bits = image->GetBits();
    ASSERT_NE(bits, nullptr);
    // Five bits of red come back as 31 << 3 = 0xF8. At 32 bits the expected value is 0xFE, one
    // below the 255 that was asked for.
    uint32_t red = Sixteen() ? 0xFFF80000 : 0xFFFE0000;
    EXPECT_EQ(bits[2], red);
    EXPECT_EQ(bits[7], red);
    EXPECT_EQ(bits[0], 0xFF000000u);
    // Index 8 is one past the 4 * 2 pixels. A read back that wrote too far would overwrite the
    // guard word there.
    EXPECT_EQ(bits[8], MemoryImage::kGuardWord);
}

TEST_P(DDImageTest, NestedLocksLockOnce)
{
    std::vector<uint32_t> pixels(4, 0xFF0000FF);
    auto image = m_Test.MakeImage(2, 2, pixels.data());
    ASSERT_TRUE(image->LockSurface());
    ASSERT_TRUE(image->LockSurface());
    EXPECT_TRUE(image->UnlockSurface());
    // Two locks and one unlock leave the image's count at 1, and the surface itself is still
    // locked once. It is released when the image's count reaches 0.
    EXPECT_EQ(image->m_LockCount, 1);
    EXPECT_EQ(image->m_Surface->GetLockCount(), 1);
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_EQ(image->m_Surface->GetLockCount(), 0);
    // An unlock without a matching lock reports false.
    EXPECT_FALSE(image->UnlockSurface());
}

TEST_P(DDImageTest, MarkBitsChangedDropsTheSurfaceWithoutCopyingBack)
{
    std::vector<uint32_t> pixels(4, 0xFF0000FF);
    auto image = m_Test.MakeImage(2, 2, pixels.data());
    ASSERT_TRUE(image->CreateSurface());
    // A weak pointer does not keep the surface alive, so its expiry shows that the old surface is
    // gone and that m_Surface was not merely pointed elsewhere.
    std::weak_ptr<plat::Surface> old = image->m_Surface;
    image->GetBits()[0] = 0xFF00FF00;
    // Writing through the pointer from GetBits leaves the surface with the old blue, so this call
    // has to follow the write. Copying the surface back at this point would overwrite the new
    // green pixel.
    image->MarkBitsChanged();
    EXPECT_TRUE(old.expired());
    ASSERT_NE(image->GetSurface(), nullptr);
    // Full green is 63 << 5 = 0x07E0 with six bits and 31 << 5 = 0x03E0 with five.
    EXPECT_EQ(Pixel(*image, 0, 0) & 0xFFFF,
        Sixteen() ? (GetParam() == TestMode::FullScreen565 ? 0x07E0u : 0x03E0u) : 0xFF00u);
}

TEST_P(DDImageTest, ReleasingAnOnlyCopyCopiesItBack)
{
    std::vector<uint32_t> pixels(4, 0xFF000000);
    auto image = m_Test.MakeImage(2, 2, pixels.data());
    image->FillRect(Rect(0, 0, 1, 1), Color(255, 255, 255), DRAWMODE_NORMAL);
    ASSERT_EQ(image->m_Bits, nullptr);
    image->ReleaseSurface();
    EXPECT_EQ(image->m_Surface, nullptr);
    ASSERT_NE(image->m_Bits, nullptr);
    // Compares the alpha and the top two bits of each colour channel, so the low bits lost at any
    // of the depths do not matter.
    EXPECT_EQ(image->m_Bits[0] & 0xFFC0C0C0, 0xFFC0C0C0u);
    EXPECT_EQ(image->m_Bits[3], 0xFF000000u);
}

TEST_P(DDImageTest, VideoMemoryChangeMovesThePixelsToMemory)
{
    std::vector<uint32_t> pixels(4, 0xFF123456);
    auto image = m_Test.MakeImage(2, 2, pixels.data());
    ASSERT_TRUE(image->CreateSurface());
    image->SetVideoMemory(false);
    EXPECT_NE(image->m_Surface, nullptr) << "the same value changes nothing";
    // Black replaces the original colour on the surface, so the last check can tell pixels copied
    // back from the surface from the old memory pixels.
    image->FillRect(Rect(0, 0, 2, 2), Color(0, 0, 0), DRAWMODE_NORMAL);
    image->SetVideoMemory(true);
    EXPECT_EQ(image->m_Surface, nullptr);
    ASSERT_NE(image->m_Bits, nullptr);
    EXPECT_EQ(image->m_Bits[0], 0xFF000000u);
}

TEST_P(DDImageTest, CreateKeepsTransparencyFlagsAndDropsSurface)
{
    std::vector<uint32_t> pixels(4, 0xFF123456);
    auto image = m_Test.MakeImage(2, 2, pixels.data());
    ASSERT_TRUE(image->CreateSurface());
    image->Create(3, 3);
    EXPECT_EQ(image->m_Surface, nullptr);
    EXPECT_FALSE(image->m_HasTrans);
    EXPECT_FALSE(image->m_HasAlpha);
    EXPECT_EQ(image->GetWidth(), 3);
}

TEST_P(DDImageTest, ReleaseBitsAfterUploadKeepsOnlyTheSurface)
{
    std::vector<uint32_t> pixels(4, 0xFF123456);
    auto image = m_Test.MakeImage(2, 2, pixels.data());
    ASSERT_TRUE(image->CreateSurface());
    image->ReleaseBitsAfterUpload();
    EXPECT_EQ(image->m_Bits, nullptr);
    ASSERT_NE(image->m_Surface, nullptr);
    // Freeing the native caches brings the pixels back to memory first.
    image->FreeNativeCaches();
    EXPECT_EQ(image->m_Surface, nullptr);
    ASSERT_NE(image->m_Bits, nullptr);
    // Brings the surface back from the memory pixels without another CreateSurface call.
    image->ReapplyOptions();
    EXPECT_NE(image->m_Surface, nullptr);
}

TEST_P(DDImageTest, AdoptedScreenImageIsNeverReleasedByTheCaches)
{
    DDImage& screen = m_Test.Screen();
    EXPECT_TRUE(screen.m_SurfaceAdopted);
    // The screen image shares the display's draw surface. If one of these calls let go of it, the
    // image and the display would no longer work on the same pixels.
    screen.FreeAllCaches();
    screen.FreeNativeCaches();
    screen.ReleaseBitsAfterUpload();
    EXPECT_EQ(screen.m_Surface, m_Test.Display().m_DrawSurface);
}

TEST_P(DDImageTest, GetBitsNeverHandsOutNull)
{
    DDImage& screen = m_Test.Screen();
    screen.m_LockDisabled = true;
    // Callers index the result without a check, as the tests above do, so a pointer must come back
    // even with m_LockDisabled set.
    EXPECT_NE(screen.GetBits(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, DDImageTest,
    ::testing::Values(TestMode::Windowed8888, TestMode::FullScreen565, TestMode::FullScreen555),
    [](auto const& info) { return std::string("Mode") + ModeName(info.param); });

}
