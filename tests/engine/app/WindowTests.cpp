// SDL's events as the engine's message records, under the dummy video driver.
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "platform/WindowText.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

using namespace plat;
using namespace Engine::Testing;

namespace {

// Every test gets a new window and a clock it moves by hand. Events are pushed into SDL's queue
// and read back through PeekMessage, so the whole translation is exercised without a user.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Window.Create("Test \xe9", 10, 10, 320, 240, WindowMode::Windowed, false)) << GetLastError();
        // Creating the window may itself queue messages; they are thrown away so that a test sees
        // just what it pushed.
        Drain();
    }

    // Takes messages until none is left. Timer and paint messages are dropped, since they don't
    // stem from the pushed events and would upset the exact lists; a test about timers calls
    // PeekMessage itself.
    std::vector<Message> Drain()
    {
        std::vector<Message> messages;
        Message message;
        while (PeekMessage(message)) {
            if (message.m_Message != WM_TIMER && message.m_Message != WM_PAINT)
                messages.push_back(message);
        }
        return messages;
    }

    // The modifiers travel in the event alone: SDL's own keyboard state is not touched, so a test
    // must pass mod for each key it wants combined.
    void PushKey(SDL_Keycode key, bool down, uint16_t mod = KMOD_NONE, bool repeat = false)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = m_Window.GetSystemId();
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.keysym.mod = mod;
        event.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&event);
    }

    void PushButton(uint8_t button, bool down, int clicks, int x, int y)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        // The window is found by this id, which is how a message gets its m_Window.
        event.button.windowID = m_Window.GetSystemId();
        event.button.button = button;
        event.button.clicks = static_cast<uint8_t>(clicks);
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    // Declared before the window, so the clock exists before it and outlives it.
    FakeClock m_Clock;
    Window m_Window;
};

struct Expected {
    uint32_t m_Message;
    uint32_t m_WParam;
};

// A wrong count ends this helper before the loop could index past the shorter list. The calling
// test itself carries on.
void ExpectMessages(std::vector<Message> const& messages, std::vector<Expected> const& expected)
{
    ASSERT_EQ(messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(messages[i].m_Message, expected[i].m_Message) << "message " << i;
        EXPECT_EQ(messages[i].m_WParam, expected[i].m_WParam) << "message " << i;
    }
}

TEST_F(WindowTest, KeysBecomeVirtualKeyCodesAndEnterBackspaceTabEscapeAndCtrlLettersAlsoType)
{
    // A letter gives no WM_CHAR here, because its text comes as a separate SDL_TEXTINPUT event;
    // sending one for the key too would type it twice.
    PushKey(SDLK_a, true);
    PushKey(SDLK_a, false);
    PushKey(SDLK_RETURN, true);
    // An automatic repeat gives the same pair of messages as a first press, so holding the key
    // keeps deleting.
    PushKey(SDLK_BACKSPACE, true, KMOD_NONE, true);
    PushKey(SDLK_TAB, true);
    PushKey(SDLK_ESCAPE, true);
    PushKey(SDLK_F1, true);
    PushKey(SDLK_KP_4, true);
    // The left key is reported as plain VK_SHIFT; which side was pressed is lost.
    PushKey(SDLK_LSHIFT, true);
    PushKey(SDLK_v, true, KMOD_LCTRL); // Ctrl+V types its control character, 22
    ExpectMessages(Drain(),
        {
            { WM_KEYDOWN, 'A' },
            { WM_KEYUP, 'A' },
            { WM_KEYDOWN, VK_RETURN },
            { WM_CHAR, 13 },
            { WM_KEYDOWN, VK_BACK },
            { WM_CHAR, 8 },
            { WM_KEYDOWN, VK_TAB },
            { WM_CHAR, 9 },
            { WM_KEYDOWN, VK_ESCAPE },
            { WM_CHAR, 27 },
            { WM_KEYDOWN, VK_F1 },
            { WM_KEYDOWN, VK_NUMPAD0 + 4 },
            { WM_KEYDOWN, VK_SHIFT },
            { WM_KEYDOWN, 'V' },
            { WM_CHAR, 22 },
        });
}

