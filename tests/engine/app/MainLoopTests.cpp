// The main loop's timing on the fake clock: 10 ms updates, bounded catch-up,
// the draw cap, the time scale, and frames and the fractional update paced at
// the display's refresh rate.
#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Presenter.h"
#include "platform/Surface.h"
#include "platform/Window.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Records what the loop does: one update count per draw attempt and one fraction per fractional
// update, which the tests check after RunFor has stepped the loop.
class LoopApp : public AppBase {
public:
    LoopApp()
    {
        m_CommandLineParsed = true;
        // With loading marked as handed over, the draw cap applies from the first step. The test
        // of the loading phase clears this flag again.
        m_LoadingCompletedHandled = true;
    }

    bool DrawDirtyStuff() override
    {
        // Noted before the base class looks for anything to draw, so an attempt that finds nothing
        // counts as well.
        m_DrawUpdates.push_back(m_UpdateCount);
        return AppBase::DrawDirtyStuff();
    }
    void UpdateFramesF(float fraction) override
    {
        m_Fractions.push_back(fraction);
        AppBase::UpdateFramesF(fraction);
    }
    // A present that blocks until the display's next refresh, as a flip does.
    void Redraw(Rect* clipRect) override
    {
        // The base class is not called, so a present costs only the fake time set here. At 0 it
        // returns at once and leaves the clock alone.
        if (m_PresentMs > 0 && m_Clock)
            m_Clock->AdvanceMilliseconds(m_PresentMs);
    }

    // Runs loop steps until the fake clock has moved on by milliseconds.
    void RunFor(FakeClock& clock, double milliseconds)
    {
        int64_t end = clock.m_Now + static_cast<int64_t>(milliseconds * 1e6);
        bool updated = false;
        // The guard ends the run after ten million steps if the clock stops moving, so a stuck
        // loop returns to the test instead of hanging it.
        for (int guard = 0; clock.m_Now < end && guard < 10000000; ++guard)
            UpdateAppStep(&updated);
    }

    // The largest number of updates between two draws since the index given.
    int LongestRunWithoutDraw(size_t from = 0)
    {
        // Draws noted at updates 50, 60 and 67 give 10. With fewer than two draws from the index
        // on, the answer is 0.
        int longest = 0;
        for (size_t i = from + 1; i < m_DrawUpdates.size(); ++i)
            longest = std::max(longest, m_DrawUpdates[i] - m_DrawUpdates[i - 1]);
        return longest;
    }

    std::vector<int32_t> m_DrawUpdates;
    std::vector<float> m_Fractions;
    double m_PresentMs = 0;
    FakeClock* m_Clock = nullptr;
};

class MainLoopTest : public ::testing::Test {
protected:
    MainLoopTest() { m_App.m_Clock = &m_Clock; }

    // Something on screen that changes every update, so draws are never empty.
    void AddAnimatedWidget()
    {
        m_Animated.m_Width = 10;
        m_Animated.m_Height = 10;
        m_Animated.m_FlagsAdd = WIDGETFLAGS_MARK_DIRTY;
        m_App.m_WidgetManager->AddWidget(&m_Animated);
    }
    // The widget is declared after the application and so is destroyed first; it has to leave the
    // tree before that. This also runs for tests that did not add it.
    ~MainLoopTest() override { m_App.m_WidgetManager->RemoveWidget(&m_Animated); }

    FakeClock m_Clock;
    LoopApp m_App;
    Widget m_Animated;
};

// One second at 10 ms an update gives 100 updates, and more than 900 ms of it must pass in sleep.
// Without display pacing each update brings one fractional update.
TEST_F(MainLoopTest, TheGameUpdatesEveryTenMillisecondsAndSleepsBetween)
{
    m_App.RunFor(m_Clock, 1000);
    EXPECT_NEAR(m_App.m_UpdateCount, 100, 1);
    EXPECT_GT(m_App.m_SleepCount, 0);
    EXPECT_GT(m_Clock.m_Slept, 900 * 1000000LL);
    EXPECT_EQ(m_App.m_Fractions.size(), static_cast<size_t>(m_App.m_UpdateCount));
}

// A stall of 5000 ms is worth 500 updates, but only 200 ms of it, or 20 updates, is made up.
TEST_F(MainLoopTest, AfterAStallOnlyTwoHundredMillisecondsAreCaughtUpWithDrawsBetween)
{
    AddAnimatedWidget();
    m_App.RunFor(m_Clock, 500);
    int32_t before = m_App.m_UpdateCount;
    size_t drawsBefore = m_App.m_DrawUpdates.size();
    m_Clock.AdvanceMilliseconds(5000); // the window was dragged, or a breakpoint hit
    // The clock jumps before this run sets its end, so the 1 ms comes on top of the stall and the
    // backlog is there at the first step.
    m_App.RunFor(m_Clock, 1);
    EXPECT_NEAR(m_App.m_UpdateCount - before, 20, 1);
    // Starting one draw back counts the gap between the last draw before the stall and the first
    // after it. At least one earlier draw must exist, since the index is unsigned and 0 - 1 would
    // wrap.
    EXPECT_LE(m_App.LongestRunWithoutDraw(drawsBefore - 1), 10);
}

