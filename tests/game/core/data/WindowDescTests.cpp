/*
 * Builds a registry of windows and dialogs from two XML files and checks how their rows are
 * merged, placed and given defaults. The fixture declares the schema once and then, file by file,
 * loads the rows, reads them into the registry and clears the reader. The registry lives through
 * both files, so a window from the second can update one from the first. Positions are worked out
 * while a row is read, with the window size known at that moment.
 */
#include "game/core/data/WindowDesc.h"

#include <gtest/gtest.h>

#include "engine/graphics/Font.h"
#include "game/core/data/XmlDataReader.h"

using namespace kelvo;

namespace {

// Every character is 10 pixels wide.
class CTenPixelFont : public Engine::Font {
public:
    // A fixed width per character lets centred positions be worked out by hand.
    int StringWidth(std::string const& text) override { return static_cast<int>(text.size()) * 10; }
};

// The registry as the properties manager fills it: gui.xml, then mainmenu.xml.
class WindowDescFiles : public testing::Test {
protected:
    void SetUp() override
    {
        DeclareWindowSchema(m_Reader);
        // Fonts are looked up by id, and an unknown id gives null. Labels keep the returned
        // pointer, which here points to the fixture's own font.
        auto const findFont
            = [this](std::string const& id) -> Engine::Font* { return id == "FONT_TEST" ? &m_Font : nullptr; };
        for (char const* file : { "gui.xml", "mainmenu.xml" }) {
            m_Reader.LoadFile(std::string(FLOEWARD_TEST_DATA) + "/coregame/windows/" + file);
            ReadWindowDescs(m_Registry, m_Reader, findFont);
            // Drops the rows just read; otherwise the second pass would read those of gui.xml into
            // the registry again.
            m_Reader.Clear();
        }
    }

    CWindowDesc const& Window(char const* id)
    {
        CWindowDesc const* window = FindWindowDesc(m_Registry, id);
        EXPECT_NE(window, nullptr) << id;
        return *window;
    }

    CXmlDataReader m_Reader;
    CWindowDescList m_Registry;
    CTenPixelFont m_Font;
};

}

TEST_F(WindowDescFiles, LaterFileReplacesSizeAndKeepsWhatIsAttached)
{
    CWindowDesc const& pause = Window("pause");
    EXPECT_EQ(pause.m_Width, 500);
    EXPECT_EQ(pause.m_Height, 300);
    EXPECT_EQ(pause.m_X, -1);
    EXPECT_EQ(pause.m_Y, -1);
    // The new size has not cost the window the controls it already had.
    ASSERT_EQ(pause.m_Controls.size(), 4u);
    EXPECT_EQ(pause.m_Controls[0].m_Id, "resume");
    EXPECT_EQ(pause.m_Controls[3].m_Id, "options");
    // A control of the later file may name a window of the earlier one.
    ASSERT_NE(Window("help").FindControl("back"), nullptr);
    EXPECT_EQ(Window("help").FindControl("none"), nullptr);
}

TEST_F(WindowDescFiles, ControlsReadTheirForms)
{
    CWindowDesc const& pause = Window("pause");
    CWindowDesc::CControlDesc const& resume = *pause.FindControl("resume");
    // Half of 400 is 200. The position is not worked out again when the later file widens the
    // window to 500, which would give 250.
    EXPECT_EQ(resume.m_X, 200); // centred in the 400 pixels the window had then
    EXPECT_EQ(resume.m_Y, 60);
    EXPECT_EQ(resume.m_Width, -1);
    EXPECT_EQ(resume.m_Height, -1);
    EXPECT_EQ(resume.m_Image, "IMAGE_BUTTON");
    EXPECT_EQ(resume.m_Color, Engine::Color(255, 255, 255, 255));

    CWindowDesc::CControlDesc const& quit = *pause.FindControl("quit");
    EXPECT_FALSE(quit.m_XCentered); // the word "true" reads as 0
    EXPECT_EQ(quit.m_X, 50);
    // The colour text gives two channels; blue and alpha come from the default 0 and 255.
    EXPECT_EQ(quit.m_Color, Engine::Color(10, 20, 0, 255));
    EXPECT_TRUE(pause.FindControl("centred_by_two")->m_XCentered);
    EXPECT_EQ(pause.FindControl("options")->m_Color, Engine::Color(255, 255, 255, 255));
}

