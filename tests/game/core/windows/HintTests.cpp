// Hint balloons and the hint controls: the fade timeline, where the box goes
// around its anchor, the pause hint's click guard, automatic ids, the hold
// event while the mouse rests, and the list of registered ids.
#include "game/core/windows/Hint.h"

#include "engine/graphics/Graphics.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/script/EventLua.h"
#include "game/core/windows/HintControl.h"
#include "tests/game/core/RecordingImage.h"
#include "tests/game/core/windows/WindowFixture.h"

using kelvo::CHint;
using kelvo::CHintControl;

namespace {

class Hints : public WindowFixture {
protected:
    Hints()
    {
        AddHintPictures();
        // The event script writes the events it receives.
        m_Scratch.Write("scripts/events.lua",
            "function main() end\n"
            "function on_mouse_hold(id, x, y, disabled)\n"
            "  if id == 17 then add_hint_to_control(id, 'Wood', vector2(300, 400), 100, 60, 1000, 0, false, false, "
            "true)"
            "  else io.write('hold ', id, ' ', x, ' ', y, ' ', tostring(disabled), '\\n') io.flush() end\n"
            "end\n");
        Load();
    }

    static std::unique_ptr<CHint> Arrow(int x, int y, int width, int height, float display = 1000, bool pause = false)
    {
        return std::make_unique<CHint>(x, y, width, height, "Hint", pause, false, display, 0.0f, false);
    }

    // The opacity the box is drawn with.
    static int DrawnAlpha(CHint& hint)
    {
        RecordingImage target;
        Engine::Graphics g(&target);
        hint.Draw(&g);
        return target.m_Calls.empty() ? -1 : target.m_Calls.front().m_Color.m_Alpha;
    }

    static void Updates(CHint& hint, int count)
    {
        for (int i = 0; i < count; ++i)
            hint.UpdateF(1.0f);
    }
};

TEST_F(Hints, FadesInOverTheDisplayTimeThenOutAndCloses)
{
    auto hint = Arrow(300, 400, 100, 60);
    EXPECT_EQ(Played("SOUND_HINT_CREATED"), 1);
    Updates(*hint, 50);
    EXPECT_EQ(DrawnAlpha(*hint), 128);
    Updates(*hint, 50);
    EXPECT_EQ(hint->m_VoiceState, CHint::STATE_VOICE);
    EXPECT_EQ(DrawnAlpha(*hint), 255);
    Updates(*hint, 1);
    EXPECT_EQ(hint->m_VoiceState, CHint::STATE_FADE_OUT);
    Updates(*hint, 50);
    EXPECT_EQ(DrawnAlpha(*hint), 127);
    EXPECT_FALSE(hint->m_Closing);
    Updates(*hint, 50);
    EXPECT_TRUE(hint->m_Closing);
    EXPECT_EQ(DrawnAlpha(*hint), -1);
}

TEST_F(Hints, WithoutDisplayTimeAHintIsOpaqueAtOnce)
{
    auto hint = Arrow(300, 400, 100, 60, 0.0f);
    EXPECT_EQ(DrawnAlpha(*hint), 255);
}

TEST_F(Hints, TheBoxGoesBelowAnAnchorNearTheTopAndLeftOfOneNearTheRightEdge)
{
    auto above = Arrow(300, 400, 100, 60);
    EXPECT_EQ(above->GetRect(), Engine::Rect(295, 400 - 20 - 60, 100, 80));
    EXPECT_EQ(above->m_Back.m_Pos.m_Y, 0.0f);
    EXPECT_TRUE(above->m_Arrow.m_Flags & kelvo::CImage::MIRRORED);

    auto below = Arrow(300, 50, 100, 100);
    EXPECT_EQ(below->m_Y, 50);
    EXPECT_EQ(below->m_Back.m_Pos.m_Y, 20.0f);
    EXPECT_EQ(below->m_Arrow.m_Id, "IMAGE_GUI_HINTS_ARROWUP");
    EXPECT_EQ(below->m_Insets.m_Top, 20);

    auto leftward = Arrow(1000, 400, 200, 60);
    EXPECT_EQ(leftward->m_X, 5 + 1000 - 200);
    EXPECT_FALSE(leftward->m_Arrow.m_Flags & kelvo::CImage::MIRRORED);
    EXPECT_EQ(leftward->m_Arrow.m_Pos.m_X, 200 - 20 - 5);
}

TEST_F(Hints, APauseHintIgnoresClicksForItsFirst700Milliseconds)
{
    auto hint = Arrow(300, 400, 100, 60, 1000, true);
    EXPECT_EQ(Played("SOUND_PAUSE_HINT_CREATED"), 1);
    ASSERT_TRUE(hint->m_Shadow);
    EXPECT_TRUE(m_App.m_WidgetManager->HasWidget(hint->m_Shadow.get()));
    for (int i = 0; i < 69; ++i) {
        hint->UpdateF(1.0f);
        hint->m_Shadow->Update();
    }
    hint->MouseDown(10, 10, 1, 1);
    hint->m_Shadow->MouseDown(10, 10, 1, 1);
    EXPECT_FALSE(hint->m_Closing);
    hint->UpdateF(1.0f);
    hint->m_Shadow->Update();
    hint->m_Shadow->MouseDown(10, 10, 1, 1);
    EXPECT_TRUE(hint->m_Closing);
}

TEST_F(Hints, ControlsTakeAutomaticIdsFrom100AndListInRegistrationOrder)
{
    CHintControl fire(16);
    CHintControl wood(17);
    CHintControl first(-1);
    CHintControl second(-1);
    CHintControl third(-1);
    EXPECT_EQ(first.m_Id, 100);
    EXPECT_EQ(second.m_Id, 101);
    EXPECT_EQ(third.m_Id, 102);
    EXPECT_EQ(kelvo::FormatIdList(), "16 17 100 101 102 ");
}

TEST_F(Hints, ARestingMouseRaisesTheHoldEventOnEveryUpdateAfterThePause)
{
    CHintControl control(16);
    control.m_Pause = 30;
    m_App.m_WidgetManager->MouseMove(12, 34);
    control.OnMouseEnter();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 5; ++i)
        control.Update(10.0f);
    control.OnMouseMove(12, 34);
    control.Update(10.0f);
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(), "hold 16 12 34 false\nhold 16 12 34 false\nhold 16 12 34 false\n");
}

