// The window's state as the game sees it: a window the system reports
// minimized before it ever showed (X does so for a full-screen window made
// hidden) is not, and one that takes the keyboard focus is on the screen.
// Under the dummy video driver, with the system's events pushed.
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

using namespace plat;

namespace {

class WindowStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Window.Create("state", 0, 0, 1024, 768, WindowMode::FullScreen, false)) << GetLastError();
        Drain();
    }

    void Push(uint8_t change)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = m_Window.GetSystemId();
        event.window.event = change;
        SDL_PushEvent(&event);
    }

    // The size and activation messages waiting, as (message, wParam).
    std::vector<std::pair<uint32_t, uint32_t>> Drain()
    {
        std::vector<std::pair<uint32_t, uint32_t>> messages;
        Message message;
        while (PeekMessage(message)) {
            if (message.m_Message == WM_SIZE || message.m_Message == WM_ACTIVATEAPP)
                messages.emplace_back(message.m_Message, message.m_WParam);
        }
        return messages;
    }

    using Messages = std::vector<std::pair<uint32_t, uint32_t>>;
    Window m_Window;
};

TEST_F(WindowStateTest, AWindowNotYetShownIsNeverMinimized)
{
    Push(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(Drain(), Messages{});
    // Shown (headless: activated as a window manager would), it runs.
    m_Window.Show();
    EXPECT_EQ(Drain(), (Messages{ { WM_ACTIVATEAPP, 1 } }));
    // A shown window is minimized and restored as the system says, once each.
    Push(SDL_WINDOWEVENT_MINIMIZED);
    Push(SDL_WINDOWEVENT_MINIMIZED);
    Push(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(Drain(), (Messages{ { WM_SIZE, SIZE_MINIMIZED }, { WM_SIZE, SIZE_RESTORED } }));
}

TEST_F(WindowStateTest, AMinimizedWindowThatTakesTheFocusIsRestoredFirst)
{
    m_Window.Show();
    Drain();
    Push(SDL_WINDOWEVENT_MINIMIZED);
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    // A focus that follows a restore restores nothing more.
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Drain(),
        (Messages{ { WM_SIZE, SIZE_MINIMIZED }, { WM_ACTIVATEAPP, 0 }, { WM_SIZE, SIZE_RESTORED },
            { WM_ACTIVATEAPP, 1 }, { WM_ACTIVATEAPP, 1 } }));
}

}