TEST_F(WindowTest, AltCombinationsAndF10AreSystemKeys)
{
    PushKey(SDLK_LALT, true, KMOD_LALT);
    PushKey(SDLK_RETURN, true, KMOD_LALT);
    // F10 counts as a system key with no modifier held.
    PushKey(SDLK_F10, true);
    // Ctrl together with Alt is an ordinary key again, and it types nothing: Ctrl+D alone would be
    // expected to add character 4.
    PushKey(SDLK_d, true, KMOD_LALT | KMOD_LCTRL);
    // The release carries no modifier, yet has to be a system key because the key is Alt itself.
    PushKey(SDLK_LALT, false);
    ExpectMessages(Drain(),
        {
            { WM_SYSKEYDOWN, VK_MENU },
            { WM_SYSKEYDOWN, VK_RETURN },
            { WM_SYSCHAR, 13 },
            { WM_SYSKEYDOWN, VK_F10 },
            { WM_KEYDOWN, 'D' },
            { WM_SYSKEYUP, VK_MENU },
        });
}

TEST_F(WindowTest, TypedTextArrivesInTheGamesCodePage)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = m_Window.GetSystemId();
    std::string text = "a\xc3\xa9\xe2\x82\xac\xe6\x97\xa5"; // a, e acute, euro sign, a character 1252 lacks
    // The nine bytes fit SDL's 32-byte buffer, and the zeroed event supplies the end of the text.
    std::copy(text.begin(), text.end(), event.text.text);
    SDL_PushEvent(&event);
    // One event gives one message per character, not per byte. The euro sign becomes 0x80, and the
    // character without a place in the code page is left out, with no question mark for it.
    ExpectMessages(Drain(), { { WM_CHAR, 'a' }, { WM_CHAR, 0xE9 }, { WM_CHAR, 0x80 } });
}

TEST_F(WindowTest, SecondClicksAreDoubleClicksAndPositionsTravelInLParam)
{
    PushButton(SDL_BUTTON_LEFT, true, 1, 5, 6);
    PushButton(SDL_BUTTON_LEFT, false, 1, 5, 6);
    PushButton(SDL_BUTTON_LEFT, true, 2, 5, 6);
    // A count of 2 is enough for a double click, even with no earlier press: SDL's count decides,
    // not the engine's own timing.
    PushButton(SDL_BUTTON_RIGHT, true, 2, 7, 8);
    // The third click is a plain press again, and the middle button below has no double click at
    // all.
    PushButton(SDL_BUTTON_RIGHT, true, 3, 7, 8);
    PushButton(SDL_BUTTON_MIDDLE, true, 2, 9, 10);
    std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 6u);
    uint32_t expected[]
        = { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MBUTTONDOWN };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(messages[i].m_Message, expected[i]) << i;
    EXPECT_EQ(PositionParamX(messages[0].m_LParam), 5);
    EXPECT_EQ(PositionParamY(messages[0].m_LParam), 6);
    EXPECT_EQ(messages[0].m_Window, &m_Window);

    // Headless, the last mouse event tells where the pointer is.
    int x = 0;
    int y = 0;
    EXPECT_TRUE(m_Window.GetCursorPosition(x, y));
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 10);
}

TEST_F(WindowTest, WheelStepsWindowChangesAndTheCloseRequest)
{
    // Only a shown window is minimized.
    m_Window.Show();
    // Showing the window activates it, and that message must not be counted among the seven below.
    Drain();
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = m_Window.GetSystemId();
    event.wheel.y = -2;
    SDL_PushEvent(&event);
    for (uint8_t change : { SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
             SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_CLOSE }) {
        SDL_Event window{};
        window.type = SDL_WINDOWEVENT;
        window.window.windowID = m_Window.GetSystemId();
        window.window.event = change;
        SDL_PushEvent(&window);
    }
    std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 7u);
    EXPECT_EQ(messages[0].m_Message, WM_MOUSEWHEEL);
    // Each wheel step is 120, so -2 gives -240. It sits in the upper 16 bits as 0xFF10, which
    // would read as 65296 without the signed cast.
    EXPECT_EQ(static_cast<int16_t>(messages[0].m_WParam >> 16), -240);
    ExpectMessages(std::vector<Message>(messages.begin() + 1, messages.end()),
        {
            { WM_ACTIVATEAPP, 1 },
            { WM_SIZE, SIZE_MINIMIZED },
            { WM_SIZE, SIZE_RESTORED },
            { WM_SIZE, SIZE_MAXIMIZED },
            { WM_ACTIVATEAPP, 0 },
            { WM_CLOSE, 0 },
        });
}

