/*
 * Drives a cursor through state switches, mouse input, bonus use and drawing, and checks its
 * state, picture, pointer, sounds and script events. MoveMouse only stores a position; the cursor
 * takes it over in the next Update, which also advances rotation and picture animation. TakePlayed
 * and TakeSeen empty what they return, so each check sees only what happened since the one before.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Graphics.h"
#include "game/campaign/Campaign.h"
#include "game/play/Level.h"
#include "tests/game/core/RecordingImage.h"
#include "tests/game/play/cursor/CursorFixture.h"

using kelvo::CCursor;

namespace {

// Expected from the application while a bonus picture stands in for the pointer; 0 is the ordinary
// pointer.
constexpr int kNoPointer = 11;

char const kMedusa[] = "IMAGE_GUI_CURSOR_MEDUSA";
char const kMedusaAction[] = "IMAGE_GUI_CURSOR_MEDUSA_ACTION";
char const kPufferfish[] = "IMAGE_GUI_CURSOR_PUFFERFISH";
char const kOctopus[] = "IMAGE_GUI_CURSOR_OCTOPUS";

class Cursor : public CursorFixture {
protected:
    // There is one shared player instance, so a stock or level number set through it is what the
    // cursor finds in its next call.
    kelvo::CPlayerInfo& Player() { return kelvo::CPlayerInfo::Instance(); }
};

}

TEST_F(Cursor, StartsFreeAndKeepsItsWidgetInFrontOfTheOthers)
{
    CCursor cursor;
    EXPECT_EQ(cursor.m_State, CCursor::FREE);
    EXPECT_EQ(cursor.m_Element.m_Type, 0);
    EXPECT_EQ(cursor.m_Image.m_Id, kelvo::CImage::kUnknownId);
    EXPECT_TRUE(m_App.m_WidgetManager->HasWidget(cursor.m_Widget.get()));
    EXPECT_FALSE(cursor.m_Widget->m_Clip);
    // The widget covers a single pixel, and with clipping off it can still paint the picture
    // anywhere on the screen.
    EXPECT_EQ(cursor.m_Widget->GetRect(), Engine::Rect(1023, 767, 1, 1));

    Engine::Widget later;
    // A widget added later would lie on top, so the cursor has to bring its own back to the front
    // during Update.
    m_App.m_WidgetManager->AddWidget(&later);
    cursor.Update(0.0f, 0.0f);
    EXPECT_TRUE(m_App.m_WidgetManager->IsBelow(&later, cursor.m_Widget.get()));
    // The first update clears the picture.
    EXPECT_EQ(cursor.m_Image.m_Id, "");
    // The manager was given the address of a local object, so it is taken out before that object
    // goes out of scope.
    m_App.m_WidgetManager->RemoveWidget(&later);

    // The extra reference keeps the widget alive after its cursor is gone, so the check asks about
    // a valid object and shows that the cursor itself took it out of the manager.
    std::shared_ptr<CCursor::CCursorWidget> kept;
    {
        CCursor gone;
        kept = gone.m_Widget;
    }
    EXPECT_FALSE(m_App.m_WidgetManager->HasWidget(kept.get()));
}

TEST_F(Cursor, StateSwitchesSetPictureAndPointerAndSoundOnlyWhenABonusEnds)
{
    struct Case {
        int32_t from;
        int32_t to;
        int bonusOff;
        int pointer;
        char const* image;
        bool byOctopus;
    };
    // Going from one bonus to another is silent; only leaving the bonus states plays the sound,
    // once. The octopus flag is raised in just one row, where OCTOPUS turns into ELEMENT_STATE.
    Case const cases[] = {
        { CCursor::FREE, CCursor::MEDUSA, 0, kNoPointer, kMedusa, false },
        { CCursor::MEDUSA, CCursor::PUFFERFISH, 0, kNoPointer, kPufferfish, false },
        { CCursor::PUFFERFISH, CCursor::FREE, 1, 0, "", false },
        { CCursor::MEDUSA, CCursor::ELEMENT_STATE, 1, 0, "", false },
        { CCursor::OCTOPUS, CCursor::ELEMENT_STATE, 1, 0, "", true },
        { CCursor::OCTOPUS, CCursor::OCTOPUS_ELEMENT, 0, kNoPointer, kOctopus, false },
        { CCursor::OCTOPUS_ELEMENT, CCursor::OCTOPUS, 0, kNoPointer, kOctopus, false },
        { CCursor::FREE, CCursor::ELEMENT_STATE, 0, 0, "", false },
        { CCursor::ELEMENT_STATE, CCursor::FREE, 0, 0, "", false },
        // Outside the enumeration: a bonus cursor without a picture.
        { CCursor::FREE, 9, 0, kNoPointer, "", false },
    };
    for (Case const& c : cases) {
        CCursor cursor;
        // The pointer belongs to the application and would otherwise carry over from the previous
        // row.
        m_App.SetCursor(0);
        cursor.SetState(c.from);
        // Throws away any sound made on the way to the starting state, so that only the switch
        // under test is counted.
        TakePlayed("SOUND_BONUS_OFF");
        cursor.SetState(c.to);
        EXPECT_EQ(cursor.m_State, c.to);
        EXPECT_EQ(TakePlayed("SOUND_BONUS_OFF"), c.bonusOff) << c.from << " to " << c.to;
        EXPECT_EQ(m_App.GetCursor(), c.pointer) << c.from << " to " << c.to;
        EXPECT_EQ(cursor.m_Image.m_Id, c.image) << c.from << " to " << c.to;
        EXPECT_EQ(cursor.m_GetByOctopus, c.byOctopus) << c.from << " to " << c.to;
    }

    // Only the medusa animates while it waits; 5 is stored and nothing else.
    CCursor cursor;
    cursor.SetState(CCursor::MEDUSA);
    EXPECT_FALSE(cursor.m_Image.m_Flags & kelvo::CImage::STOP_ANIMATION);
    cursor.SetState(CCursor::PUFFERFISH);
    EXPECT_TRUE(cursor.m_Image.m_Flags & kelvo::CImage::STOP_ANIMATION);
    // 1 is neither the ordinary nor the hidden pointer, so any write by the next switch would
    // show.
    m_App.SetCursor(1);
    cursor.SetState(5);
    EXPECT_EQ(cursor.m_State, 5);
    EXPECT_EQ(cursor.m_Image.m_Id, kPufferfish);
    EXPECT_EQ(m_App.GetCursor(), 1);
}

// The flag depends on the path and not only on the final state: ELEMENT_STATE reached from OCTOPUS
// raises it, a following MEDUSA carries it along and FREE drops it.
TEST_F(Cursor, ABonusStateKeepsTheOctopusFlagAndEveryOtherPlainSwitchClearsIt)
{
    CCursor cursor;
    cursor.SetState(CCursor::OCTOPUS);
    cursor.SetState(CCursor::ELEMENT_STATE);
    ASSERT_TRUE(cursor.m_GetByOctopus);
    cursor.SetState(CCursor::MEDUSA);
    EXPECT_TRUE(cursor.m_GetByOctopus);
    cursor.SetState(CCursor::FREE);
    EXPECT_FALSE(cursor.m_GetByOctopus);
}

TEST_F(Cursor, TheCarriedElementStaysInsideThePlayArea)
{
    // The box must fit into an area 877 wide and 768 high, so the cursor centre may range from 30
    // to 827 across and from 20 to 728 down. A mouse at (-50, 900) therefore puts the element at
    // (30, 728).
    struct Case {
        int32_t mouseX;
        int32_t mouseY;
        Engine::Vector2 expected;
    };
    // The image box is 80 x 60 with the cursor centre at (30, 20).
    Case const cases[] = {
        { 0, 0, { 30.0f, 20.0f } },
        { 1023, 767, { 877.0f - 80.0f + 30.0f, 768.0f - 60.0f + 20.0f } },
        { 400, 300, { 400.0f, 300.0f } },
        { -50, 900, { 30.0f, 728.0f } },
    };
    CCursor cursor;
    Carry(cursor);
    for (Case const& c : cases) {
        MoveMouse(c.mouseX, c.mouseY);
        cursor.Update(0.0f, 0.0f);
        EXPECT_EQ(cursor.m_Element.m_Pos, c.expected) << c.mouseX << ", " << c.mouseY;
        // The mouse position itself is not clamped.
        EXPECT_EQ(cursor.m_Pos, Engine::Vector2(static_cast<float>(c.mouseX), static_cast<float>(c.mouseY)));
    }

    // A box wider than the area: the upper bound wins.
    kelvo::g_ElementTypes[kPiece].m_Sizes.fill(Engine::Vector2(1000.0f, 60.0f));
    // The upper bound is now -93 and lies below the lower bound of 30. The result is -93, so the
    // order in which the two limits are applied matters.
    EXPECT_EQ(cursor.GetElementPos(Engine::Vector2(0.0f, 0.0f)).m_X, 877.0f - 1000.0f + 30.0f);
}

TEST_F(Cursor, RightClickCancelsABonusOrTurnsTheCarriedElementForward)
{
    CCursor cursor;
    cursor.OnRightClick(0, 0);
    EXPECT_EQ(cursor.m_State, CCursor::FREE);
    EXPECT_EQ(TakePlayed("SOUND_BONUS_OFF"), 0);

    // With a bonus active, the click ends it and turns nothing.
    cursor.SetState(CCursor::PUFFERFISH);
    cursor.OnRightClick(0, 0);
    EXPECT_EQ(cursor.m_State, CCursor::FREE);
    EXPECT_EQ(TakePlayed("SOUND_BONUS_OFF"), 1);

    Carry(cursor);
    cursor.OnRightClick(0, 0);
    EXPECT_TRUE(cursor.m_Element.m_IsRotating);
    EXPECT_EQ(cursor.m_Element.m_RotateSign, 1);
    EXPECT_EQ(TakePlayed("SOUND_ELEMENT_ROTATION"), 1);
    // A request while the 100-millisecond step runs is dropped.
    cursor.Update(50.0f, 50.0f);
    cursor.OnRightClick(0, 0);
    // 50 and 60 milliseconds together pass the 100 of one step, so the turn ends here. The angle
    // is 1 and not 2, and no second sound was played: the dropped request is neither queued nor
    // heard.
    cursor.Update(60.0f, 60.0f);
    EXPECT_FALSE(cursor.m_Element.m_IsRotating);
    EXPECT_EQ(cursor.m_Element.m_Angle, 1);
    EXPECT_EQ(TakePlayed("SOUND_ELEMENT_ROTATION"), 0);

    // The lock has to stop both ways of turning, and a wheel delta of -1 would otherwise turn the
    // element forward.
    cursor.DisableRotation(true);
    cursor.OnRightClick(0, 0);
    cursor.OnMouseWheel(-1);
    EXPECT_FALSE(cursor.m_Element.m_IsRotating);
    EXPECT_EQ(TakePlayed("SOUND_ELEMENT_ROTATION"), 0);
}

TEST_F(Cursor, TheWheelTurnsBackwardAwayFromThePlayerAndNeverCancelsABonus)
{
    struct Case {
        int32_t delta;
        int32_t sign;
    };
    // Only a negative delta turns forward; 0 falls on the backward side.
    for (Case const& c : { Case{ 120, -1 }, Case{ 0, -1 }, Case{ -120, 1 } }) {
        // Each row needs a cursor of its own, because a turn still running would swallow the next
        // request.
        CCursor cursor;
        Carry(cursor);
        cursor.OnMouseWheel(c.delta);
        EXPECT_TRUE(cursor.m_Element.m_IsRotating) << c.delta;
        EXPECT_EQ(cursor.m_Element.m_RotateSign, c.sign) << c.delta;
        EXPECT_EQ(TakePlayed("SOUND_ELEMENT_ROTATION"), 1);
    }
    CCursor cursor;
    cursor.SetState(CCursor::MEDUSA);
    cursor.OnMouseWheel(-120);
    EXPECT_EQ(cursor.m_State, CCursor::MEDUSA);
    EXPECT_EQ(TakePlayed("SOUND_ELEMENT_ROTATION"), 0);
}

TEST_F(Cursor, TheLastMedusaPlaysItsActionOutBeforeThePointerReturns)
{
    // The medusa's stock is at index 2, while the script is told bonus 3. The test sets the stock
    // by hand after each use.
    Player().m_BonusCount[2] = 2;
    CCursor cursor;
    cursor.SetState(CCursor::MEDUSA);
    cursor.UseBonus();
    EXPECT_EQ(cursor.m_Image.m_Id, kMedusaAction);
    EXPECT_TRUE(cursor.m_Image.IsAnimatingOnce());
    // With stock left, the waiting picture comes back after the action.
    Player().m_BonusCount[2] = 1;
    // The action lasts 4 times 50, or 200 milliseconds, so 1000 runs it out. The checks follow a
    // second update without any time, which lets the picture change come after the end of the
    // animation.
    cursor.Update(0.0f, 1000.0f);
    cursor.Update(0.0f, 0.0f);
    EXPECT_EQ(cursor.m_State, CCursor::MEDUSA);
    EXPECT_EQ(cursor.m_Image.m_Id, kMedusa);

    cursor.UseBonus();
    Player().m_BonusCount[2] = 0;
    // Only 10 of the 200 milliseconds have passed. The state and the sound change at once, but the
    // action picture stays and the pointer remains hidden until the animation is over.
    cursor.Update(0.0f, 10.0f);
    EXPECT_EQ(cursor.m_State, CCursor::FREE);
    EXPECT_EQ(TakePlayed("SOUND_BONUS_OFF"), 1);
    EXPECT_EQ(cursor.m_Image.m_Id, kMedusaAction);
    EXPECT_EQ(m_App.GetCursor(), kNoPointer);
    cursor.Update(0.0f, 1000.0f);
    cursor.Update(0.0f, 0.0f);
    EXPECT_EQ(cursor.m_Image.m_Id, "");
    EXPECT_EQ(m_App.GetCursor(), 0);
    // Nothing was taken in between, so both uses appear here in order.
    EXPECT_EQ(TakeSeen(), "bonus 3;bonus 3;");
}

TEST_F(Cursor, BonusUseIsReportedByBonusAndAnEmptyStockEndsTheCursor)
{
    struct Case {
        int32_t state;
        char const* seen;
    };
    // The script receives a bonus number that is separate from the cursor state: 1 for the
    // pufferfish and -1 for the octopus.
    for (Case const& c : { Case{ CCursor::PUFFERFISH, "bonus 1;" }, Case{ CCursor::OCTOPUS, "bonus -1;" } }) {
        CCursor cursor;
        cursor.SetState(c.state);
        cursor.UseBonus();
        EXPECT_TRUE(cursor.m_Image.IsAnimatingOnce());
        EXPECT_EQ(TakeSeen(), c.seen);
        // No stock at all: the next update returns to free.
        cursor.Update(0.0f, 0.0f);
        EXPECT_EQ(cursor.m_State, CCursor::FREE);
        EXPECT_EQ(TakePlayed("SOUND_BONUS_OFF"), 1);
    }
}

TEST_F(Cursor, ResetDropsEverythingSilently)
{
    CCursor cursor;
    // Sets up everything that Reset has to undo: a carried element, the rotation lock, a bonus
    // picture and a hidden pointer. Switching from a bonus state to FREE would play the sound, but
    // Reset must not.
    Carry(cursor);
    cursor.DisableRotation(true);
    cursor.SetState(CCursor::OCTOPUS_ELEMENT);
    ASSERT_EQ(m_App.GetCursor(), kNoPointer);
    cursor.Reset();
    EXPECT_EQ(cursor.m_State, CCursor::FREE);
    EXPECT_EQ(cursor.m_Element.m_Type, 0);
    EXPECT_EQ(cursor.m_Image.m_Id, "");
    EXPECT_FALSE(cursor.m_RotationDisabled);
    EXPECT_EQ(m_App.GetCursor(), 0);
    EXPECT_EQ(TakePlayed("SOUND_BONUS_OFF"), 0);
}

TEST_F(Cursor, TheTutorialHearsTheRotationPositionATurnReaches)
{
    kelvo::CCampaign::CLevelInfo tutorial;
    // A level numbered 1001 gets the rotation events; the same level renumbered to 1 at the end
    // does not.
    tutorial.m_Number = 1001;
    kelvo::CCampaign::m_Levels = { tutorial };
    Player().m_LevelNumber = 0;
    CCursor cursor;
    Carry(cursor, 2);
    // Without a running level nothing is told.
    cursor.OnRightClick(0, 0);
    EXPECT_EQ(TakeSeen(), "");

    kelvo::CLevel level;
    // The level points into the m_Levels vector, so the vector must not be refilled while the
    // level is in use. Renumbering the entry in place further down is seen through this pointer.
    level.m_LevelInfo = &kelvo::CCampaign::m_Levels[0];
    struct Case {
        int32_t angle;
        bool wheel;
        int32_t delta;
        char const* seen;
    };
    // Positions wrap around at 3: forward from 2 gives 0, backward from 0 gives 2, and forward
    // from 1 gives 2. The script hears the position the turn will reach as soon as it starts,
    // before any update.
    for (Case const& c : { Case{ 2, false, 0, "rotate 1 0;" }, Case{ 0, true, 120, "rotate 1 2;" },
             Case{ 1, true, -120, "rotate 1 2;" } }) {
        // Hands over a fresh element that is not turning, so the request is not dropped because of
        // the previous row.
        Carry(cursor, c.angle);
        if (c.wheel)
            cursor.OnMouseWheel(c.delta);
        else
            cursor.OnRightClick(0, 0);
        EXPECT_EQ(TakeSeen(), c.seen) << c.angle;
    }

    kelvo::CCampaign::m_Levels[0].m_Number = 1;
    Carry(cursor, 0);
    cursor.OnRightClick(0, 0);
    EXPECT_EQ(TakeSeen(), "");
}

TEST_F(Cursor, ScriptsSeeStateElementAndPositionAndCanBlockTurning)
{
    CCursor cursor;
    cursor.SetState(CCursor::OCTOPUS);
    Carry(cursor);
    cursor.SetState(CCursor::OCTOPUS_ELEMENT);
    MoveMouse(300, 200);
    cursor.Update(0.0f, 0.0f);
    // The script works on this very cursor, so its DisableRotation call shows up in the flag
    // checked below.
    kelvo::CEventLua::Instance().CallFunction("report", { &cursor });
    // In order: the state, the octopus_element constant as scripts see it, the element's type, and
    // the position.
    EXPECT_EQ(TakeSeen(), "6 6 1 300 200;");
    EXPECT_TRUE(cursor.m_RotationDisabled);
}

TEST_F(Cursor, TheWidgetDrawsTheCarriedElementUnderTheBonusPicture)
{
    // The fixture's piece has no picture, and without one the draw calls counted below would not
    // include it.
    kelvo::g_ElementTypes[kPiece].m_Image = kelvo::FindImageResource("PIECE");
    struct Case {
        int32_t state;
        size_t calls;
    };
    for (Case const& c : { Case{ CCursor::OCTOPUS_ELEMENT, 2u }, Case{ CCursor::ELEMENT_STATE, 1u } }) {
        CCursor cursor;
        if (c.state == CCursor::OCTOPUS_ELEMENT)
            cursor.SetState(CCursor::OCTOPUS);
        cursor.m_Element = kelvo::CElement(kPiece, 0, 0);
        cursor.SetState(c.state);
        MoveMouse(400, 300);
        cursor.Update(0.0f, 0.0f);

        // The widget manager draws the widget translated to its own place.
        RecordingImage target;
        Engine::Graphics g(&target);
        // Draw has to cancel this offset, since the destinations below are expected in screen
        // coordinates.
        g.Translate(cursor.m_Widget->m_X, cursor.m_Widget->m_Y);
        cursor.m_Widget->Draw(&g);
        // The order of the calls is the stacking order: the element comes first and the bonus
        // picture is painted over it.
        ASSERT_EQ(target.m_Calls.size(), c.calls) << c.state;
        // The piece's 60 x 35 picture first, at the mouse in screen
        // coordinates (its image centre is its top-left corner).
        EXPECT_EQ(target.m_Calls[0].m_Destination, Engine::Rect(400, 300, 60, 35));
        // Half of the 40 x 40 picture is taken off the mouse position: 400 - 20 is 380 and 300 -
        // 20 is 280.
        if (c.calls == 2) {
            // The octopus, centred on the mouse.
            EXPECT_EQ(target.m_Calls[1].m_Destination, Engine::Rect(380, 280, 40, 40));
        }
    }
}
