// The dialog and its buttons: preferred heights and button layout by mode,
// label colours, dragging with its slack, and the result a button leaves.
#include "engine/controls/Dialog.h"

#include "engine/controls/DialogButton.h"
#include "engine/graphics/Graphics.h"
#include "tests/engine/controls/ControlTestSupport.h"
#include "tests/support/TestImages.h"

using namespace Engine;
using namespace ControlTests;

namespace {

// A dialog whose fonts are the test font: ascent 5, ascent padding 1, height 7,
// line spacing 8, four pixels a character.
std::unique_ptr<Dialog> MakeDialog(std::string const& header, std::string const& lines, std::string const& footer,
    int mode, Image* buttonImage = nullptr)
{
    auto dialog = std::make_unique<Dialog>(nullptr, buttonImage, 5, true, header, lines, footer, mode);
    ControlFont font;
    dialog->SetHeaderFont(&font);
    dialog->SetLinesFont(&font);
    dialog->SetButtonFont(&font);
    return dialog;
}

TEST(DialogLayoutTest, PreferredHeightsByContentAndMode)
{
    struct Case {
        char const* m_Name;
        std::string m_Header;
        std::string m_Lines;
        std::string m_Footer;
        int m_Mode;
        int m_Expected;
    };
    // Insets 24 + 24; a header adds 7 - 1, one body line 6 (after the 10-pixel
    // header gap), a footer 8 after 8, the buttons 8 + 24 after 8.
    Case const cases[] = {
        { "empty", "", "", "", 0, 48 },
        { "body only", "", "one", "", 0, 48 + 6 },
        { "body and buttons", "", "one", "", 1, 48 + 6 + 16 + 24 },
        { "header and body", "Title", "one", "", 0, 48 + 6 + 10 + 6 },
        { "footer", "Title", "one", "foot", 0, 48 + 6 + 10 + 6 + 8 + 8 },
        // Mode 3's footer is its button's label: no footer line.
        { "mode 3", "Title", "one", "foot", 3, 48 + 6 + 10 + 6 + 8 + 8 + 24 },
        { "buttons alone", "", "", "", 2, 48 + 8 + 24 },
    };
    for (Case const& c : cases)
        EXPECT_EQ(MakeDialog(c.m_Header, c.m_Lines, c.m_Footer, c.m_Mode)->GetPreferredHeight(200), c.m_Expected)
            << c.m_Name;
}

TEST(DialogLayoutTest, ButtonsShareTheBandAtTheBottom)
{
    struct Case {
        int m_Mode;
        std::vector<std::string> m_Labels;
        std::vector<Rect> m_Rects;
    };
    // A dialog at (10, 20), 200 x 100: content from x 34, buttons 24 high at
    // y 20 + 100 - 24 - 24; two share 152 - 8 pixels.
    Case const cases[] = {
        { 0, {}, {} },
        { 1, { "YES", "NO" }, { Rect(34, 72, 72, 24), Rect(114, 72, 72, 24) } },
        { 2, { "OK", "CANCEL" }, { Rect(34, 72, 72, 24), Rect(114, 72, 72, 24) } },
        { 3, { "Close" }, { Rect(34, 72, 152, 24) } },
        { 7, {}, {} },
    };
    for (Case const& c : cases) {
        auto dialog = MakeDialog("", "", "Close", c.m_Mode);
        dialog->Resize(10, 20, 200, 100);
        std::vector<std::string> labels;
        std::vector<Rect> rects;
        for (DialogButton* button : { dialog->m_YesButton.get(), dialog->m_NoButton.get() }) {
            if (button) {
                labels.push_back(button->m_Label);
                rects.push_back(button->GetRect());
            }
        }
        EXPECT_EQ(labels, c.m_Labels) << c.m_Mode;
        EXPECT_EQ(rects, c.m_Rects) << c.m_Mode;
    }
}

TEST(DialogLayoutTest, ButtonLabelsAreBlackOnPlainButtonsAndWhiteOnImageButtons)
{
    auto plain = MakeDialog("", "", "", 1);
    EXPECT_EQ(plain->m_YesButton->GetColor(0), Color(0, 0, 0));
    EXPECT_EQ(plain->m_NoButton->GetColor(1), Color(0, 0, 0));
    auto box = Testing::MakeFilled(9, 30, 0xFF336699);
    auto framed = MakeDialog("", "", "", 1, box.get());
    EXPECT_EQ(framed->m_YesButton->GetColor(0), Color(255, 255, 255));
    EXPECT_EQ(framed->m_ButtonHeight, 30);
    // Colours 3 and 4 of the dialog reach the buttons.
    framed->SetColor(4, Color(1, 2, 3));
    EXPECT_EQ(framed->m_NoButton->GetColor(1), Color(1, 2, 3));
}

class DialogInputTest : public ControlTest {
protected:
    DialogInputTest()
    {
        m_Dialog = MakeDialog("Question", "Go on?", "", 1);
        m_Dialog->m_DialogListener = &m_Recorder;
        m_Dialog->Resize(100, 50, 120, 100);
        m_Manager->AddWidget(m_Dialog.get());
    }
    ~DialogInputTest() override { m_Manager->RemoveWidget(m_Dialog.get()); }

