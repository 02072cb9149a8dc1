// The present of a frame into the window: a part of a 32-bit frame lands one
// to one, presents that follow each other each show their own frame, and a
// 16-bit full-screen mode on a larger desktop is widened, scaled by nearest
// pixel with its aspect kept, and framed by black bars. The tests run on the
// offscreen driver, and once more on an X server (PRESENTER_TESTS_VIDEO=x11
// under Xvfb), where the window's pixels are shared memory of our own.
#include "platform/Presenter.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace plat;

namespace {

class PresenterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char const* driver = std::getenv("PRESENTER_TESTS_VIDEO");
        setenv("SDL_VIDEODRIVER", driver ? driver : "offscreen", 1);
    }

    // A frame whose pixel (x, y) is Value(x, y) in the layout.
    static std::shared_ptr<Surface> MakeFrame(int width, int height, PixelLayout layout)
    {
        std::shared_ptr<Surface> frame;
        EXPECT_EQ(Surface::Create(width, height, layout, frame), Engine::DD_OK);
        LockedSurface locked;
        frame->Lock(locked);
        for (int y = 0; y < height; ++y) {
            auto* row = static_cast<uint8_t*>(locked.m_Pixels) + y * locked.m_Pitch;
            for (int x = 0; x < width; ++x) {
                if (layout == PixelLayout::XRGB8888)
                    reinterpret_cast<uint32_t*>(row)[x] = Value(x, y);
                else
                    reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(Value(x, y));
            }
        }
        frame->Unlock();
        return frame;
    }
    static uint32_t Value(int x, int y) { return static_cast<uint32_t>(x * 0x0841 + y * 0x1000); }

    std::vector<uint32_t> Shown(Presenter& presenter, int& width, int& height)
    {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(presenter.ReadShown(pixels, width, height));
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFF;
        return pixels;
    }

    // Whether the window shows width x height pixels, (x, y) being expected(x, y).
    template <typename Expected>
    ::testing::AssertionResult ShowsPixels(Presenter& presenter, int width, int height, Expected expected)
    {
        int shownWidth = 0, shownHeight = 0;
        std::vector<uint32_t> shown = Shown(presenter, shownWidth, shownHeight);
        if (shownWidth != width || shownHeight != height)
            return ::testing::AssertionFailure() << "the window shows " << shownWidth << " x " << shownHeight;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (shown[y * width + x] != expected(x, y))
                    return ::testing::AssertionFailure() << std::hex << "pixel " << x << "," << y << " is "
                                                         << shown[y * width + x] << ", not " << expected(x, y);
            }
        }
        return ::testing::AssertionSuccess();
    }

    // m_Presenter open on m_Window, windowed at width x height.
    ::testing::AssertionResult OpenWindow(int width, int height)
    {
        if (!m_Window.Create("present", 0, 0, width, height, WindowMode::Windowed, false))
            return ::testing::AssertionFailure() << "no window";
        if (m_Presenter.OpenWindowed(m_Window, width, height) != Engine::DD_OK)
            return ::testing::AssertionFailure() << "the presenter did not open";
        return ::testing::AssertionSuccess();
    }

    Window m_Window;
    Presenter m_Presenter;
};

TEST_F(PresenterTest, PartOfAFrameLandsOneToOne)
{
    ASSERT_TRUE(OpenWindow(20, 10));
    // The window starts black (a window surface may start with any pixels).
    std::shared_ptr<Surface> black;
    ASSERT_EQ(Surface::Create(20, 10, PixelLayout::XRGB8888, black), Engine::DD_OK);
    SurfaceRect window{ 0, 0, 20, 10 };
    ASSERT_EQ(m_Presenter.Present(*black, window, window, Presenter::PrimaryCopy::Skip), Engine::DD_OK);
    auto frame = MakeFrame(12, 8, PixelLayout::XRGB8888);
    SurfaceRect source{ 2, 1, 9, 5 };
    SurfaceRect dest{ 10, 4, 17, 8 };
    ASSERT_EQ(m_Presenter.Present(*frame, source, dest, Presenter::PrimaryCopy::Skip), Engine::DD_OK);
    ASSERT_TRUE(ShowsPixels(m_Presenter, 20, 10, [](int x, int y) {
        bool inside = x >= 10 && x < 17 && y >= 4 && y < 8;
        return inside ? Value(x - 10 + 2, y - 4 + 1) : 0u;
    }));
    EXPECT_EQ(m_Presenter.Present(
                  *frame, SurfaceRect{ 0, 0, 12, 8 }, SurfaceRect{ 10, 4, 22, 12 }, Presenter::PrimaryCopy::Skip),
        Engine::DDERR_INVALIDRECT);
    auto sixteen = MakeFrame(12, 8, PixelLayout::RGB565);
    EXPECT_EQ(
        m_Presenter.Present(*sixteen, source, dest, Presenter::PrimaryCopy::Skip), Engine::DDERR_INVALIDPIXELFORMAT);
}