TEST_F(MainLoopTest, BeforeLoadingIsHandedOverCatchUpRunsWithoutTheDrawCap)
{
    AddAnimatedWidget();
    m_App.m_LoadingCompletedHandled = false;
    m_App.RunFor(m_Clock, 100);
    size_t drawsBefore = m_App.m_DrawUpdates.size();
    m_Clock.AdvanceMilliseconds(5000);
    m_App.RunFor(m_Clock, 1);
    // The 20 updates owed run in one go here, with no draw after the tenth; 19 allows for one
    // update falling on the other side of a draw.
    EXPECT_GE(m_App.LongestRunWithoutDraw(drawsBefore - 1), 19);
}

// At a multiplier of 2 an update is due every 10 / 2 = 5 ms, so a second holds 200 and the 200 ms
// of catch-up holds 40. The draw cap doubles from 10 to 20 with it.
TEST_F(MainLoopTest, TwiceTheSpeedUpdatesEveryFiveMillisecondsAndCapsAtTwenty)
{
    AddAnimatedWidget();
    m_App.m_UpdateMultiplier = 2.0;
    m_App.RunFor(m_Clock, 1000);
    EXPECT_NEAR(m_App.m_UpdateCount, 200, 2);
    int32_t before = m_App.m_UpdateCount;
    size_t drawsBefore = m_App.m_DrawUpdates.size();
    m_Clock.AdvanceMilliseconds(5000);
    m_App.RunFor(m_Clock, 1);
    EXPECT_NEAR(m_App.m_UpdateCount - before, 40, 1);
    int longest = m_App.LongestRunWithoutDraw(drawsBefore - 1);
    // More than 10 shows that the cap grew with the speed; a cap still at 10 would pass the upper
    // bound below.
    EXPECT_GT(longest, 10);
    EXPECT_LE(longest, 20);
}

TEST_F(MainLoopTest, AtSpeedZeroNothingUpdatesButMessagesAreStillHandled)
{
    m_App.m_UpdateMultiplier = 0;
    plat::Window helper;
    // The test makes no window for the application, so the key goes to a helper window that leads
    // to it through the user data.
    helper.SetUserData(&m_App);
    plat::PostMessage(plat::Message{ &helper, plat::WM_KEYDOWN, 'K', 0 });
    m_App.RunFor(m_Clock, 200);
    EXPECT_EQ(m_App.m_UpdateCount, 0);
    EXPECT_TRUE(m_App.m_WidgetManager->m_KeyDown['K']);
    // It waits by sleeping, not by spinning.
    EXPECT_GT(m_Clock.m_Slept, 150 * 1000000LL);
}

TEST_F(MainLoopTest, RelaxingTheBacklogSkipsCatchUpForASecond)
{
    m_App.RunFor(m_Clock, 200);
    m_App.ClearUpdateBacklog(true);
    int32_t before = m_App.m_UpdateCount;
    m_Clock.AdvanceMilliseconds(500);
    m_App.RunFor(m_Clock, 1);
    // Without the relaxing, 500 ms would be cut to 200 ms and still bring 20 updates.
    EXPECT_LE(m_App.m_UpdateCount - before, 1);
}

TEST_F(MainLoopTest, PacedByA60HzDisplayEachFrameGetsOneAndTwoThirdsUpdates)
{
    AddAnimatedWidget();
    m_App.m_VSyncUpdates = true;
    m_App.m_SyncRefreshRate = 60;
    m_App.m_IsPhysWindowed = false;
    // Each present takes 16.67 ms, so 60 frames fill the second, and 60 frames of 1.667 updates
    // make the usual 100.
    m_App.m_PresentMs = 1000.0 / 60;
    m_App.RunFor(m_Clock, 1000);
    EXPECT_NEAR(m_App.m_UpdateCount, 100, 3);
    EXPECT_NEAR(static_cast<double>(m_App.m_DrawCount), 60, 2);
    ASSERT_FALSE(m_App.m_Fractions.empty());
    // Compared exactly: the fraction has to come from the nominal rate (1000 / (10 * 60) =
    // 1.6667), as one taken from measured frame times could differ in the last digits.
    for (float fraction : m_App.m_Fractions)
        EXPECT_EQ(fraction, static_cast<float>(1000.0 / 600));
    EXPECT_FALSE(m_App.m_VSyncBroken);
}

