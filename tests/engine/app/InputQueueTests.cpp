// The window procedure and the input queue.
#include "engine/app/AppBase.h"
#include "platform/Window.h"
#include "tests/engine/widgets/LogWidget.h"
#include "tests/support/FakeSound.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace plat;
using namespace Engine::Testing;

namespace {

class InputApp : public AppBase {
public:
    InputApp()
    {
        m_CommandLineParsed = true;
        m_HWnd = std::make_unique<Window>();
        m_Running = true;
        auto music = std::make_unique<FakeMusic>();
        m_Music = music.get();
        m_MusicInterface = std::move(music);
    }

    void SwitchScreenMode(bool wantWindowed) override { m_Switches.push_back(wantWindowed); }
    bool DebugKeyDown(int key) override
    {
        m_DebugKeys.push_back(key);
        return false;
    }
    void AppGotFocus() override { m_FocusHooks.push_back("got"); }
    void AppLostFocus() override { m_FocusHooks.push_back("lost"); }
    void CloseRequestAsked() override { ++m_CloseRequests; }

    void Send(uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0)
    {
        WindowProc(Message{ m_HWnd.get(), message, wParam, lParam });
    }
    void HandleAll()
    {
        while (ProcessDeferredMessages(true)) { }
    }

    std::vector<bool> m_Switches;
    std::vector<int> m_DebugKeys;
    std::vector<std::string> m_FocusHooks;
    int m_CloseRequests = 0;
    FakeMusic* m_Music = nullptr;
};

class InputQueueTest : public ::testing::Test {
protected:
    InputQueueTest()
        : m_Focus(&m_Log, "focus", 0, 0, 100, 100)
    {
        m_App.m_WidgetManager->SetMouseRects(Rect(0, 0, 640, 480), Rect(0, 0, 640, 480));
        m_App.m_WidgetManager->AddWidget(&m_Focus);
        m_App.m_WidgetManager->SetFocus(&m_Focus);
        m_Log.clear();
    }
    ~InputQueueTest() override { m_App.m_WidgetManager->RemoveWidget(&m_Focus); }

