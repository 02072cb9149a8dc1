// The edit field: typing, the clipboard, undo, limits, vetoes, caret moves
// and the password mask.
#include "engine/controls/EditWidget.h"

#include "tests/engine/controls/ControlTestSupport.h"

using namespace Engine;
using namespace ControlTests;

namespace {

// Shortcuts arrive as characters: Ctrl with a letter gives that letter's place in the alphabet, so
// C is 3 and Z is 26. They go through KeyChar, while the Key constants below are key codes for
// KeyDown.
constexpr char CtrlC = 3;
constexpr char CtrlV = 22;
constexpr char CtrlX = 24;
constexpr char CtrlZ = 26;
constexpr int KeyBackspace = 8;
constexpr int KeyLeft = 0x25;
constexpr int KeyRight = 0x27;
constexpr int KeyShift = 0x10;
constexpr int KeyControl = 0x11;

// The manager holds a plain pointer to m_Edit, a member of this fixture. The destructor therefore
// takes the widget out again before the member is destroyed.
class EditTest : public ControlTest {
protected:
    EditTest()
    {
        ControlFont font;
        m_Edit.SetFont(&font);
        m_Edit.Resize(0, 0, 200, 20);
        m_Manager->AddWidget(&m_Edit);
        // Typed characters go to the manager, not to the widget, so without the focus Type would
        // not reach the field.
        m_Manager->SetFocus(&m_Edit);
    }
    ~EditTest() override { m_Manager->RemoveWidget(&m_Edit); }

    // Sends one character at a time, so limits and vetoes are decided for each character and not
    // for the whole string.
    void Type(std::string const& text)
    {
        for (char c : text)
            m_Manager->KeyChar(c);
    }
    void Key(int keyCode)
    {
        m_Manager->KeyDown(keyCode);
        m_Manager->KeyUp(keyCode);
    }
    // The clipboard as the application hands it out (the platform's own
    // clipboard; the dummy video driver keeps it in memory).
    void SetClipboard(std::string const& text) { m_App.CopyToClipboard(text); }

