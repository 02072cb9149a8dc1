// The game's button: its blink, its nine-part looks, its label colours and
// its icon; and the edit field that passes keys on to its window.
#include "game/core/windows/MyDialogButton.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/core/windows/MyEditWidget.h"
#include "tests/engine/controls/ControlTestSupport.h"
#include "tests/game/core/RecordingImage.h"

using namespace ControlTests;
using kelvo::CMyDialogButton;

namespace {

// Fixture with one button at (10, 10), 100 x 40 pixels, registered with the base fixture's widget
// manager. The button is a member, so the manager only borrows it, and the destructor takes it out
// before the member goes away.
class GameButton : public ControlTest {
protected:
    GameButton()
    {
        m_Button.Resize(10, 10, 100, 40);
        m_Manager->AddWidget(&m_Button);
    }
    ~GameButton() override { m_Manager->RemoveWidget(&m_Button); }

    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Button.Update();
    }

    // The button drawn alone on a transparent picture of its size.
    std::unique_ptr<Engine::MemoryImage> Draw(int margin = 0)
    {
        // The button draws in its own coordinates, so its place in the window does not matter
        // here. A margin makes the picture larger than the button, which lets a test notice pixels
        // painted outside it.
        auto target = std::make_unique<Engine::MemoryImage>();
        target->Create(m_Button.m_Width + margin, m_Button.m_Height + margin);
        Engine::Graphics g(target.get());
        m_Button.Draw(&g);
        return target;
    }

    static uint32_t Pixel(Engine::MemoryImage& image, int x, int y) { return image.GetBits()[y * image.m_Width + x]; }

    CMyDialogButton m_Button{ 3, &m_Listener };
};

TEST_F(GameButton, BlinksUnlitThenLitEveryHalfSecondUntilTheMouseComes)
{
    m_Button.m_BlinkFlags = CMyDialogButton::BLINK_ON;
    struct Step {
        int m_Updates;
        bool m_Lit;
    };
    // After 49 updates the timer is 510, after 51 it is 490; it wraps after 100.
    Step const steps[] = { { 49, false }, { 2, true }, { 48, true }, { 2, false }, { 50, true } };
    // The timer starts at 1000 and loses 10 on each update; the button is lit below 500. The steps
    // end at 510, 490, 10, 990 after the wrap, and 490, staying clear of the exact turning points.
    for (Step const& step : steps) {
        Updates(step.m_Updates);
        EXPECT_EQ(m_Button.IsBlinkLit(), step.m_Lit) << "timer " << m_Button.m_BlinkTimer;
    }

    // The mouse freezes the phase (lit here), and the cycle starts again unlit
    // once it has gone.
    m_Manager->MouseMove(20, 20);
    // 70 updates would carry a running timer past the wrap. Under the mouse it is held at 1000
    // instead, while the phase keeps its last value.
    Updates(70);
    EXPECT_TRUE(m_Button.IsBlinkLit());
    EXPECT_EQ(m_Button.m_BlinkTimer, 1000);
    m_Manager->MouseMove(300, 200);
    Updates(2);
    EXPECT_FALSE(m_Button.IsBlinkLit());
    // Together with the two updates before, this makes 51, which brings the timer to 490 and
    // lights the button again.
    Updates(49);
    EXPECT_TRUE(m_Button.IsBlinkLit());
}

TEST_F(GameButton, WithoutTheBlinkFlagNothingBlinks)
{
    // 60 updates are enough to reach the lit half if the timer ran.
    Updates(60);
    EXPECT_FALSE(m_Button.IsBlinkLit());
    EXPECT_EQ(m_Button.m_BlinkTimer, 1000);
}

TEST_F(GameButton, LooksAreStretchedOverTheWholeButtonAsNineParts)
{
    auto normal = SolidImage(30, 30);
    m_Button.Resize(0, 0, 200, 50);
    m_Button.m_ButtonImage = normal.get();
    // Exactly the button's 200 x 50 pixels are covered, on a larger picture.
    auto drawn = Draw(20);
    EXPECT_EQ(CountCovered(*drawn), 200 * 50);
    // The last pixel of the bottom right corner must be painted too; a count alone would not show
    // where the covered pixels lie.
    EXPECT_NE(Pixel(*drawn, 199, 49), 0u);
}

TEST_F(GameButton, LabelColoursFollowTheState)
{
    // The look is black, so any red in the sampled pixel comes from the label. The three reds
    // below differ to tell which colour slot was used.
    auto normal = SolidImage(8, 8, 0xFF000000);
    m_Button.m_ButtonImage = normal.get();
    m_Button.SetFont(std::make_unique<ControlFont>().get());
    m_Button.m_Label = "A";
    m_Button.SetColor(0, Engine::Color(10, 0, 0));
    m_Button.SetColor(1, Engine::Color(20, 0, 0));
    m_Button.SetColor(6, Engine::Color(30, 0, 0));
    // The label "A" is centred: x = (100 - 4) / 2 = 48, y = (40 + 5 - 0 - 1) / 2
    // = 22; its glyph's middle column (x + 1) is always set.
    auto labelRed = [&] { return Pixel(*Draw(), 49, 20) >> 16 & 0xFF; };
    EXPECT_EQ(labelRed(), 10u);
    // Setting the phase directly saves running the timer. It stays true for the next check, which
    // shows that the disabled colour wins over the lit one.
    m_Button.m_BlinkPhase = true;
    EXPECT_EQ(labelRed(), 20u);
    m_Button.SetDisabled(true);
    EXPECT_EQ(labelRed(), 30u);
}