TEST_F(PresenterTest, EachPresentShowsItsOwnFrame)
{
    // A present writes into the window's pixels only once the last one has
    // been taken, and a resized window gets pixels of its new size.
    ASSERT_TRUE(OpenWindow(20, 10));
    auto first = MakeFrame(20, 10, PixelLayout::XRGB8888);
    std::shared_ptr<Surface> second;
    ASSERT_EQ(Surface::Create(20, 10, PixelLayout::XRGB8888, second), Engine::DD_OK);
    SurfaceRect whole{ 0, 0, 20, 10 };
    SurfaceRect part{ 4, 2, 9, 7 };
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(m_Presenter.Present(*first, whole, whole, Presenter::PrimaryCopy::Skip), Engine::DD_OK);
        ASSERT_EQ(m_Presenter.Present(*second, part, part, Presenter::PrimaryCopy::Skip), Engine::DD_OK);
    }
    ASSERT_TRUE(ShowsPixels(m_Presenter, 20, 10, [](int x, int y) {
        bool inside = x >= 4 && x < 9 && y >= 2 && y < 7;
        return inside ? 0u : Value(x, y);
    }));
    ASSERT_EQ(m_Presenter.OpenWindowed(m_Window, 24, 12), Engine::DD_OK);
    auto larger = MakeFrame(24, 12, PixelLayout::XRGB8888);
    SurfaceRect all{ 0, 0, 24, 12 };
    ASSERT_EQ(m_Presenter.Present(*larger, all, all, Presenter::PrimaryCopy::Skip), Engine::DD_OK);
    EXPECT_TRUE(ShowsPixels(m_Presenter, 24, 12, Value));
}

TEST_F(PresenterTest, ChangesAloneReachTheWindowUntilItsPixelsAreForgotten)
{
    // A frame presented by its changes writes only them (in whole blocks of
    // 16 pixels): the rest of the window keeps the last frame, which is what
    // the caller promises the rest of the frame still holds.
    ASSERT_TRUE(OpenWindow(40, 10));
    auto first = MakeFrame(40, 10, PixelLayout::XRGB8888);
    std::shared_ptr<Surface> second;
    ASSERT_EQ(Surface::Create(40, 10, PixelLayout::XRGB8888, second), Engine::DD_OK);
    SurfaceRect whole{ 0, 0, 40, 10 };
    ASSERT_EQ(m_Presenter.Present(*first, whole, whole, Presenter::PrimaryCopy::Skip), Engine::DD_OK);
    int width = 0, height = 0;
    std::vector<uint32_t> firstShown = Shown(m_Presenter, width, height);
    ASSERT_EQ(m_Presenter.PresentChanges(*second, { SurfaceRect{ 20, 2, 25, 5 } }), Engine::DD_OK);
    ASSERT_TRUE(ShowsPixels(m_Presenter, 40, 10, [&](int x, int y) {
        bool changed = x >= 16 && x < 32 && y >= 2 && y < 5;
        return changed ? 0u : firstShown[static_cast<size_t>(y) * 40 + x];
    }));
    ASSERT_EQ(m_Presenter.PresentChanges(*second, { SurfaceRect{ 30, 0, 50, 4 } }), Engine::DDERR_INVALIDRECT);
    // Once the window has lost its pixels, the next frame goes whole.
    m_Presenter.ForgetShown();
    ASSERT_EQ(m_Presenter.PresentChanges(*second, {}), Engine::DD_OK);
    EXPECT_TRUE(ShowsPixels(m_Presenter, 40, 10, [](int, int) { return 0u; }));
}

TEST_F(PresenterTest, SmallerFullScreenModeIsScaledBetweenBars)
{
    // The offscreen desktop keeps the window's size: a 40 x 20 window shows
    // the 16 x 16 mode as 20 x 20, 10 pixels of bar on either side.
    Window window;
    ASSERT_TRUE(window.Create("present", 0, 0, 40, 20, WindowMode::Windowed, false));
    Presenter presenter;
    ASSERT_EQ(presenter.OpenFullScreen(window, 16, 16, 16), Engine::DD_OK);
    int width = 0, height = 0;
    Shown(presenter, width, height);
    if (width != 40 || height != 20)
        GTEST_SKIP() << "the video driver gave the full-screen window " << width << " x " << height;
    auto frame = MakeFrame(16, 16, PixelLayout::RGB565);
    ASSERT_EQ(presenter.Present(
                  *frame, SurfaceRect{ 0, 0, 16, 16 }, SurfaceRect{ 0, 0, 16, 16 }, Presenter::PrimaryCopy::Keep),
        Engine::DD_OK);
    std::vector<uint32_t> shown = Shown(presenter, width, height);
    auto widen565 = [](uint32_t p) {
        uint32_t r = p >> 11, g = p >> 5 & 0x3F, b = p & 0x1F;
        return ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
    };
    uint32_t step = (16 << 16) / 20;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            uint32_t expected = 0;
            if (x >= 10 && x < 30) {
                int sx = static_cast<int>((step / 2 + (x - 10) * step) >> 16);
                int sy = static_cast<int>((step / 2 + y * step) >> 16);
                expected = widen565(Value(sx, sy) & 0xFFFF);
            }
            ASSERT_EQ(shown[y * width + x], expected) << x << "," << y;
        }
    }
    // Kept, the primary holds the frame.
    LockedSurface locked;
    presenter.GetPrimary()->Lock(locked);
    EXPECT_EQ(reinterpret_cast<uint16_t const*>(static_cast<uint8_t const*>(locked.m_Pixels) + 5 * locked.m_Pitch)[7],
        static_cast<uint16_t>(Value(7, 5)));
    presenter.GetPrimary()->Unlock();
}

}