TEST_F(MainLoopTest, ADisplayFasterThanItClaimsTurnsPacingOff)
{
    AddAnimatedWidget();
    m_App.m_VSyncUpdates = true;
    m_App.m_SyncRefreshRate = 60;
    m_App.m_IsPhysWindowed = false;
    m_App.m_PresentMs = 5; // really 200 Hz
    // Frames are held to 60 a second meanwhile, so each test's hundred updates take 1.67 s.
    m_App.RunFor(m_Clock, 8000);
    // Three tests of 1.67 s make 5 s, so 8000 ms leaves room for the verdict.
    EXPECT_TRUE(m_App.m_VSyncBroken);
}

// A full-screen display that claims rate Hz, with a present that waits for
// its refresh or one that returns at once (a wait that does not work).
struct PacingCase {
    int m_Rate;
    bool m_PresentWaits;
};

class PacedLoopTest : public MainLoopTest, public ::testing::WithParamInterface<PacingCase> { };

TEST_P(PacedLoopTest, FramesNeverOutrunTheRefreshRateAndTheGameKeepsItsSpeed)
{
    PacingCase const& pacing = GetParam();
    AddAnimatedWidget();
    m_App.m_VSyncUpdates = true;
    m_App.m_SyncRefreshRate = pacing.m_Rate;
    m_App.m_IsPhysWindowed = false;
    // At 75 Hz a waiting present takes 13.33 ms. With 0 the display holds nothing back, and the
    // loop's own timer has to keep the rate.
    m_App.m_PresentMs = pacing.m_PresentWaits ? 1000.0 / pacing.m_Rate : 0;
    // Long enough for the vsync check to run its three tests (at 1.67 s each).
    for (int second = 0; second < 8; ++second) {
        int32_t draws = m_App.m_DrawCount;
        int32_t updates = m_App.m_UpdateCount;
        m_App.RunFor(m_Clock, 1000);
        EXPECT_LE(m_App.m_DrawCount - draws, pacing.m_Rate + 1) << "second " << second;
        EXPECT_GE(m_App.m_DrawCount - draws, pacing.m_Rate - 2) << "second " << second;
        // The game's speed does not depend on the rate: 75 frames of 1.333 updates and 60 of 1.667
        // both make 100 a second.
        EXPECT_NEAR(m_App.m_UpdateCount - updates, 100, 3) << "second " << second;
    }
    for (float fraction : m_App.m_Fractions)
        ASSERT_EQ(fraction, static_cast<float>(1000.0 / (10 * pacing.m_Rate)));
    // A present that does not wait is found out, and the timer paces from then on.
    EXPECT_EQ(m_App.m_VSyncBroken, !pacing.m_PresentWaits);
}

INSTANTIATE_TEST_SUITE_P(Displays, PacedLoopTest,
    ::testing::Values(PacingCase{ 60, true }, PacingCase{ 60, false }, PacingCase{ 75, true }, PacingCase{ 75, false }),
    [](::testing::TestParamInfo<PacingCase> const& info) {
        return std::to_string(info.param.m_Rate) + "Hz" + (info.param.m_PresentWaits ? "Waiting" : "NotWaiting");
    });

// The application on a real window and display (whose refresh rate a test may set).
class DisplayLoopTest : public ::testing::Test {
protected:
    ~DisplayLoopTest() override
    {
        m_App.m_WidgetManager->RemoveWidget(&m_Animated);
        // The override is static, so without this reset it would carry over into later tests in
        // the process.
        plat::Presenter::SetRefreshRateOverride(0);
    }

    void AddAnimatedWidget()
    {
        m_Animated.m_Width = 10;
        m_Animated.m_Height = 10;
        m_Animated.m_FlagsAdd = WIDGETFLAGS_MARK_DIRTY;
        m_App.m_WidgetManager->AddWidget(&m_Animated);
    }

    struct DisplayApp : AppBase {
        DisplayApp()
        {
            m_CommandLineParsed = true;
            m_LoadingCompletedHandled = true;
            m_SoundManager = std::make_unique<FakeSoundManager>();
            m_MusicInterface = std::make_unique<FakeMusic>();
            m_Width = 64;
            m_Height = 48;
            m_VSyncUpdates = true;
        }
    };

    FakeClock m_Clock;
    DisplayApp m_App;
    Widget m_Animated;
};

