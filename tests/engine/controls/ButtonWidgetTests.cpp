// The push button: what its listener hears for presses, releases, hovering and
// held ticks, how the over look fades, and which look it draws.
#include "engine/controls/ButtonWidget.h"

#include "engine/fonts/SysFont.h"
#include "engine/graphics/Graphics.h"
#include "tests/engine/controls/ControlTestSupport.h"
#include "tests/support/TestImages.h"

using namespace Engine;
using namespace ControlTests;

namespace {

// The button covers x 10 to 49 and y 10 to 29, so (20, 20) and (22, 20) are over it and (200, 200)
// is away from it. The 7 in the logs is its id.
class ButtonTest : public ControlTest {
protected:
    ButtonTest()
    {
        m_Button.Resize(10, 10, 40, 20);
        m_Manager->AddWidget(&m_Button);
    }
    // The manager holds a plain pointer to the button. This body runs before the member is
    // destroyed, so the manager is never left with a dead widget.
    ~ButtonTest() override { m_Manager->RemoveWidget(&m_Button); }

    ButtonWidget m_Button{ 7, &m_Listener };
};

TEST_F(ButtonTest, ReleaseCountsOnlyOverTheButtonWhileTheApplicationHasTheFocus)
{
    struct Case {
        char const* m_Name;
        bool m_MoveAway;
        bool m_MoveBack;
        bool m_AppHasFocus;
        Log m_Expected;
    };
    Case const cases[] = {
        { "click", false, false, true, { "enter 7", "press 7 x1", "release 7" } },
        { "released off", true, false, true, { "enter 7", "press 7 x1", "leave 7" } },
        { "back over", true, true, true, { "enter 7", "press 7 x1", "leave 7", "enter 7", "release 7" } },
        { "no focus", false, false, false, { "enter 7", "press 7 x1" } },
    };
    for (Case const& c : cases) {
        // Also drops the "leave" caused by the move at the end of the previous round.
        m_Listener.m_Log.clear();
        // Without the focus the press is still reported and only the release is withheld, so a
        // listener can't rely on the two coming in pairs.
        m_Manager->m_AppHasFocus = c.m_AppHasFocus;
        m_Manager->MouseMove(20, 20);
        m_Manager->MouseDown(20, 20, 1);
        if (c.m_MoveAway)
            m_Manager->MouseMove(200, 200);
        if (c.m_MoveBack)
            m_Manager->MouseMove(22, 20);
        // The release happens where the mouse was last moved to: 200 if it stayed away, otherwise
        // 22, which is over the button.
        int x = c.m_MoveAway && !c.m_MoveBack ? 200 : 22;
        m_Manager->MouseUp(x, 20, 1);
        EXPECT_EQ(m_Listener.m_Log, c.m_Expected) << c.m_Name;
        // Leaves the button so that the next case starts with an "enter" again.
        m_Manager->MouseMove(200, 200);
    }
}

TEST_F(ButtonTest, AnyMouseButtonPressesWithItsClickCount)
{
    m_Manager->MouseMove(20, 20);
    // 2 is a double click with the left button and -2 one with the right; both report x2. 3 is the
    // middle button, not a triple click, and reports x1.
    for (int clickCode : { 2, -2, 3 }) {
        m_Manager->MouseDown(20, 20, clickCode);
        m_Manager->MouseUp(20, 20, clickCode);
    }
    EXPECT_EQ(m_Listener.m_Log,
        (Log{ "enter 7", "press 7 x2", "release 7", "press 7 x2", "release 7", "press 7 x1", "release 7" }));
}

TEST_F(ButtonTest, HeldWithTheMouseOverItTicksEveryUpdate)
{
    m_Manager->MouseMove(20, 20);
    m_Manager->MouseDown(20, 20, 1);
    // Called directly, so each call stands for one update. The press alone gives no tick.
    m_Button.Update();
    m_Button.Update();
    m_Manager->MouseMove(200, 200);
    // The mouse button is still held, but away from the widget an update brings no tick.
    m_Button.Update();
    EXPECT_EQ(m_Listener.m_Log, (Log{ "enter 7", "press 7 x1", "tick 7", "tick 7", "leave 7" }));
}

TEST_F(ButtonTest, TheOverLookFadesWithEitherSpeedAlone)
{
    struct Case {
        char const* m_Name;
        double m_FadeIn;
        double m_FadeOut;
        // The over alpha after entering, two updates over, leaving, two updates away.
        double m_Expected[6];
    };
    Case const cases[] = {
        { "no fading", 0, 0, { 0, 0, 0, 0, 0, 0 } },
        // The over look shows at once and, once the mouse leaves, starts fully
        // shown and fades out.
        { "fade out only", 0, 0.25, { 0, 0, 0, 1, 0.75, 0.5 } },
        // Leaving without a fade-out hides it at once.
        { "fade in only", 0.75, 0, { 0, 0.75, 1, 0, 0, 0 } },
    };
    // With a fade-in of 0.75 the alpha goes 0, 0.75 and then 1, held there instead of reaching
    // 1.5. The speeds are exact in binary, so the results can be compared for equality.
    for (Case const& c : cases) {
        // The fade-out case ends at 0.5, which would otherwise carry over into the next one.
        m_Button.m_OverAlpha = 0;
        m_Button.m_OverFadeInSpeed = c.m_FadeIn;
        m_Button.m_OverFadeOutSpeed = c.m_FadeOut;
        std::vector<double> alphas;
        m_Manager->MouseMove(20, 20);
        alphas.push_back(m_Button.m_OverAlpha);
        for (int i = 0; i < 2; ++i) {
            m_Button.Update();
            alphas.push_back(m_Button.m_OverAlpha);
        }
        m_Manager->MouseMove(200, 200);
        alphas.push_back(m_Button.m_OverAlpha);
        for (int i = 0; i < 2; ++i) {
            m_Button.Update();
            alphas.push_back(m_Button.m_OverAlpha);
        }
        EXPECT_EQ(alphas, std::vector<double>(c.m_Expected, c.m_Expected + 6)) << c.m_Name;
    }
}

TEST(ButtonWithoutListenerTest, ReportsNothingAndDoesNotFail)
{
    AppBase app;
    // With no listener, each step below (enter, press, tick, release, leave) has to skip its
    // report. There is nothing to compare: the test passes by not crashing.
    ButtonWidget button(1, nullptr);
    button.Resize(0, 0, 10, 10);
    app.m_WidgetManager->m_Width = 100;
    app.m_WidgetManager->m_Height = 100;
    app.m_WidgetManager->AddWidget(&button);
    app.m_WidgetManager->MouseMove(5, 5);
    app.m_WidgetManager->MouseDown(5, 5, 1);
    button.Update();
    app.m_WidgetManager->MouseUp(5, 5, 1);
    app.m_WidgetManager->MouseMove(50, 50);
    // The button is destroyed before the application, so it has to leave the manager first.
    app.m_WidgetManager->RemoveWidget(&button);
}

// A 6 x 6 button drawn over black with looks of solid colours; the pixels at
// (0, 0) and (1, 1) tell which look was drawn where.
class ButtonLookTest : public testing::Test {
protected:
    enum Look : uint32_t {
        Background = 0xFF000000,
        Normal = 0xFFFF0000,
        Over = 0xFF00FF00,
        Down = 0xFF0000FF,
        Disabled = 0xFF808080,
        LightEdge = 0xFFFFFFFF,
    };

