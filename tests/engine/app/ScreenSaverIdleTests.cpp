// The idle check on the fake clock: when the desktop's screen saver would
// start, the game stops updating and drawing, and input brings both back with
// the whole screen drawn anew. A desktop without a screen saver never stops it.
#include "engine/app/AppBase.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// The desktop: a screen saver after a minute, input as the test gives it.
class IdleApp : public AppBase {
public:
    explicit IdleApp(FakeClock& clock)
        : m_Clock(clock)
    {
        m_CommandLineParsed = true;
        m_LoadingCompletedHandled = true;
        m_LastInput = clock.NowMilliseconds();
    }

    bool QueryScreenSaver(plat::ScreenSaverState& state) override
    {
        state.m_Active = m_SaverSet;
        state.m_TimeoutSeconds = 60;
        state.m_IdleMilliseconds = m_Clock.NowMilliseconds() - m_LastInput;
        state.m_Running = state.m_Active && state.m_IdleMilliseconds >= 60000;
        return true;
    }
    bool DrawDirtyStuff() override
    {
        bool drawn = AppBase::DrawDirtyStuff();
        m_Draws += drawn ? 1 : 0;
        return drawn;
    }
    void Redraw(Rect*) override { }

    void RunFor(double milliseconds)
    {
        int64_t end = m_Clock.m_Now + static_cast<int64_t>(milliseconds * 1e6);
        bool updated = false;
        for (int guard = 0; m_Clock.m_Now < end && guard < 10000000; ++guard)
            UpdateAppStep(&updated);
    }

    FakeClock& m_Clock;
    uint32_t m_LastInput = 0;
    bool m_SaverSet = true;
    int m_Draws = 0;
};

class ScreenSaverIdle : public ::testing::Test {
protected:
    ScreenSaverIdle()
    {
        m_Animated.m_Width = 10;
        m_Animated.m_Height = 10;
        m_Animated.m_FlagsAdd = WIDGETFLAGS_MARK_DIRTY;
        m_App.m_WidgetManager->AddWidget(&m_Animated);
    }
    ~ScreenSaverIdle() override { m_App.m_WidgetManager->RemoveWidget(&m_Animated); }

    FakeClock m_Clock;
    IdleApp m_App{ m_Clock };
    Widget m_Animated;
};

}

TEST_F(ScreenSaverIdle, UpdatesAndDrawsStopWhileTheScreenSaverWouldRunAndInputBringsThemBack)
{
    // Idle past the limit (the timeout less two seconds, checked every second).
    m_App.RunFor(57000);
    EXPECT_FALSE(m_App.m_ScreenSaverIdle);
    m_App.RunFor(2500);
    ASSERT_TRUE(m_App.m_ScreenSaverIdle);
    int32_t const updates = m_App.m_UpdateCount;
    int const draws = m_App.m_Draws;
    EXPECT_LE(updates, 5900);
    m_App.RunFor(30000);
    EXPECT_EQ(m_App.m_UpdateCount, updates);
    EXPECT_EQ(m_App.m_Draws, draws);

    // A key: within a second the game runs and draws again.
    m_App.m_LastInput = m_Clock.NowMilliseconds();
    m_App.RunFor(1100);
    EXPECT_FALSE(m_App.m_ScreenSaverIdle);
    m_App.RunFor(500);
    EXPECT_GT(m_App.m_UpdateCount, updates + 30);
    EXPECT_GT(m_App.m_Draws, draws);
}

TEST_F(ScreenSaverIdle, WithoutAScreenSaverOrInFullScreenTheGameNeverStops)
{
    m_App.m_SaverSet = false;
    m_App.RunFor(70000);
    EXPECT_FALSE(m_App.m_ScreenSaverIdle);
    EXPECT_GT(m_App.m_UpdateCount, 6900);

    m_App.m_SaverSet = true;
    m_App.m_IsPhysWindowed = false;
    m_App.RunFor(20000);
    EXPECT_FALSE(m_App.m_ScreenSaverIdle);
}
