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

// Fixture whose script reacts to a hold by control id: 17 gets a hint attached, any other id is
// printed to standard output. A test picks the reaction through the id it gives its control. The
// flush brings the line out before a test reads its capture.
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

    // Builds a hint with no voice time. The default display time of 1000 is in milliseconds and
    // sets the length of the fade.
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
        // A hint that has closed draws nothing, which is reported as -1 and so cannot be mistaken
        // for opacity 0.
        return target.m_Calls.empty() ? -1 : target.m_Calls.front().m_Color.m_Alpha;
    }

    // Each UpdateF(1.0f) advances the hint by 10 milliseconds, so a fade of 1000 takes 100 calls.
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
    // Half of the fade is 255 * 500 / 1000 = 127.5, seen as 128 on the way in and as 127 on the
    // way out.
    Updates(*hint, 50);
    EXPECT_EQ(DrawnAlpha(*hint), 128);
    Updates(*hint, 50);
    EXPECT_EQ(hint->m_VoiceState, CHint::STATE_VOICE);
    EXPECT_EQ(DrawnAlpha(*hint), 255);
    // The voice time is 0, so a single update ends that phase and the fade out begins.
    Updates(*hint, 1);
    EXPECT_EQ(hint->m_VoiceState, CHint::STATE_FADE_OUT);
    Updates(*hint, 50);
    EXPECT_EQ(DrawnAlpha(*hint), 127);
    EXPECT_FALSE(hint->m_Closing);
    // The fade out lasts as long as the fade in; the hint asks to close only on its 100th update.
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
    // The box starts 5 pixels left of the anchor and ends 20 above it, the room for the arrow: y
    // is 320, and the height of 80 is box plus arrow.
    EXPECT_EQ(above->GetRect(), Engine::Rect(295, 400 - 20 - 60, 100, 80));
    EXPECT_EQ(above->m_Back.m_Pos.m_Y, 0.0f);
    EXPECT_TRUE(above->m_Arrow.m_Flags & kelvo::CImage::MIRRORED);

    // Above the anchor the box would start at 50 - 20 - 100 = -70, so it goes below. The widget
    // then begins at the anchor itself and the box 20 pixels further down, under the arrow.
    auto below = Arrow(300, 50, 100, 100);
    EXPECT_EQ(below->m_Y, 50);
    EXPECT_EQ(below->m_Back.m_Pos.m_Y, 20.0f);
    EXPECT_EQ(below->m_Arrow.m_Id, "IMAGE_GUI_HINTS_ARROWUP");
    EXPECT_EQ(below->m_Insets.m_Top, 20);

    // A box from 995 to 1195 would pass the right edge, so it reaches left from the anchor
    // instead, from 805 to 1005. The arrow moves to the box's right end, at 175, and is no longer
    // mirrored.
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
    // The hint registers its shadow with the widget manager by itself; the test adds nothing.
    EXPECT_TRUE(m_App.m_WidgetManager->HasWidget(hint->m_Shadow.get()));
    // 69 updates make 690 milliseconds, one step short of the limit. Hint and shadow are stepped
    // together, because both receive clicks.
    for (int i = 0; i < 69; ++i) {
        hint->UpdateF(1.0f);
        hint->m_Shadow->Update();
    }
    hint->MouseDown(10, 10, 1, 1);
    hint->m_Shadow->MouseDown(10, 10, 1, 1);
    EXPECT_FALSE(hint->m_Closing);
    hint->UpdateF(1.0f);
    hint->m_Shadow->Update();
    // At 700 milliseconds a click on the shadow is enough to close the hint.
    hint->m_Shadow->MouseDown(10, 10, 1, 1);
    EXPECT_TRUE(hint->m_Closing);
}