TEST_F(Hints, AHintAttachedOnHoldStaysWhileTheMouseMovesAndClosesWhenItLeaves)
{
    CHintControl wood(17);
    wood.m_Pause = 10;
    wood.OnMouseEnter();
    wood.Update(10.0f);
    ASSERT_TRUE(wood.m_Hint);
    EXPECT_TRUE(wood.m_HoldPinned);
    wood.OnMouseMove(5, 5);
    wood.Update(10.0f);
    EXPECT_TRUE(wood.m_Hint);
    wood.OnMouseLeave();
    wood.Update(10.0f);
    EXPECT_FALSE(wood.m_Hint);
}

TEST_F(Hints, MovingOverAControlLeavesItsPauseHintOpen)
{
    CHintControl control(-1);
    control.SetHint(std::shared_ptr<CHint>(Arrow(300, 400, 100, 60, 1000, true)));
    control.OnMouseEnter();
    control.OnMouseMove(3, 3);
    control.Update(10.0f);
    EXPECT_TRUE(control.m_Hint);
}

TEST_F(Hints, TheControlReleasesAHintThatAsksToClose)
{
    CHintControl control(-1);
    auto hint = std::shared_ptr<CHint>(Arrow(300, 400, 100, 60));
    std::weak_ptr<CHint> watch = hint;
    int const index = kelvo::CHintManager::Instance().AddHintToControl(control.m_Id, hint);
    hint.reset();
    EXPECT_EQ(kelvo::CHintManager::Instance().GetHint(index), control.m_Hint);
    kelvo::CHintManager::Instance().RemoveHintFromControl(control.m_Id);
    control.Update(10.0f);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(kelvo::CHintManager::Instance().GetHint(index), nullptr);
    EXPECT_THROW(kelvo::CHintManager::Instance().GetHint(-1), std::out_of_range);
}

}