TEST_F(WindowDescFiles, ControlOfAnUnknownWindowGetsAWindowOfItsOwn)
{
    // Looking up the unknown name finds nothing, so the control's window does not take over that
    // name.
    EXPECT_EQ(FindWindowDesc(m_Registry, "nowhere"), nullptr);
    int withLost = 0;
    for (CWindowDesc const& window : m_Registry.m_Windows) {
        if (window.FindControl("lost")) {
            ++withLost;
            // The window made for the lost control has an empty id and no size. The control can
            // thus be found by walking the list, as here, and not by the window name it asked for.
            EXPECT_EQ(window.m_Id, "");
            EXPECT_EQ(window.m_Width, 0);
        }
    }
    EXPECT_EQ(withLost, 1);
}

TEST_F(WindowDescFiles, ImagesAndLabels)
{
    CWindowDesc const& pause = Window("pause");
    ASSERT_EQ(pause.m_Images.size(), 1u);
    EXPECT_EQ(pause.m_Images[0].m_Alpha, 0);
    EXPECT_EQ(pause.m_Images[0].m_X, 5);

    ASSERT_EQ(pause.m_Labels.size(), 2u);
    EXPECT_EQ(pause.m_Labels[0].m_Color, Engine::Color(0, 0, 0, 255));
    // A label can be without a font, so code that draws labels has to expect null.
    EXPECT_EQ(pause.m_Labels[0].m_Font, nullptr);
    EXPECT_EQ(pause.m_Labels[0].m_X, 20);
    // Centred in 400 pixels with a text 60 pixels wide.
    EXPECT_EQ(pause.m_Labels[1].m_Font, &m_Font);
    // "Paused" has 6 characters, 60 pixels, and (400 - 60) / 2 gives 170. The later width of 500
    // would have given 220.
    EXPECT_EQ(pause.m_Labels[1].m_X, 170);
    EXPECT_EQ(pause.m_Labels[1].m_Color, Engine::Color(255, 0, 0, 128));
    EXPECT_EQ(pause.m_Labels[1].m_Text.GetResolved(), "Paused");
}

TEST_F(WindowDescFiles, DialogsAreNeverMerged)
{
    // A repeated window updates the entry already registered, whereas dialog rows are added as
    // entries of their own.
    ASSERT_EQ(m_Registry.m_Dialogs.size(), 2u);
    CDialogDesc const* quit = FindDialogDesc(m_Registry, "quit");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->m_Title.GetResolved(), "Quit?");
    EXPECT_EQ(quit->m_Width, 300);
    EXPECT_TRUE(quit->m_LeftBlink);
    EXPECT_FALSE(quit->m_RightBlink);
    EXPECT_EQ(quit->m_LeftRightBalance, 0.25f);
    EXPECT_EQ(quit->m_OnEnter, "left");
    EXPECT_EQ(quit->m_OnEscape, "right");
    EXPECT_EQ(FindDialogDesc(m_Registry, "other"), nullptr);
}

TEST(WindowDesc, ParseFourIntsKeepsWhatItCannotRead)
{
    int32_t values[4] = { 1, 2, 3, 4 };
    // An empty text is a case of its own: all four values become 255 instead of staying as they
    // were.
    ParseFourInts("", values[0], values[1], values[2], values[3]);
    EXPECT_EQ(values[0] + values[1] + values[2] + values[3], 4 * 255);
    int32_t partial[4] = { 0, 0, 0, 255 };
    // The two numbers replace the first two values, and the others keep what the caller put in.
    // Callers therefore set their defaults beforehand.
    ParseFourInts("10 20", partial[0], partial[1], partial[2], partial[3]);
    EXPECT_EQ(Engine::Color(partial[0], partial[1], partial[2], partial[3]), Engine::Color(10, 20, 0, 255));
}