TEST_F(Hints, ControlsTakeAutomaticIdsFrom100AndListInRegistrationOrder)
{
    CHintControl fire(16);
    CHintControl wood(17);
    // An id of -1 asks for an automatic one. Numbering starts at 100 and does not go on from the
    // explicit 17.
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
    // OnMouseEnter carries no position; the x and y in the event are the ones the widget manager
    // holds.
    m_App.m_WidgetManager->MouseMove(12, 34);
    control.OnMouseEnter();
    testing::internal::CaptureStdout();
    // With a pause of 30 the updates at 30, 40 and 50 raise the event, which makes three lines.
    // The move below starts the wait again, so the sixth update adds none.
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
    // One update fills the pause of 10, and the script attaches the hint to control 17 from within
    // the hold event.
    wood.Update(10.0f);
    ASSERT_TRUE(wood.m_Hint);
    EXPECT_TRUE(wood.m_HoldPinned);
    wood.OnMouseMove(5, 5);
    wood.Update(10.0f);
    EXPECT_TRUE(wood.m_Hint);
    wood.OnMouseLeave();
    // The control lets go of a closing hint in its update, so leaving alone is not enough for the
    // check that follows.
    wood.Update(10.0f);
    EXPECT_FALSE(wood.m_Hint);
}

TEST_F(Hints, MovingOverAControlLeavesItsPauseHintOpen)
{
    CHintControl control(-1);
    // A pause hint set directly, not through a hold, must outlast the mouse moving over its
    // control.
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
    // The test gives up its own reference, so the weak pointer expires below only if neither the
    // control nor the manager still keeps the hint alive.
    hint.reset();
    EXPECT_EQ(kelvo::CHintManager::Instance().GetHint(index), control.m_Hint);
    kelvo::CHintManager::Instance().RemoveHintFromControl(control.m_Id);
    control.Update(10.0f);
    EXPECT_TRUE(watch.expired());
    // The index outlives its hint and then yields null, while a negative index throws.
    EXPECT_EQ(kelvo::CHintManager::Instance().GetHint(index), nullptr);
    EXPECT_THROW(kelvo::CHintManager::Instance().GetHint(-1), std::out_of_range);
}

}

namespace {

// A movie of 200 x 100 pixels that counts what the hint asks of it.
struct FakeMovie : Engine::Widget {
    FakeMovie() { Resize(0, 0, 200, 100); }
    void UpdateF(float fraction) override { ++m_Updates; }
    void Draw(Engine::Graphics* g) override { ++m_Draws; }
    int m_Updates = 0;
    int m_Draws = 0;
};

// Fixture that supplies movies through the hint's static factory. The factory is shared by all
// hints, so the destructor has to clear it: a later test of the plain fixture relies on there
// being none.
class FlashHints : public Hints {
protected:
    FlashHints()
    {
        CHint::s_MovieFactory = [](std::string const& movie, Engine::Vector2 const& pos) {
            auto widget = std::make_shared<FakeMovie>();
            widget->Move(static_cast<int>(pos.m_X), static_cast<int>(pos.m_Y));
            return std::shared_ptr<Engine::Widget>(widget);
        };
    }
    ~FlashHints() override { CHint::s_MovieFactory = nullptr; }

