// The display: which path a drawing operation takes, set-up results, the
// present of a frame, and the software cursor.
#include "tests/support/TestDisplay.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Span.h"
#include "platform/Presenter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Base for tests that build their own displays, since size, mode and options differ between them.
// The video driver is chosen once, before the first display exists.
class DisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseOffscreenVideo(); }
};

TEST_F(DisplayTest, ImagesWithAlphaDrawOnTheirMemoryPixels)
{
    TestDisplay test(16, 16, TestMode::FullScreen565);
    std::vector<uint32_t> pixels(4 * 4, 0xFF000000);
    // This one half-transparent pixel keeps the image from having a surface, which sends the draws
    // below to the memory pixels even though the display is a 16-bit one.
    pixels[0] = 0x80FFFFFF;
    auto image = test.MakeImage(4, 4, pixels.data());
    image->FillRect(Rect(1, 1, 2, 2), Color(255, 0, 0), DRAWMODE_NORMAL);
    EXPECT_EQ(image->m_Surface, nullptr);
    ASSERT_NE(image->m_Bits, nullptr);
    // Index 5 is pixel (1, 1). Red is the full 0xFF, where a trip through a 565 surface would have
    // given 0xF8.
    EXPECT_EQ(image->m_Bits[5], 0xFFFF0000u);
    uint32_t blue = 0xFF0000FF;
    auto source = test.MakeImage(1, 1, &blue);
    // The target (0, 3) is index 3 * 4 + 0 = 12.
    image->Blt(source.get(), 0, 3, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(image->m_Surface, nullptr);
    EXPECT_EQ(image->m_Bits[12], 0xFF0000FEu) << "the memory image's blend";
    // Coverage spans only ever draw on a surface, which this image cannot have.
    uint8_t coverage[4] = { 255, 255, 255, 255 };
    Span span{ 2, 0, 4 };
    // The span covers row 2, which starts at index 8. The call has to leave both the pixels and
    // the image as they were.
    image->FillSpansWithCoverage(&span, 1, Color(0, 255, 0), DRAWMODE_NORMAL, coverage, 0, 2, 4, 1);
    ASSERT_NE(image->m_Bits, nullptr);
    EXPECT_EQ(image->m_Bits[8], 0xFF000000u);
}

TEST_F(DisplayTest, FailedSurfaceDrawKeepsThePixels)
{
    // An image of no display can have no surface: the surface path cannot
    // lock, draws nothing, and must not free the only copy of the pixels.
    std::vector<uint32_t> pixels(4, 0xFF336699);
    DDImage image(nullptr);
    image.SetBits(pixels.data(), 2, 2, true);
    image.FillRect(Rect(0, 0, 2, 2), Color(255, 0, 0), DRAWMODE_NORMAL);
    image.DrawLine(0, 0, 1, 1, Color(255, 0, 0), DRAWMODE_NORMAL);
    image.Blt(&image, 0, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_ADDITIVE);
    ASSERT_NE(image.m_Bits, nullptr);
    // Index 3 is pixel (1, 1), which both the fill and the line would have turned red.
    EXPECT_EQ(image.m_Bits[3], 0xFF336699u);
}

TEST_F(DisplayTest, ResultNamesAndErrorTexts)
{
    EXPECT_EQ(DDInterface::ResultCodeName(4), "RESULT_EXCLUSIVE_FAIL");
    // Numbers without a name of their own, negative ones included, give RESULT_UNKNOWN.
    EXPECT_EQ(DDInterface::ResultCodeName(7), "RESULT_UNKNOWN");
    EXPECT_EQ(DDInterface::ResultCodeName(-1), "RESULT_UNKNOWN");
    TestDisplay test(16, 16, TestMode::Windowed8888);
    // The return value says whether the code is an error. For an error the text becomes the
    // caller's context, a colon and the name of the code.
    EXPECT_FALSE(test.Display().GotDXError(DD_OK, "Nothing"));
    EXPECT_TRUE(test.Display().GotDXError(DDERR_SURFACELOST, "Redraw Windowed"));
    EXPECT_EQ(test.Display().m_ErrorString, "Redraw Windowed: DDERR_SURFACELOST");
}

TEST_F(DisplayTest, UnknownFullScreenDepthFailsTheModeChange)
{
    TestDisplay test(16, 16, TestMode::Windowed8888);
    // The display was already set up windowed. Asking for 24 bits and calling Init again for full
    // screen makes the mode change fail on a display that worked before.
    test.m_Request.m_ColorDepth = 24;
    plat::Window window;
    ASSERT_TRUE(window.Create("depth", 0, 0, 16, 16, plat::WindowMode::Windowed, false));
    EXPECT_EQ(test.Display().Init(&window, false), DDInterface::RESULT_DISPCHANGE_FAIL);
    EXPECT_EQ(test.Display().m_ErrorString, "SetDisplayMode FullScreen: DDERR_INVALIDMODE");
    // After the failed Init nothing of the earlier set-up may be used: there is no screen image
    // and a present reports false.
    EXPECT_FALSE(test.Display().Redraw());
    EXPECT_EQ(test.Display().GetScreenImage(), nullptr);
}

TEST_F(DisplayTest, RefreshRateIsKeptWithinSixtyToOneHundred)
{
    TestDisplay test(16, 16, TestMode::Windowed8888);
    // The rate depends on the driver the test runs on, so the checks follow the rule and not a
    // fixed number. A rate of 144, for example, must set m_VSyncBroken and still leave
    // m_RefreshRate at 100 or less.
    int rate = test.Display().m_Presenter->GetRefreshRate();
    EXPECT_EQ(test.m_VSyncBroken, rate < 60 || rate > 100);
    EXPECT_GE(test.Display().m_RefreshRate, 60u);
    EXPECT_LE(test.Display().m_RefreshRate, 100u);
    // This is a whole-number division: 60 gives 16 ms and 100 gives 10 ms.
    EXPECT_EQ(test.Display().m_MillisecondsPerFrame, 1000 / test.Display().m_RefreshRate);
}

// Each way of presenting puts the draw buffer on the screen's surface.
TEST_F(DisplayTest, RedrawShowsTheDrawBuffer)
{
    for (TestMode mode : { TestMode::Windowed8888, TestMode::FullScreen565 }) {
        for (bool pageFlip : { true, false }) {
            TestDisplay test(24, 16, mode);
            ASSERT_EQ(test.InitResult(), DDInterface::RESULT_OK);
            test.m_Options.m_UsePageFlip = pageFlip;
            test.m_Options.m_WaitForVSync = true;
            Graphics graphics(&test.Screen());
            graphics.SetColor(Color(255, 255, 0));
            graphics.FillRect(3, 4, 5, 6);
            ASSERT_TRUE(test.Display().Redraw());
            ASSERT_TRUE(WindowShowsFrame(test));
        }
    }
}

// With a software cursor the primary holds the frame, so the cursor can be
// moved over it between frames; without one the frame goes to the window only.
TEST_F(DisplayTest, PrimaryHoldsTheFrameOnlyForTheSoftwareCursor)
{
    TestDisplay test(24, 16, TestMode::FullScreen565);
    ASSERT_EQ(test.InitResult(), DDInterface::RESULT_OK);
    Graphics graphics(&test.Screen());
    graphics.SetColor(Color(0, 255, 0));
    graphics.FillRect(0, 0, 24, 16);
    ASSERT_TRUE(test.Display().Redraw());
    EXPECT_FALSE(test.Display().m_PrimaryHoldsFrame);
    // The frame is green, which would be 0x07E0 here. The 0 shows that the present went past the
    // primary.
    EXPECT_EQ(SurfacePixel(*test.Display().m_PrimarySurface, 5, 5), 0u);

    std::vector<uint32_t> arrow(4 * 4, 0xFFFF0000);
    auto cursor = test.MakeImage(4, 4, arrow.data());
    test.Display().SetCursorImage(cursor.get());
    // Moving the cursor draws straight onto the primary, which is right only when the primary
    // holds a frame. Here it does not, so the move just records the position for the next present.
    test.Display().SetCursorPos(12, 8);
    EXPECT_EQ(SurfacePixel(*test.Display().m_PrimarySurface, 12, 8), 0u) << "no frame to draw the cursor over yet";
    ASSERT_TRUE(test.Display().Redraw());
    EXPECT_TRUE(test.Display().m_PrimaryHoldsFrame);
    // The 4 x 4 cursor centred on (12, 8) covers columns 10 to 13 and rows 6 to 9. Pixel (2, 2)
    // lies outside and shows the green frame, while (12, 8) shows red, 31 << 11 = 0xF800.
    EXPECT_EQ(SurfacePixel(*test.Display().m_PrimarySurface, 2, 2), 0x07E0u);
    EXPECT_EQ(SurfacePixel(*test.Display().m_PrimarySurface, 12, 8), 0xF800u);
}

TEST_F(DisplayTest, RedrawBeforeInitPresentsNothing)
{
    TestDisplay test(16, 16, TestMode::Windowed8888);
    // This second display is constructed but never initialised, so it has nothing to present.
    DDInterface display(&test);
    EXPECT_FALSE(display.Redraw());
}

// Gives the cursor tests a 128 x 96 screen where each pixel has its own value, and an 8 x 8 cursor
// with one transparent pixel. A background pixel restored to the wrong place therefore shows up as
// a wrong value.
class CursorTest : public DisplayTest {
protected:
    CursorTest()
    {
        // A background of distinct pixels, presented once.
        DDImage& screen = m_Test.Screen();
        // The values are distinct because x * 3 reaches at most 381, less than the 1000 between
        // rows.
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 128; ++x)
                SetSurfacePixel(*m_Test.Display().m_DrawSurface, x, y, static_cast<uint32_t>(x * 3 + y * 1000));
        m_Background = screen.GetBits();
        // The copy is made before FreeMemoryCopies, which may release the pixels m_Background
        // points to. Tests must compare through Background() and not through that pointer.
        m_BackgroundCopy.assign(m_Background, m_Background + 128 * 96);
        screen.FreeMemoryCopies();
        std::vector<uint32_t> arrow(8 * 8, 0xFFFF00FF);
        arrow[0] = 0;
        m_Cursor = m_Test.MakeImage(8, 8, arrow.data());
    }

    uint32_t Screen(int x, int y) { return SurfacePixel(*m_Test.Display().m_PrimarySurface, x, y); }
    // The pixels read back carry an alpha byte that the surface values do not, so it is masked
    // off.
    uint32_t Background(int x, int y) { return m_BackgroundCopy[y * 128 + x] & 0xFFFFFF; }

    // Declared before m_Cursor so that the cursor image is destroyed first, while its display
    // still exists.
    TestDisplay m_Test{ 128, 96, TestMode::Windowed8888 };
    ARGB* m_Background = nullptr;
    std::vector<uint32_t> m_BackgroundCopy;
    std::unique_ptr<DDImage> m_Cursor;
};

