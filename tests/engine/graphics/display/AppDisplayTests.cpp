// The application's display: the window's display with its fall-back from an
// unusable full-screen mode, the display images it hands out, and the cursors.
#include "tests/support/TestDisplay.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/widgets/WidgetManager.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Opens the application's window on an offscreen video driver and checks what the application and
// its display agree on. This subclass counts the command line as parsed, puts in fake sound and
// music, and makes the window 64 by 48. MakeWindow has to come first in a test, because it creates
// the display that images and cursors belong to. The cursor tests then change the application's
// state and look at the display's m_CursorImage, the image of the software cursor; the last one
// also watches the cursor thread through a fake clock.
class DisplayApp : public AppBase {
public:
    DisplayApp()
    {
        m_CommandLineParsed = true;
        m_SoundManager = std::make_unique<FakeSoundManager>();
        m_MusicInterface = std::make_unique<FakeMusic>();
        m_Width = 64;
        m_Height = 48;
    }

    using AppBase::StartCursorThread;
};

class AppDisplayTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the video driver is chosen before a window is
    // opened.
    static void SetUpTestSuite() { UseOffscreenVideo(); }

    DisplayApp m_App;
};

TEST_F(AppDisplayTest, WindowGetsADisplayAndTheWidgetsItsScreen)
{
    m_App.MakeWindow();
    ASSERT_NE(m_App.m_DDInterface, nullptr);
    EXPECT_TRUE(m_App.m_DDInterface->m_Initialized);
    EXPECT_EQ(m_App.m_WidgetManager->m_ScreenImage, m_App.m_DDInterface->GetScreenImage());
    EXPECT_EQ(m_App.m_ScreenBounds, Rect(0, 0, 64, 48));
    EXPECT_EQ(m_App.GetDisplay(), m_App.m_DDInterface.get());
}

TEST_F(AppDisplayTest, UnusableFullScreenModeFallsBackToAWindowForGood)
{
    // Asks for full screen at 24 bits, which the display cannot use. MakeWindow then has to end
    // with a working windowed display, and m_ForceWindowed records that the choice stays.
    m_App.m_IsWindowed = false;
    m_App.m_ColorDepth = 24;
    m_App.MakeWindow();
    EXPECT_TRUE(m_App.m_ForceWindowed);
    EXPECT_TRUE(m_App.m_IsWindowed);
    EXPECT_TRUE(m_App.m_DDInterface->m_Initialized);
    EXPECT_TRUE(m_App.m_DDInterface->m_IsWindowed);
}

TEST_F(AppDisplayTest, ImagesAreDisplayImagesAndCopiesCopyTheirPixels)
{
    m_App.MakeWindow();
    bool created = false;
    SharedImageHandle made = m_App.GetSharedImage("!made", "", &created);
    EXPECT_TRUE(created);
    // The cast fails for a plain memory image, so a non-null result proves the display's own image
    // type.
    auto* image = dynamic_cast<DDImage*>(made.GetImage());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_DDInterface, m_App.m_DDInterface.get());
    std::vector<uint32_t> pixels(4 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000 | static_cast<uint32_t>(i * 0x111111);
    image->SetBits(pixels.data(), 4, 3, true);
    // CopyImage returns a raw pointer that the caller owns.
    std::unique_ptr<DDImage> copy(m_App.CopyImage(image, Rect(1, 1, 2, 2)));
    ASSERT_EQ(copy->GetWidth(), 2);
    // The copy is drawn onto transparent pixels with the memory image's blend,
    // which keeps 255/256 of each channel.
    ARGB const* bits = copy->GetBits();
    // Compares byte by byte and allows a difference of 1, since a channel of 85 may come back as
    // 84. Pixel 5 is (1, 1) in the source 4 pixels wide, the copy's first; pixel 10 is (2, 2), its
    // last.
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1)
                return false;
        return true;
    };
    EXPECT_TRUE(near(bits[0], pixels[5])) << std::hex << bits[0];
    EXPECT_TRUE(near(bits[3], pixels[10])) << std::hex << bits[3];
}

