// The movie widget without a player: no movie ever starts, pauses nest and
// never go below zero, areas to render add up, the background is drawn.
#include "engine/controls/FlashWidget.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/display/DDImage.h"
#include "tests/engine/controls/ControlTestSupport.h"
#include "tests/support/TestImages.h"

using namespace Engine;
using namespace ControlTests;

namespace {

using FlashTest = ControlTest;

// Each query has an answer for "no movie": an empty string for a variable and -1 for the frame.
// Updates must stay silent towards the listener too.
TEST_F(FlashTest, WithoutAPlayerNoMovieStartsOrAnswers)
{
    FlashWidget flash(3, &m_Listener);
    EXPECT_FALSE(flash.StartAnimation("intro.swf"));
    EXPECT_EQ(flash.m_State, 0);
    EXPECT_EQ(flash.GetVariable("width"), "");
    EXPECT_EQ(flash.GetCurrentFrame(), -1);
    for (int i = 0; i < 3; ++i)
        flash.Update();
    EXPECT_TRUE(m_Listener.m_Log.empty());
}

TEST_F(FlashTest, PausesNestAndTheCountNeverGoesBelowZero)
{
    struct Case {
        char const* m_Name;
        std::string m_Calls; // p pause, r resume, i the application goes inactive, a active, u update
        int m_Expected;
    };
    // An inactive application counts as one pause however many updates see it, so "iuu" gives 1,
    // not 2. The first update after it is active again takes that pause back.
    Case const cases[] = {
        { "two pauses, one resume", "ppr", 1 },
        { "two pauses, two resumes", "pprr", 0 },
        { "resume without pause", "rr", 0 },
        { "inactive", "iuu", 1 },
        { "inactive, then active", "iuuau", 0 },
        { "made while inactive", "", 0 },
    };
    for (Case const& c : cases) {
        // The row is picked by its name, so renaming it there means renaming it here. Only the
        // construction happens while inactive; the application is active again before the first
        // update.
        m_App.m_Active = std::string(c.m_Name) != "made while inactive";
        FlashWidget flash(3, nullptr);
        m_App.m_Active = true;
        for (char call : c.m_Calls) {
            switch (call) {
            case 'p': flash.PauseAnimation(); break;
            case 'r': flash.ResumeAnimation(); break;
            case 'i': m_App.m_Active = false; break;
            case 'a': m_App.m_Active = true; break;
            default: flash.Update(); break;
            }
        }
        // For the row without calls this is the only update, the one that must leave the count at
        // 0.
        flash.Update();
        EXPECT_EQ(flash.m_PauseCount, c.m_Expected) << c.m_Name;
    }
    m_App.m_Active = true;
}

TEST_F(FlashTest, AreasToRenderAddUpUntilTheNextDraw)
{
    FlashWidget flash(3, nullptr);
    flash.Resize(10, 20, 40, 30);
    auto target = Testing::MakeFilled(40, 30, 0xFF000000);
    Graphics g(target.get());
    // Drawing first clears what Resize left to render, so the areas below add up from nothing.
    flash.Draw(&g);
    EXPECT_FALSE(flash.m_FlashDirty);
    Rect first(12, 22, 5, 5);
    Rect second(30, 40, 4, 4);
    flash.InvalidateRect(&first);
    flash.InvalidateRect(&second);
    // The smallest rectangle around both: x runs from 12 to 30 + 4 = 34 and y from 22 to 40 + 4 =
    // 44, so it is 22 by 22.
    EXPECT_EQ(flash.m_DirtyRect, Rect(12, 22, 22, 22));
    // Null stands for the whole widget, and the area grows to its full rectangle.
    flash.InvalidateRect(nullptr);
    EXPECT_EQ(flash.m_DirtyRect, Rect(10, 20, 40, 30));
    flash.SysColorChanged();
    EXPECT_TRUE(flash.m_FlashDirty);
}

TEST_F(FlashTest, TheBackgroundIsPaintedIntoTheDrawImageAndShown)
{
    FlashWidget flash(3, nullptr);
    flash.Resize(0, 0, 8, 8);
    // Resize alone creates the image, before any drawing.
    ASSERT_NE(flash.m_DrawImage, nullptr);
    EXPECT_EQ(flash.m_DrawImage->GetWidth(), 8);
    flash.m_BackgroundColor = Color(255, 255, 255);
    auto target = Testing::MakeFilled(8, 8, 0xFF000000);
    Graphics g(target.get());
    flash.Draw(&g);
    // The target starts black, so white in its last corner shows that the background covers the
    // full 8 by 8 pixels.
    EXPECT_EQ(Testing::PixelAt(*target, 7, 7), 0xFFFFFFFFu);
}

TEST_F(FlashTest, LeavingRestoresTheStandardCursor)
{
    FlashWidget flash(3, nullptr);
    m_App.SetCursor(1);
    flash.MouseLeave();
    EXPECT_EQ(m_App.GetCursor(), 0);
    EXPECT_EQ(m_App.m_OverrideCursor, nullptr);
}

}