    std::vector<std::string> m_Log;
    InputApp m_App;
    LogWidget m_Focus;
};

using Names = std::vector<std::string>;

TEST_F(InputQueueTest, ACloseRequestEndsTheQueueAndIsHandledAfterWhatCameBefore)
{
    m_App.Send(WM_KEYDOWN, 'A');
    m_App.Send(WM_CLOSE);
    m_App.Send(WM_KEYDOWN, 'B');
    m_App.Send(WM_TIMER, 100);
    EXPECT_EQ(m_App.m_DeferredMessages.size(), 2u);
    EXPECT_EQ(m_App.m_CloseRequests, 1);
    EXPECT_FALSE(m_App.m_Shutdown);
    EXPECT_TRUE(m_App.ProcessDeferredMessages(true));
    EXPECT_EQ(m_Log, (Names{ "focus KeyDown 65" }));
    EXPECT_FALSE(m_App.ProcessDeferredMessages(true));
    EXPECT_TRUE(m_App.m_Shutdown);
    EXPECT_TRUE(m_App.m_ClosedByUser);
}

TEST_F(InputQueueTest, BurstsOfTimerTicksAndDisplayChangesQueueOnce)
{
    for (int i = 0; i < 5; ++i)
        m_App.Send(WM_TIMER, 100);
    m_App.Send(WM_SYSCOLORCHANGE);
    m_App.Send(WM_DISPLAYCHANGE);
    m_App.Send(WM_TIMER, 100);
    EXPECT_EQ(m_App.m_DeferredMessages.size(), 3u);
}

TEST_F(InputQueueTest, AltEnterSwitchesTheScreenModeUnlessAModeIsForcedPlainEnterReachesTheWidgets)
{
    m_App.Send(WM_SYSKEYDOWN, VK_RETURN);
    m_App.Send(WM_KEYDOWN, VK_RETURN);
    m_App.HandleAll();
    EXPECT_EQ(m_App.m_Switches, (std::vector<bool>{ false }));
    EXPECT_EQ(m_Log, (Names{ "focus KeyDown 13" }));

    m_App.m_ForceWindowed = true;
    m_App.Send(WM_SYSKEYDOWN, VK_RETURN);
    m_App.HandleAll();
    EXPECT_EQ(m_App.m_Switches.size(), 1u);
}

TEST_F(InputQueueTest, CtrlAltDSwitchesTheDebugKeysWhichThenSeeTheKeysFirst)
{
    m_App.Send(WM_KEYDOWN, VK_CONTROL);
    m_App.Send(WM_KEYDOWN, VK_MENU);
    m_App.Send(WM_KEYDOWN, 'D');
    m_App.HandleAll();
    EXPECT_TRUE(m_App.m_DebugKeysEnabled);
    EXPECT_TRUE(m_App.m_CtrlDown);
    EXPECT_TRUE(m_App.m_AltDown);
    EXPECT_EQ(m_App.m_DebugKeys, (std::vector<int>{ 'D' }));
    m_App.Send(WM_KEYUP, VK_CONTROL);
    m_App.Send(WM_KEYDOWN, 'E');
    m_App.HandleAll();
    EXPECT_FALSE(m_App.m_CtrlDown);
    EXPECT_EQ(m_App.m_DebugKeys, (std::vector<int>{ 'D', 'E' }));
}

TEST_F(InputQueueTest, MinimisingMutesAndPausesRestoringUndoesBothMaximisingGoesFullScreen)
{
    m_App.Send(WM_SIZE, SIZE_MINIMIZED);
    EXPECT_TRUE(m_App.m_PhysMinimized);
    EXPECT_FALSE(m_App.m_Minimized);
    m_App.HandleAll();
    EXPECT_TRUE(m_App.m_Minimized);
    EXPECT_TRUE(m_App.IsMuted());
    EXPECT_EQ(m_App.m_Music->m_Volumes.back(), 0.0);
    EXPECT_EQ(m_App.m_FocusHooks, (Names{ "lost" }));
    EXPECT_FALSE(m_App.m_WidgetManager->m_AppHasFocus);

    m_App.Send(WM_SIZE, SIZE_RESTORED);
    m_App.HandleAll();
    EXPECT_FALSE(m_App.IsMuted());
    EXPECT_EQ(m_App.m_Music->m_Volumes.back(), m_App.m_MusicVolume);
    EXPECT_EQ(m_App.m_FocusHooks, (Names{ "lost", "got" }));
    // Automatic mutes are not the player's: nothing would be stored.
    EXPECT_EQ(m_App.m_MuteCount, 0);

    m_App.Send(WM_SIZE, SIZE_MAXIMIZED);
    m_App.HandleAll();
    EXPECT_EQ(m_App.m_Switches, (std::vector<bool>{ false }));
}

TEST_F(InputQueueTest, DeactivationTakesTheFocusAtOnceButTheWidgetsHearOfItInTurn)
{
    m_App.Send(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(m_App.m_Active);
    EXPECT_TRUE(m_App.m_HasFocus);
    m_App.HandleAll();
    EXPECT_FALSE(m_App.m_HasFocus);
    EXPECT_EQ(m_Log, (Names{ "focus LostFocus" }));
    m_App.Send(WM_ACTIVATEAPP, 1);
    m_App.HandleAll();
    EXPECT_EQ(m_Log, (Names{ "focus LostFocus", "focus GotFocus" }));
}

TEST_F(InputQueueTest, WheelStepsAreWholeNotchesTowardZero)
{
    for (int delta : { 120, -240, 60 })
        m_App.Send(WM_MOUSEWHEEL, static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16);
    m_App.HandleAll();
    EXPECT_EQ(m_Log, (Names{ "focus Wheel 1", "focus Wheel -2", "focus Wheel 0" }));
}

TEST_F(InputQueueTest, MouseMessagesReachTheWidgetInGameCoordinates)
{
    // The picture is shown at twice its size.
    m_App.m_WidgetManager->SetMouseRects(Rect(0, 0, 640, 480), Rect(0, 0, 1280, 960));
    m_App.Send(WM_LBUTTONDOWN, 0, MakePositionParam(20, 30));
    m_App.Send(WM_LBUTTONUP, 0, MakePositionParam(20, 30));
    m_App.Send(WM_RBUTTONDBLCLK, 0, MakePositionParam(20, 30));
    m_App.HandleAll();
    EXPECT_TRUE(m_App.m_MouseIn);
    EXPECT_EQ(m_Log,
        (Names{ "focus Enter", "focus Move 10,15", "focus Down 10,15 0 1", "focus Drag 10,15", "focus Up 10,15 0 1",
            "focus Down 10,15 1 2" }));
}

TEST_F(InputQueueTest, AReplayActsOnNoLiveInputButTheCloseRequest)
{
    m_App.m_PlayingDemoBuffer = true;
    m_App.Send(WM_KEYDOWN, 'A');
    m_App.Send(WM_CHAR, 'p'); // a replay control: pause
    m_App.Send(WM_CLOSE);
    EXPECT_TRUE(m_App.m_Paused);
    EXPECT_EQ(m_App.m_DebugKeys, (std::vector<int>{ 'A' }));
    m_App.HandleAll();
    EXPECT_TRUE(m_Log.empty());
    EXPECT_TRUE(m_App.m_Shutdown);
}

TEST_F(InputQueueTest, NothingIsQueuedWhileAMessageBoxIsUp)
{
    m_App.m_PopupShown = true;
    m_App.Send(WM_KEYDOWN, 'A');
    m_App.Send(WM_LBUTTONDOWN);
    EXPECT_TRUE(m_App.m_DeferredMessages.empty());
}

}