    // Every call starts from a new black image, so a look that draws nothing shows up as
    // Background and not as the look drawn before.
    std::pair<ARGB, ARGB> Draw(ButtonWidget& button)
    {
        auto target = Testing::MakeFilled(6, 6, Background);
        Graphics g(target.get());
        button.Resize(0, 0, 6, 6);
        button.Draw(&g);
        return { Testing::PixelAt(*target, 0, 0), Testing::PixelAt(*target, 1, 1) };
    }

    std::unique_ptr<MemoryImage> m_Normal = Testing::MakeFilled(6, 6, Normal);
    std::unique_ptr<MemoryImage> m_Over = Testing::MakeFilled(6, 6, Over);
    std::unique_ptr<MemoryImage> m_Down = Testing::MakeFilled(6, 6, Down);
    std::unique_ptr<MemoryImage> m_Disabled = Testing::MakeFilled(6, 6, Disabled);
};

TEST_F(ButtonLookTest, PlainLookUntilANormalOrPressedImageIsGiven)
{
    ButtonWidget button(1, nullptr);
    button.m_OverImage = m_Over.get();
    button.m_DisabledImage = m_Disabled.get();
    button.m_IsOver = true;
    // Over and disabled images alone don't count as an image look. The plain one has a white edge
    // at (0, 0) and a light grey face at (1, 1).
    EXPECT_EQ(Draw(button), std::make_pair(ARGB(LightEdge), ARGB(0xFFD4D4D4)));

    // A pressed image alone switches to the image look, where the missing
    // normal look draws nothing.
    ButtonWidget downOnly(2, nullptr);
    downOnly.m_DownImage = m_Down.get();
    EXPECT_EQ(Draw(downOnly), std::make_pair(ARGB(Background), ARGB(Background)));
    // Both flags are needed: pressed means held with the mouse over the button.
    downOnly.m_IsDown = downOnly.m_IsOver = true;
    EXPECT_EQ(Draw(downOnly), std::make_pair(ARGB(Down), ARGB(Down)));
}

TEST_F(ButtonLookTest, EachStateDrawsItsImageLook)
{
    struct Case {
        char const* m_Name;
        bool m_Over;
        bool m_Down;
        bool m_Disabled;
        bool m_Inverted;
        std::pair<ARGB, ARGB> m_Expected;
    };
    Case const cases[] = {
        { "normal", false, false, false, false, { Normal, Normal } },
        { "over", true, false, false, false, { Over, Over } },
        { "held with the mouse away", false, true, false, false, { Over, Over } },
        { "pressed", true, true, false, false, { Down, Down } },
        { "disabled", true, false, true, false, { Disabled, Disabled } },
        { "inverted", false, false, false, true, { Down, Down } },
    };
    // Disabled wins over the mouse being over the button. A button held with the mouse away falls
    // back to the over look, and an inverted one shows the pressed look while it is up.
    for (Case const& c : cases) {
        ButtonWidget button(1, nullptr);
        button.m_ButtonImage = m_Normal.get();
        button.m_OverImage = m_Over.get();
        button.m_DownImage = m_Down.get();
        button.m_DisabledImage = m_Disabled.get();
        button.m_IsOver = c.m_Over;
        button.m_IsDown = c.m_Down;
        button.m_Disabled = c.m_Disabled;
        button.m_Inverted = c.m_Inverted;
        EXPECT_EQ(Draw(button), c.m_Expected) << c.m_Name;
    }
}

TEST_F(ButtonLookTest, APressedSheetWithoutPressedLookShowsTheOverLookShifted)
{
    // A sheet of four 6-pixel cels: normal, over, down, disabled.
    auto sheet = Testing::MakeImage(24, 1, [] {
        std::vector<ARGB> row;
        // Six columns for each look, so they begin at x 0, 6, 12 and 18; the rectangles below cut
        // them out.
        for (ARGB look : { Normal, Over, Down, Disabled })
            row.insert(row.end(), 6, look);
        return row;
    }());
    ButtonWidget button(1, nullptr);
    button.m_ButtonImage = sheet.get();
    button.m_NormalRect = Rect(0, 0, 6, 1);
    button.m_OverRect = Rect(6, 0, 6, 1);
    button.m_IsDown = button.m_IsOver = true;
    // The cel is one pixel high. Shifted by one pixel right and down it misses (0, 0) and covers
    // (1, 1), which tells the shift from an unshifted draw.
    EXPECT_EQ(Draw(button), std::make_pair(ARGB(Background), ARGB(Over)));
    button.m_DownRect = Rect(12, 0, 6, 1);
    // With a pressed look of its own the button is not shifted: the row lands at y 0 and (1, 1)
    // stays black.
    EXPECT_EQ(Draw(button), std::make_pair(ARGB(Down), ARGB(Background)));
}

TEST_F(ButtonLookTest, AFadingOverLookIsBlendedOverTheNormalLook)
{
    ButtonWidget button(1, nullptr);
    button.m_ButtonImage = m_Normal.get();
    button.m_OverImage = m_Over.get();
    // m_IsOver stays false: the fading look has to be drawn after the mouse has left too.
    button.m_OverAlpha = 0.5;
    // Half of each: the blend's own rounding is the drawing layer's.
    ARGB blended = Draw(button).first;
    // Half of the normal look's red and half of the over look's green, 255 / 2 each, with room for
    // rounding.
    EXPECT_NEAR(static_cast<int>(blended >> 16 & 0xFF), 128, 2) << std::hex << blended;
    EXPECT_NEAR(static_cast<int>(blended >> 8 & 0xFF), 128, 2) << std::hex << blended;
}

TEST(ButtonFontTest, TheFirstNonEmptyLabelDrawnGetsTheTenPointSystemFont)
{
    AppBase app;
    ButtonWidget button(1, nullptr);
    button.Resize(0, 0, 20, 10);
    Graphics g;
    button.Draw(&g);
    // An empty label needs no font, so drawing it must not create one.
    EXPECT_EQ(button.m_Font, nullptr);
    button.m_Label = "Go";
    button.Draw(&g);
    // The cast gives null both for a missing font and for one of another type, so the next line
    // checks for both.
    auto* font = dynamic_cast<SysFont*>(button.m_Font.get());
    ASSERT_NE(font, nullptr);
    // Compared with a font made the same way, since the pixel height depends on the fonts the
    // machine has.
    EXPECT_EQ(font->GetPixelHeight(), SysFont(&app, "Arial Unicode MS", 10, 0, false, false, false).GetPixelHeight());
}

}