TEST_F(AppDisplayTest, OwnCursorImagesGoToTheDisplay)
{
    m_App.MakeWindow();
    DDInterface& display = *m_App.m_DDInterface;
    std::vector<uint32_t> arrow(4 * 4, 0xFFFFFFFF);
    auto image = std::make_unique<DDImage>(&display);
    image->SetBits(arrow.data(), 4, 4, true);
    // The software cursor is shown while the mouse is in the window, so this has to be set before
    // a cursor is chosen.
    m_App.m_MouseIn = true;
    m_App.SetCursorImage(1, image.get());
    m_App.SetCursor(1);
    EXPECT_EQ(display.m_CursorImage, nullptr) << "own images are off: the built-in hand";
    EXPECT_TRUE(m_App.m_SysCursorShown);
    m_App.EnableCustomCursors(true);
    EXPECT_EQ(display.m_CursorImage, image.get());
    EXPECT_FALSE(m_App.m_SysCursorShown);
    EXPECT_TRUE(m_App.m_ForceRedraw);

    // Number 12 shows its image even with own images off.
    m_App.EnableCustomCursors(false);
    EXPECT_EQ(display.m_CursorImage, nullptr);
    m_App.SetCursorImage(12, image.get());
    m_App.SetCursor(12);
    EXPECT_EQ(display.m_CursorImage, image.get());
    // Leaving the window takes the software cursor away.
    m_App.m_MouseIn = false;
    m_App.EnforceCursor();
    EXPECT_EQ(display.m_CursorImage, nullptr);
    EXPECT_TRUE(m_App.m_SysCursorShown);
    m_App.SetCursorImage(12, nullptr);
}

TEST_F(AppDisplayTest, TheCursorThreadRestsWithoutASoftwareCursorAndEndsWithTheProgram)
{
    // Under the fake clock every sleep returns at once, so the slept time
    // counts the thread's passes of 10 ms.
    FakeClock clock;
    // The fake clock already stands here, so the cursor thread's sleeps are counted from its first
    // pass.
    m_App.MakeWindow();
    std::vector<uint32_t> arrow(4 * 4, 0xFFFFFFFF);
    auto image = std::make_unique<DDImage>(m_App.m_DDInterface.get());
    image->SetBits(arrow.data(), 4, 4, true);
    m_App.m_MouseIn = true;
    m_App.SetCursorImage(12, image.get());
    m_App.StartCursorThread();
    // Ten milliseconds in nanoseconds, the unit of m_Slept.
    int64_t const pass = int64_t{ 10 } * 1000000;
    // Waits in real time, since the other thread needs real time to run, and gives up after 2000
    // tries of 1 ms so a stuck thread fails the test instead of hanging it.
    auto sleptAtLeast = [&](int64_t slept) {
        for (int i = 0; i < 2000 && clock.m_Slept < slept; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return clock.m_Slept >= slept;
    };
    ASSERT_TRUE(sleptAtLeast(pass));
    // Fake sleeps return at once, so a thread that did not rest would add many passes in these 30
    // ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(clock.m_Slept, pass) << "no software cursor: one pass, then rest";

    m_App.SetCursor(12);
    ASSERT_EQ(m_App.m_DDInterface->m_CursorImage, image.get());
    EXPECT_TRUE(sleptAtLeast(pass * 50)) << "a software cursor wakes the thread";

    m_App.m_MouseIn = false;
    m_App.EnforceCursor();
    ASSERT_EQ(m_App.m_DDInterface->m_CursorImage, nullptr);
    int64_t settled = 0;
    // The thread may still be in a pass when the cursor goes, so the count is read until two
    // readings 5 ms apart agree.
    for (int i = 0; i < 2000 && settled != clock.m_Slept; ++i) {
        settled = clock.m_Slept;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(settled, clock.m_Slept) << "the thread rests again once the software cursor is gone";

    // Ends the thread while the clock and the image, both locals of this test, still exist.
    m_App.Shutdown();
    EXPECT_FALSE(m_App.m_CursorThreadRunning) << "a resting thread ends with the program";
    // The image is destroyed before the fixture's application, which must not keep a pointer to
    // it.
    m_App.SetCursorImage(12, nullptr);
}

}