TEST_F(WindowTest, PostedMessagesComeFirstAndTimersTickOnTheClock)
{
    Window helper;
    PushKey(SDLK_b, true);
    // Posted after the key was pushed, yet it must be delivered first. The helper window was never
    // created, so a posted message needs no system window behind it.
    PostMessage(Message{ &helper, WM_CLOSE, 0, 0 });
    m_Window.SetTimer(100, 10);

    Message message;
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.m_Window, &helper);
    EXPECT_EQ(message.m_Message, WM_CLOSE);
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.m_Message, WM_KEYDOWN);
    // The clock has not moved since SetTimer, so the 10 ms timer is not due yet.
    EXPECT_FALSE(PeekMessage(message));

    // Exactly one interval later counts as due.
    m_Clock.AdvanceMilliseconds(10);
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.m_Message, WM_TIMER);
    EXPECT_EQ(message.m_WParam, 100u);
    // A late timer ticks once, not once per interval missed.
    m_Clock.AdvanceMilliseconds(55);
    // The 55 ms hold five whole intervals, but one message comes and the next call finds none.
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_FALSE(PeekMessage(message));
    m_Window.KillTimer(100);
    m_Clock.AdvanceMilliseconds(100);
    EXPECT_FALSE(PeekMessage(message));
}

TEST_F(WindowTest, ShowingTheWindowHeadlessActivatesIt)
{
    EXPECT_FALSE(m_Window.IsActive());
    m_Window.Show();
    EXPECT_TRUE(m_Window.IsActive());
    ExpectMessages(Drain(), { { WM_ACTIVATEAPP, 1 } });
}

TEST(MessageBoxTest, WithoutADisplayTheDefaultButtonAnswersAtOnce)
{
    // Needed first: with a display the calls below would open real boxes and wait for somebody to
    // click.
    ASSERT_FALSE(HasDisplay());
    EXPECT_EQ(ShowMessageBox(nullptr, "text", "title", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(ShowMessageBox(nullptr, "Keep it?", "title", MB_YESNO | MB_ICONQUESTION), IDYES);
    // The default is the second button, so the same question now gets No. Callers can thus choose
    // which answer an unattended run gives.
    EXPECT_EQ(ShowMessageBox(nullptr, "Keep it?", "title", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(ShowMessageBox(nullptr, "Go on?", "title", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
}

TEST(WindowTextTest, TheCodePageMapsBothWays)
{
    // 0x80 and 0x9F lie where the code page differs from Latin-1, so copying byte values as code
    // points would fail here: they are U+20AC and U+0178.
    EXPECT_EQ(Cp1252ToUtf8("a\xe9\x80\x9f"), "a\xc3\xa9\xe2\x82\xac\xc5\xb8");
    // The byte 0x81 stands for no character and becomes U+FFFD.
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xef\xbf\xbd");
    EXPECT_EQ(Utf8ToCp1252("\xc3\xa9\xe2\x82\xac\xe6\x97\xa5"), "\xe9\x80?");
    EXPECT_EQ(Utf8ToCp1252("\xc3"), "?"); // cut short
    EXPECT_EQ(Utf8ToCp1252("\xc0\xaf"), "?"); // overlong
    // The second argument replaces the question mark; 0 leaves the character out.
    EXPECT_EQ(Utf8ToCp1252("\xed\xa0\x80", 0), ""); // a surrogate
    std::string every;
    for (int c = 0; c < 256; ++c) {
        // These five bytes have no character and would not survive the round trip. The other 251
        // must, including the null byte, so both functions have to go by length.
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
            every += static_cast<char>(c);
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(every)), every);
    // The second character is a surrogate pair in UTF-16 and must become one four-byte sequence,
    // not two of three bytes.
    EXPECT_EQ(Utf16ToUtf8(u"\u00e9\U0001F600"), "\xc3\xa9\xf0\x9f\x98\x80");
}

}