    struct Recorder : DialogListener {
        void DialogButtonPress(int dialogId, int buttonId) override
        {
            m_Log.push_back("press " + std::to_string(buttonId));
        }
        void DialogButtonDepress(int dialogId, int buttonId) override
        {
            m_Log.push_back("depress " + std::to_string(buttonId) + " result " + std::to_string(m_Dialog->m_Result));
        }
        Dialog* m_Dialog = nullptr;
        Log m_Log;
    } m_Recorder;
    std::unique_ptr<Dialog> m_Dialog;
};

TEST_F(DialogInputTest, ButtonsAreSiblingsInFrontAndSetTheResultBeforeTheListenerHears)
{
    m_Recorder.m_Dialog = m_Dialog.get();
    EXPECT_EQ(m_Manager->m_Widgets.back(), m_Dialog->m_NoButton.get());
    EXPECT_EQ(m_Dialog->m_YesButton->m_Parent, m_Manager);
    Rect no = m_Dialog->m_NoButton->GetRect();
    m_Manager->MouseMove(no.m_X + 5, no.m_Y + 5);
    m_Manager->MouseDown(no.m_X + 5, no.m_Y + 5, 1);
    m_Manager->MouseUp(no.m_X + 5, no.m_Y + 5, 1);
    EXPECT_EQ(m_Recorder.m_Log, (Log{ "press 1001", "depress 1001 result 1001" }));
    EXPECT_EQ(m_Dialog->m_Result, 1001);
}

TEST_F(DialogInputTest, DraggingKeepsEightPixelsOfSlackAndTheGrabPointSlides)
{
    // Grabbed 20 pixels in; the screen is 320 x 240.
    m_Manager->MouseMove(120, 70);
    m_Manager->MouseDown(120, 70, 1);
    EXPECT_EQ(m_App.GetCursor(), 2);
    m_Manager->MouseMove(150, 80);
    EXPECT_EQ(m_Dialog->GetRect(), Rect(130, 60, 120, 100));
    // Against the right edge the dialog stops 8 pixels out; the grab point
    // slides to the mouse, as far as 8 pixels inside the dialog's edge.
    m_Manager->MouseMove(319, 80);
    EXPECT_EQ(m_Dialog->m_X, 320 - 120 + 8);
    EXPECT_EQ(m_Dialog->m_DragMouseX, 111);
    // Coming back moves it again at once, without a jump.
    m_Manager->MouseMove(309, 80);
    EXPECT_EQ(m_Dialog->m_X, 208 - 10);
    m_Manager->MouseMove(-100, -100);
    EXPECT_EQ(m_Dialog->GetRect().m_X, -8);
    EXPECT_EQ(m_Dialog->GetRect().m_Y, -8);
    EXPECT_EQ(m_Dialog->m_DragMouseX, 8);
    // The buttons follow.
    EXPECT_EQ(m_Dialog->m_YesButton->m_Y, -8 + 100 - 48);
    m_Manager->MouseUp(-100, -100, 1);
    EXPECT_EQ(m_App.GetCursor(), 0);
    EXPECT_FALSE(m_Dialog->m_Dragging);
}

TEST_F(DialogInputTest, TheSecondClickOfADoubleClickStartsNoDrag)
{
    m_Manager->MouseMove(120, 70);
    m_Manager->MouseDown(120, 70, 2);
    m_Manager->MouseMove(150, 80);
    EXPECT_EQ(m_Dialog->m_X, 100);
    m_Manager->MouseUp(150, 80, 2);
}

TEST(DialogButtonDrawTest, APressedBoxShiftsAsAWhole)
{
    auto box = Testing::MakeFilled(3, 3, 0xFF00FF00);
    DialogButton button(box.get(), 1000, nullptr);
    button.Resize(0, 0, 6, 6);
    button.m_Label = "";
    auto target = Testing::MakeFilled(7, 7, 0xFF000000);
    Graphics g(target.get());
    button.m_IsDown = button.m_IsOver = true;
    button.Draw(&g);
    EXPECT_EQ(Testing::PixelAt(*target, 0, 0), 0xFF000000u);
    EXPECT_EQ(Testing::PixelAt(*target, 6, 6), 0xFF00FF00u);
    // The translation is undone.
    EXPECT_EQ(g.m_TransX, 0.0f);
}

}