TEST_F(GameButton, PressedPlainLookDrawsItsLabelBlackOnePixelDownAndRight)
{
    m_Button.SetFont(std::make_unique<ControlFont>().get());
    m_Button.m_Label = "A";
    m_Button.SetColor(0, Engine::Color(200, 0, 0));
    // No image is set, so the button paints its plain look. Both pictures are taken before any
    // comparison, and the mouse has to be over the button before it can be pressed.
    auto up = Draw();
    m_Manager->MouseMove(20, 20);
    m_Manager->MouseDown(20, 20, 1);
    auto down = Draw();
    m_Manager->MouseUp(20, 20, 1);
    EXPECT_EQ(Pixel(*up, 49, 20), 0xFFC80000u);
    // The sampled glyph column moves from (49, 20) to (50, 21).
    EXPECT_EQ(Pixel(*down, 50, 21), 0xFF000000u);
    // Where the label stood before, the pressed button shows its grey face, 212 in each channel.
    EXPECT_EQ(Pixel(*down, 49, 20), 0xFFD4D4D4u);
}

TEST_F(GameButton, IconIsCentredWithItsOffsetAndDimmedWhenDisabled)
{
    auto icon = SolidImage(20, 20);
    // Without a frame the icon is the only image drawn, so each Draw records exactly one call.
    m_Button.m_NoFrame = true;
    m_Button.m_NormalIcon.SetImageHandle(icon.get());
    m_Button.m_IconOffsetY = -10;
    m_Button.m_IconAlpha = 200;
    RecordingImage target(100, 40);
    Engine::Graphics g(&target);
    m_Button.Draw(&g);
    m_Button.SetDisabled(true);
    m_Button.Draw(&g);
    ASSERT_EQ(target.m_Calls.size(), 2u);
    // x is (100 - 20) / 2 = 40; y is (40 - 20) / 2 = 10, less the offset of 10.
    EXPECT_EQ(target.m_Calls[0].m_Destination, Engine::Rect(40, 0, 20, 20));
    EXPECT_EQ(target.m_Calls[0].m_Color.m_Alpha, 200);
    // The disabled alpha is 128, not half of the icon's own 200, which would be 100.
    EXPECT_EQ(target.m_Calls[1].m_Color.m_Alpha, 128);
}

TEST_F(GameButton, PressedAndOverIconsWinOverTheClickIcon)
{
    // The icons differ in size, so the width of the recorded destination tells which one was
    // drawn.
    auto normal = SolidImage(2, 2);
    auto over = SolidImage(4, 4);
    auto click = SolidImage(6, 6);
    m_Button.m_NoFrame = true;
    m_Button.m_NormalIcon.SetImageHandle(normal.get());
    m_Button.m_OverIcon.SetImageHandle(over.get());
    m_Button.m_ClickIcon.SetImageHandle(click.get());
    RecordingImage target(100, 40);
    Engine::Graphics g(&target);
    m_Button.Draw(&g);
    m_Button.m_ClickRunning = true;
    m_Button.Draw(&g);
    // The click is still marked as running, yet the over icon replaces it as soon as the mouse is
    // on the button.
    m_Manager->MouseMove(20, 20);
    m_Button.Draw(&g);
    ASSERT_EQ(target.m_Calls.size(), 3u);
    EXPECT_EQ(target.m_Calls[0].m_Destination.m_Width, 2);
    EXPECT_EQ(target.m_Calls[1].m_Destination.m_Width, 6);
    EXPECT_EQ(target.m_Calls[2].m_Destination.m_Width, 4);
}

TEST_F(GameButton, EditFieldHandsEveryKeyToItsTargetAfterHandlingIt)
{
    struct KeyLog : Engine::Widget {
        void KeyDown(int keyCode) override { m_Keys.push_back(keyCode); }
        std::vector<int> m_Keys;
    } target;
    kelvo::MyEditWidget edit(1, &m_Listener, &target);
    edit.SetText("abc");
    // 0x0D is Return, which the field reports to its listener as text; 0x25 is the left arrow,
    // which it reports to nobody. The target gets both.
    edit.KeyDown(0x0D);
    edit.KeyDown(0x25);
    EXPECT_EQ(m_Listener.m_Log, (Log{ "text abc" }));
    EXPECT_EQ(target.m_Keys, (std::vector<int>{ 0x0D, 0x25 }));
}

}