TEST_F(DisplayLoopTest, TheScreenSurfaceIsLockedWhileTheWidgetsDraw)
{
    struct Probe : Widget {
        void Draw(Graphics* g) override
        {
            m_LockCount = m_Screen->m_LockCount;
            g->SetColor(Color(0, 0, 255));
            g->FillRect(0, 0, 4, 4);
        }
        DDImage* m_Screen = nullptr;
        // Stays at -1 if Draw does not run, which then fails the check for at least one lock.
        int32_t m_LockCount = -1;
    } probe;
    m_App.MakeWindow();
    probe.m_Screen = m_App.m_DDInterface->GetScreenImage();
    probe.m_Width = 8;
    probe.m_Height = 8;
    m_App.m_WidgetManager->AddWidget(&probe);
    m_App.DrawDirtyStuff();
    // The probe lives on this function's stack and must be out of the tree before the function
    // returns.
    m_App.m_WidgetManager->RemoveWidget(&probe);

    EXPECT_GE(probe.m_LockCount, 1);
    EXPECT_EQ(probe.m_Screen->m_LockCount, 0);
    // Unlocked again, the frame was presented: the fill is on the screen.
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(m_App.m_DDInterface->m_Presenter->ReadShown(shown, width, height));
    ASSERT_FALSE(shown.empty());
    uint32_t pixel = shown[0] & 0xFFFFFF;
    // (The surface blend keeps 255/256 of the colour.)
    EXPECT_EQ(pixel >> 8, 0u);
    // 255 * 255 / 256 is 254 in whole numbers, which is 0xFE.
    EXPECT_GE(pixel & 0xFF, 0xFEu);
}

class DisplayRateTest : public DisplayLoopTest, public ::testing::WithParamInterface<int> {
protected:
    // Set before the test body calls MakeWindow, after which the application is expected to hold
    // this rate; the base fixture's destructor clears it.
    DisplayRateTest() { plat::Presenter::SetRefreshRateOverride(GetParam()); }
};

TEST_P(DisplayRateTest, TheLoopDrawsAtTheRateTheDisplayReports)
{
    int rate = GetParam();
    m_App.MakeWindow();
    ASSERT_TRUE(m_App.m_DDInterface && m_App.m_DDInterface->m_Initialized);
    EXPECT_EQ(m_App.m_SyncRefreshRate, rate);
    EXPECT_FALSE(m_App.m_VSyncBroken);

    AddAnimatedWidget();
    int64_t end = m_Clock.m_Now + int64_t{ 1000 } * 1000000;
    bool updated = false;
    while (m_Clock.m_Now < end)
        m_App.UpdateAppStep(&updated);
    EXPECT_NEAR(static_cast<double>(m_App.m_DrawCount), rate, 1);
    EXPECT_NEAR(m_App.m_UpdateCount, 100, 2);
}

INSTANTIATE_TEST_SUITE_P(Rates, DisplayRateTest, ::testing::Values(60, 75),
    [](::testing::TestParamInfo<int> const& info) { return std::to_string(info.param) + "Hz"; });

TEST_F(MainLoopTest, AWidgetDeletedDuringAnUpdateLivesUntilTheStepEnds)
{
    struct SelfRemoving : Widget {
        explicit SelfRemoving(AppBase* app, bool* deleted)
            : m_App(app)
            , m_Deleted(deleted)
        {
        }
        ~SelfRemoving() override { *m_Deleted = true; }
        void Update() override
        {
            Widget::Update();
            m_Parent->RemoveWidget(this);
            // This only queues the widget. The tree must have let go of it by the time the step
            // ends, because the delete comes then.
            m_App->SafeDeleteWidget(this);
            // Still valid for the rest of the update.
            m_Width = 5;
            ++m_UpdateCount;
        }
        AppBase* m_App;
        bool* m_Deleted;
    };
    bool deleted = false;
    m_App.m_WidgetManager->AddWidget(new SelfRemoving(&m_App, &deleted));
    m_App.RunFor(m_Clock, 20);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(m_App.m_SafeDeleteList.empty());
}

TEST_F(MainLoopTest, ANestedStepDeletesOnlyWhatWasQueuedInsideIt)
{
    bool outerDeleted = false;
    bool innerDeleted = false;
    struct Noting : Widget {
        explicit Noting(bool* deleted)
            : m_Deleted(deleted)
        {
        }
        ~Noting() override { *m_Deleted = true; }
        bool* m_Deleted;
    };
    // The depth is set by hand to stand for one running step. An entry belongs to the depth at
    // which it was queued, and processing at depth 2 leaves the entry from depth 1, since the
    // outer step may still be using that widget.
    m_App.m_UpdateAppDepth = 1;
    m_App.SafeDeleteWidget(new Noting(&outerDeleted));
    m_App.m_UpdateAppDepth = 2; // a modal dialog's loop inside the step
    m_App.SafeDeleteWidget(new Noting(&innerDeleted));
    m_App.ProcessSafeDeleteList();
    EXPECT_TRUE(innerDeleted);
    EXPECT_FALSE(outerDeleted);
    m_App.m_UpdateAppDepth = 1;
    m_App.ProcessSafeDeleteList();
    EXPECT_TRUE(outerDeleted);
    m_App.m_UpdateAppDepth = 0;
}

}