    EditWidget m_Edit{ 9, &m_Listener };
};

TEST_F(EditTest, PastingKeepsTheFirstLineAndCopyingAPasswordGivesItsMask)
{
    SetClipboard("first line\r\nsecond line");
    Type("> ");
    m_Manager->KeyChar(CtrlV);
    EXPECT_EQ(m_Edit.m_Text, "> first line");
    // Two characters typed and ten pasted put the caret at 12; the paste stops at the line break.
    EXPECT_EQ(m_Edit.m_Caret, 12);

    m_Edit.m_MaskChar = '*';
    m_Edit.SetText("secret");
    // SetText has selected the whole text, so copying needs no selection first. The six characters
    // of "secret" come out as six mask characters.
    m_Manager->KeyChar(CtrlC);
    EXPECT_EQ(m_App.GetClipboard(), "******");
    // Cutting takes the selection out.
    m_Manager->KeyChar(CtrlX);
    EXPECT_EQ(m_Edit.m_Text, "");
}

TEST_F(EditTest, OneUndoStepForARunOfTypingAndASecondUndoRedoes)
{
    m_Edit.SetText("ab");
    // SetText leaves "ab" selected. Without clearing the anchor, the first typed character would
    // replace it instead of being appended.
    m_Edit.m_Anchor = -1;
    Type("xyz");
    EXPECT_EQ(m_Edit.m_Text, "abxyz");
    m_Manager->KeyChar(CtrlZ);
    EXPECT_EQ(m_Edit.m_Text, "ab");
    // There is no longer history to walk back through here: the second undo swaps the undone text
    // back in.
    m_Manager->KeyChar(CtrlZ);
    EXPECT_EQ(m_Edit.m_Text, "abxyz");
    // Deleting backwards in one run is one step too.
    Key(KeyBackspace);
    // Two backspaces leave "abx", and the single undo below brings both characters back.
    Key(KeyBackspace);
    m_Manager->KeyChar(CtrlZ);
    EXPECT_EQ(m_Edit.m_Text, "abxyz");
}

TEST_F(EditTest, AFullFieldRefusesWhatDoesNotFitAndKeepsTheText)
{
    // A limit of -1 is off. Five characters of 4 pixels fill the pixel limit of 20 exactly, so a
    // sixth, at 24, is refused. With a character limit of 7 the paste of "12345" adds just "12";
    // with 6, "x" goes in and "y" is refused.
    struct Case {
        char const* m_Name;
        int m_CharLimit;
        int m_PixelLimit;
        int m_Caret;
        std::string m_Input;
        std::string m_Expected;
    };
    // The test font is 4 pixels a character.
    Case const cases[] = {
        { "typed at the end", 5, -1, 5, "x", "abcde" },
        { "typed in the middle", 5, -1, 2, "x", "abcde" },
        { "pixel limit", -1, 20, 1, "x", "abcde" },
        { "pasted: what fits", 7, -1, 5, std::string(1, CtrlV), "abcde12" },
        { "room for one", 6, -1, 0, "xy", "xabcde" },
    };
    for (Case const& c : cases) {
        SetClipboard("12345");
        m_Edit.m_CharLimit = c.m_CharLimit;
        m_Edit.m_PixelLimit = c.m_PixelLimit;
        m_Edit.SetText("abcde");
        // Drops the selection made by SetText; otherwise the input would replace "abcde" and the
        // field would no longer be full.
        m_Edit.m_Anchor = -1;
        m_Edit.m_Caret = c.m_Caret;
        Type(c.m_Input);
        EXPECT_EQ(m_Edit.m_Text, c.m_Expected) << c.m_Name;
    }
}

TEST_F(EditTest, AllowTextRefusingLongTextsKeepsTheFieldAndTheCaret)
{
    // The listener is asked about the text as it would become: the ninth character would make
    // nine, which is more than 8, so neither text nor caret moves on.
    struct AtMostEight : LogListener {
        bool AllowText(int id, std::string const& text) override { return text.size() <= 8; }
    } listener;
    m_Edit.m_Listener = &listener;
    Type("123456789");
    EXPECT_EQ(m_Edit.m_Text, "12345678");
    EXPECT_EQ(m_Edit.m_Caret, 8);
    // The local listener ends with this test, but m_Edit lives until the fixture is torn down, so
    // it must not keep the pointer.
    m_Edit.m_Listener = &m_Listener;
}

TEST_F(EditTest, CaretMovesAndSelections)
{
    // An anchor of -1 means no selection; otherwise the selection runs between anchor and caret.
    // In the text the words start at 0, 3 and 8. The underscore counts as part of a word, so
    // control right from 3 passes "cd_e" and the space and lands on 8.
    struct Case {
        char const* m_Name;
        int m_Caret;
        int m_Anchor;
        std::vector<int> m_Keys;
        bool m_Shift;
        bool m_Control;
        int m_ExpectedCaret;
        int m_ExpectedAnchor;
    };
    // On "ab cd_e f".
    Case const cases[] = {
        { "backspace at the start", 0, -1, { KeyBackspace }, false, false, 0, -1 },
        { "left collapses to the left end", 5, 2, { KeyLeft }, false, false, 2, -1 },
        { "right collapses to the right end", 2, 5, { KeyRight }, false, false, 5, -1 },
        { "shift extends", 2, -1, { KeyRight, KeyRight }, true, false, 4, 2 },
        { "control right to the next word", 0, -1, { KeyRight }, false, true, 3, -1 },
        { "control right over the underscore", 3, -1, { KeyRight }, false, true, 8, -1 },
        { "control left to the word start", 7, -1, { KeyLeft }, false, true, 3, -1 },
    };
    for (Case const& c : cases) {
        m_Edit.SetText("ab cd_e f");
        m_Edit.m_Caret = c.m_Caret;
        m_Edit.m_Anchor = c.m_Anchor;
        // The modifiers are set in the manager's key table, where the widget looks them up,
        // because the keys below go straight to the widget and not through the manager.
        m_Manager->m_KeyDown[KeyShift] = c.m_Shift;
        m_Manager->m_KeyDown[KeyControl] = c.m_Control;
        for (int key : c.m_Keys)
            m_Edit.KeyDown(key);
        m_Manager->m_KeyDown[KeyShift] = false;
        m_Manager->m_KeyDown[KeyControl] = false;
        EXPECT_EQ(m_Edit.m_Text, "ab cd_e f") << c.m_Name;
        EXPECT_EQ(m_Edit.m_Caret, c.m_ExpectedCaret) << c.m_Name;
        EXPECT_EQ(m_Edit.m_Anchor, c.m_ExpectedAnchor) << c.m_Name;
    }
}

TEST_F(EditTest, SetTextSelectsTheWholeTextAndTypingReplacesIt)
{
    m_Edit.SetText("old");
    EXPECT_EQ(m_Edit.m_Caret, 3);
    EXPECT_EQ(m_Edit.m_Anchor, 0);
    Type("n");
    EXPECT_EQ(m_Edit.m_Text, "n");
    // Return hands the text to the listener.
    Key(0x0D);
    EXPECT_EQ(m_Listener.m_Log, (Log{ "text n" }));
}

TEST_F(EditTest, MouseClicksPlaceTheCaretAndADoubleClickSelectsAWord)
{
    m_Edit.SetText("one two");
    // Character boundaries fall at 4 + 4i; a point counts past a character
    // from its middle plus 5.
    EXPECT_EQ(m_Edit.GetCharIndexAt(0, 5), 0);
    EXPECT_EQ(m_Edit.GetCharIndexAt(7, 5), 1);
    // Characters 0 to 3 are passed from x = 7, 11, 15 and 19, the next from 23. So 22 gives index
    // 4, the start of "two".
    m_Manager->MouseMove(22, 5);
    m_Manager->MouseDown(22, 5, 1);
    m_Manager->MouseUp(22, 5, 1);
    EXPECT_EQ(m_Edit.m_Caret, 4);
    EXPECT_EQ(m_Edit.m_Anchor, -1);
    // The last argument is the click count. The double click selects from 4 to 7, with the caret
    // at the end of the word.
    m_Manager->MouseDown(22, 5, 2);
    m_Manager->MouseUp(22, 5, 2);
    EXPECT_EQ(m_Edit.m_Anchor, 4);
    EXPECT_EQ(m_Edit.m_Caret, 7);
    EXPECT_EQ(m_App.GetCursor(), 3);
}

TEST_F(EditTest, TheCaretBlinksWhileFocused)
{
    // A short period keeps the loop short: after three updates the caret has gone from shown to
    // hidden.
    m_Edit.m_BlinkPeriod = 2;
    EXPECT_TRUE(m_Edit.m_CaretVisible);
    for (int i = 0; i < 3; ++i)
        m_Edit.Update();
    EXPECT_FALSE(m_Edit.m_CaretVisible);
    m_Manager->SetFocus(nullptr);
    EXPECT_FALSE(m_Edit.m_HasFocus);
}

}