TEST_F(CursorTest, SettingTheSameImageChangesNothing)
{
    EXPECT_TRUE(m_Test.Display().SetCursorImage(m_Cursor.get()));
    EXPECT_FALSE(m_Test.Display().SetCursorImage(m_Cursor.get()));
    EXPECT_TRUE(m_Test.Display().SetCursorImage(nullptr));
}

TEST_F(CursorTest, PresentDrawsTheCursorAndTakesItOutOfTheBuffer)
{
    DDInterface& display = m_Test.Display();
    display.SetCursorImage(m_Cursor.get());
    // Setting the fields directly moves nothing on the screen, so the cursor first appears through
    // Redraw.
    display.m_CursorX = 40;
    display.m_CursorY = 30;
    ASSERT_TRUE(display.Redraw());
    // The image is centred on the position: its top-left at (36, 26).
    EXPECT_EQ(Screen(37, 27), 0xFF00FFu);
    EXPECT_EQ(Screen(36, 26), Background(36, 26)) << "its transparent pixel";
    EXPECT_EQ(Screen(35, 27), Background(35, 27));
    // The draw buffer must be free of the cursor after the present, or the next frame would show
    // it at its old place as well.
    EXPECT_EQ(SurfacePixel(*display.m_DrawSurface, 37, 27), Background(37, 27));
    EXPECT_TRUE(display.m_HasOldCursorArea);
}

