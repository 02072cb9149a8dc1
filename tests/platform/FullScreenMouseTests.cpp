// Full screen shows the display mode the game asked for scaled into the
// desktop with its aspect kept: the mouse is told in that mode's pixels, as it
// would be after a real mode switch. The tests run on the offscreen driver,
// whose full-screen window keeps the size it was made with: a desktop of
// another size than the game's.
#include "platform/Presenter.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

using namespace plat;

namespace {

TEST(FitInsideTest, APictureKeepsItsAspectCentredInTheTarget)
{
    struct Case {
        int m_Width, m_Height, m_TargetWidth, m_TargetHeight;
        WindowRect m_Expected;
    };
    Case const cases[] = {
        // 4:3 on 5:4: bars above and below.
        { 1024, 768, 1280, 1024, { 0, 32, 1280, 960 } },
        // The same size: the whole target.
        { 1024, 768, 1024, 768, { 0, 0, 1024, 768 } },
        // 4:3 on 16:9: bars left and right.
        { 1024, 768, 1920, 1080, { 240, 0, 1440, 1080 } },
        // Smaller than the picture: shrunk.
        { 1024, 768, 800, 600, { 0, 0, 800, 600 } },
        // An empty picture fills the target.
        { 0, 0, 640, 480, { 0, 0, 640, 480 } },
    };
    for (Case const& c : cases) {
        WindowRect fit = FitInside(c.m_Width, c.m_Height, c.m_TargetWidth, c.m_TargetHeight);
        EXPECT_EQ(fit.m_X, c.m_Expected.m_X) << c.m_TargetWidth << "x" << c.m_TargetHeight;
        EXPECT_EQ(fit.m_Y, c.m_Expected.m_Y) << c.m_TargetWidth << "x" << c.m_TargetHeight;
        EXPECT_EQ(fit.m_Width, c.m_Expected.m_Width) << c.m_TargetWidth << "x" << c.m_TargetHeight;
        EXPECT_EQ(fit.m_Height, c.m_Expected.m_Height) << c.m_TargetWidth << "x" << c.m_TargetHeight;
    }
}

class FullScreenMouseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    void SetUp() override
    {
        ASSERT_TRUE(m_Window.Create("mouse", 0, 0, 1280, 1024, WindowMode::Windowed, false)) << GetLastError();
        ASSERT_EQ(m_Presenter.OpenFullScreen(m_Window, 1024, 768, 32), Engine::DD_OK);
        int width = 0, height = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(m_Window.GetSystemId()), &width, &height);
        if (width != 1280 || height != 1024)
            GTEST_SKIP() << "the video driver gave the full-screen window " << width << " x " << height;
        Drain();
    }

    std::vector<Message> Drain()
    {
        std::vector<Message> messages;
        Message message;
        while (PeekMessage(message)) {
            if (message.m_Message >= WM_MOUSEMOVE && message.m_Message <= WM_MBUTTONUP)
                messages.push_back(message);
        }
        return messages;
    }

    void PushClick(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.windowID = m_Window.GetSystemId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    void PushMotion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = m_Window.GetSystemId();
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }

    Window m_Window;
    Presenter m_Presenter;
};

TEST_F(FullScreenMouseTest, PositionsOnTheDesktopAreToldInTheModesPixels)
{
    struct Case {
        int m_X, m_Y, m_GameX, m_GameY;
    };
    // The 1024 x 768 mode fills 1280 x 960 of the desktop, 32 rows of bar
    // above and below, 1.25 desktop pixels to one of the mode's.
    Case const cases[] = {
        { 640, 787, 512, 604 }, // the main menu's Quit
        { 0, 32, 0, 0 },
        { 1279, 991, 1023, 767 },
        { 5, 37, 4, 4 },
        // The bars are the screen's edges: the pointer stays on the screen.
        { 300, 0, 240, 0 },
        { 300, 1023, 240, 767 },
    };
    for (Case const& c : cases) {
        PushClick(c.m_X, c.m_Y);
        PushMotion(c.m_X, c.m_Y);
        std::vector<Message> messages = Drain();
        ASSERT_EQ(messages.size(), 2u);
        for (Message const& message : messages) {
            EXPECT_EQ(PositionParamX(message.m_LParam), c.m_GameX) << c.m_X << "," << c.m_Y;
            EXPECT_EQ(PositionParamY(message.m_LParam), c.m_GameY) << c.m_X << "," << c.m_Y;
        }
        // Headless, the pointer is where the last event put it, in the same pixels.
        int x = 0, y = 0;
        EXPECT_TRUE(m_Window.GetCursorPosition(x, y));
        EXPECT_EQ(x, c.m_GameX);
        EXPECT_EQ(y, c.m_GameY);
    }
}

TEST_F(FullScreenMouseTest, LeavingFullScreenTellsTheWindowsOwnPixels)
{
    m_Presenter.Close();
    PushClick(640, 787);
    std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(PositionParamX(messages[0].m_LParam), 640);
    EXPECT_EQ(PositionParamY(messages[0].m_LParam), 787);
    // Any thread maps a position itself, as the software cursor's does.
    int x = 640, y = 787;
    m_Window.ClientToPicture(x, y);
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, 787);
}

}