    // The cast holds because the factory above makes nothing but FakeMovie; the hint must have a
    // movie.
    static FakeMovie& Movie(CHint& hint) { return static_cast<FakeMovie&>(*hint.m_Flash); }
};

TEST_F(FlashHints, TheBoxFramesTheMovieAndAHintWithoutVoiceStaysOnceFadedIn)
{
    CHint hint(300, 400, "intro.swf", false, 1000, 0);
    EXPECT_EQ(Played("SOUND_HINT_CREATED"), 1);
    // A border of 17 pixels on each side turns 200 x 100 into 234 x 134, and the arrow adds 20 to
    // the widget's height.
    EXPECT_EQ(hint.m_Back.m_Size, Engine::Vector2(234, 134));
    EXPECT_EQ(hint.m_Height, 20 + 134);
    EXPECT_EQ(hint.m_Arrow.m_Id, "IMAGE_GUI_HINTS_FLASH_ARROW");
    EXPECT_EQ(hint.m_Flash->m_X, 17);
    EXPECT_EQ(hint.m_Flash->m_Y, 17);
    // A voice time of 0 pins a movie hint, unlike a text hint, which fades out after one update.
    EXPECT_TRUE(hint.m_Pinned);
    EXPECT_TRUE(hint.m_Text.GetResolved().empty());

    // 500 updates are five times the fade, yet the hint stays in its voice phase, and neither a
    // click nor a mouse move closes it.
    Updates(hint, 500);
    EXPECT_EQ(hint.m_VoiceState, CHint::STATE_VOICE);
    EXPECT_FALSE(hint.m_Closing);
    hint.MouseDown(10, 10, 1, 1);
    hint.MouseMove(10, 10);
    EXPECT_FALSE(hint.m_Closing);
    EXPECT_EQ(Movie(hint).m_Updates, 500);
    DrawnAlpha(hint);
    EXPECT_EQ(Movie(hint).m_Draws, 1);
}

TEST_F(FlashHints, BelowTheAnchorTheMovieMovesDownWithTheBox)
{
    CHint hint(300, 50, "intro.swf", false, 1000, 0);
    EXPECT_EQ(hint.m_Arrow.m_Id, "IMAGE_GUI_HINTS_FLASH_ARROWUP");
    EXPECT_EQ(hint.m_Flash->m_X, 17);
    // The box starts 20 pixels lower to leave room for the arrow above it, and the movie follows.
    EXPECT_EQ(hint.m_Flash->m_Y, 17 + 20);
}

TEST_F(FlashHints, AHintWithAVoiceRunsItsPhasesAndKeepsNoState)
{
    CHint hint(300, 400, "intro.swf", false, 100, 50);
    EXPECT_FALSE(hint.m_Pinned);
    // 10 updates of fade in, 5 of voice and 10 of fade out add up to 25.
    Updates(hint, 25);
    EXPECT_TRUE(hint.m_Closing);
    std::string state = "old";
    // The old text is emptied, since a hint that is not pinned has no state to save.
    hint.GetStateText(state);
    EXPECT_EQ(state, "");
}

TEST_F(FlashHints, APinnedHintComesBackFromItsStateText)
{
    CHint hint(300, 400, "intro movie.swf", false, 1000, 0);
    hint.SetOffset(3, -4);
    std::string state;
    hint.GetStateText(state);
    // The fields are the anchor, the offset, the closing flag and the movie's name. The name comes
    // last, so it may contain spaces.
    EXPECT_EQ(state, "300 400 3 -4 0 intro movie.swf");

    CHintControl control(40);
    control.ShowHint(state);
    ASSERT_TRUE(control.m_Hint);
    CHint& restored = *control.m_Hint;
    // Restored silently, already shown, and still pinned.
    EXPECT_EQ(Played("SOUND_HINT_CREATED"), 1);
    EXPECT_EQ(restored.m_Anchor, Engine::Vector2(300, 400));
    EXPECT_EQ(restored.m_Offset, Engine::Vector2(3, -4));
    EXPECT_EQ(restored.m_Movie, "intro movie.swf");
    EXPECT_TRUE(restored.m_Pinned);
    // A restored hint skips the fade in and starts in the voice phase at full opacity.
    EXPECT_EQ(restored.m_VoiceState, CHint::STATE_VOICE);
    EXPECT_EQ(restored.m_Back.m_Size, Engine::Vector2(234, 134));
    EXPECT_EQ(DrawnAlpha(restored), 255);
    std::string again;
    restored.GetStateText(again);
    // Saving again must give the same text, or a hint would change with every save and load.
    EXPECT_EQ(again, state);

    // A hint saved while closing is let go at the control's next update; an
    // empty state shows nothing.
    CHintControl closing(41);
    // The fifth field, 1, is the closing flag.
    closing.ShowHint("1 2 0 0 1 intro.swf");
    ASSERT_TRUE(closing.m_Hint);
    closing.Update(10.0f);
    EXPECT_FALSE(closing.m_Hint);
    closing.ShowHint("");
    EXPECT_FALSE(closing.m_Hint);
}

TEST_F(Hints, WithoutAMoviePlayerAFlashHintIsAnEmptyFrameThatKeepsItsState)
{
    CHint hint(300, 400, "intro.swf", true, 1000, 0);
    EXPECT_EQ(Played("SOUND_PAUSE_HINT_CREATED"), 1);
    EXPECT_FALSE(hint.m_Flash);
    // With no movie the frame is just its two borders, 17 + 17.
    EXPECT_EQ(hint.m_Back.m_Size, Engine::Vector2(34, 34));

    CHintControl control(40);
    control.ShowHint("120 80 0 -15 0 hint_piece");
    ASSERT_TRUE(control.m_Hint);
    std::string state;
    control.GetHintState(state);
    // The movie's name is kept although nothing could be played, so the state survives a round
    // trip.
    EXPECT_EQ(state, "120 80 0 -15 0 hint_piece");
}

}