TEST_F(CursorTest, OverlappingMoveLeavesNoTraceAndSavesTheTrueBackground)
{
    DDInterface& display = m_Test.Display();
    display.SetCursorImage(m_Cursor.get());
    display.m_CursorX = 50;
    display.m_CursorY = 40;
    ASSERT_TRUE(display.Redraw());
    // The move is 10 pixels while the saved area is 64 x 64, so old and new areas overlap in
    // columns 28 to 81. The old background has to be put back before the new area is saved, or
    // cursor pixels would be saved as background.
    display.SetCursorPos(60, 40);
    EXPECT_EQ(display.m_CursorDrawnX, 60);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 128; ++x) {
            // The 8 x 8 image centred on (60, 40) starts at (56, 36), and its first pixel is the
            // transparent one.
            bool cursor = x >= 56 && x < 64 && y >= 36 && y < 44 && !(x == 56 && y == 36);
            ASSERT_EQ(Screen(x, y), cursor ? 0xFF00FFu : Background(x, y)) << x << "," << y;
        }
    }
    // The save area holds the screen under the new area, without cursor pixels.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(SurfacePixel(*display.m_OldCursorArea, x, y), Background(60 - 32 + x, 40 - 32 + y))
                << x << "," << y;
}

TEST_F(CursorTest, AreaIsCutToTheScreen)
{
    DDInterface& display = m_Test.Display();
    display.SetCursorImage(m_Cursor.get());
    // At (2, 90) the saved area would run from column -30 and down to row 121, so it is cut at the
    // left and bottom edges. The image starts at (-2, 86), which makes (0, 87) its column 2, row
    // 1.
    display.m_CursorX = 2;
    display.m_CursorY = 90;
    ASSERT_TRUE(display.Redraw());
    EXPECT_TRUE(display.m_HasOldCursorArea);
    EXPECT_EQ(Screen(0, 87), 0xFF00FFu);
    // The new area would reach column 151 and row -27, so it is cut at the right and top. The
    // image now starts at (116, 1).
    display.SetCursorPos(120, 5);
    EXPECT_EQ(Screen(0, 87), Background(0, 87));
    EXPECT_EQ(Screen(117, 2), 0xFF00FFu);
}

}
