/*
 * Checks text drawing through a font that stores each DrawString call and reports fixed character
 * widths, so positions and line breaks can be worked out by hand. The fixture joins the font, a
 * target and the context; a test draws through the context and then reads the runs back from the
 * font. The tests cover single lines with colour codes first, then text wrapped into a rectangle.
 */
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "tests/engine/graphics/TestFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// The test font, with 'i' one pixel wide, recording each DrawString call.
class RecordingFont : public Testing::TestFont {
public:
    struct Call {
        std::string m_Text;
        int m_X;
        int m_Y;
        Color m_Color;
    };

    int StringWidth(std::string const& text) override
    {
        int width = 0;
        for (char c : text)
            width += CharWidth(c);
        return width;
    }
    // The narrow 'i' makes odd totals possible; a newline counts as 4 pixels like other
    // characters.
    int CharWidth(char c) override { return c == 'i' ? 1 : kCharWidth; }
    void DrawString(Graphics*, int x, int y, std::string const& text, Color const& color, Rect const&) override
    {
        m_Calls.push_back({ text, x, y, color });
    }

    // Leaves out calls with empty text, so the expected runs don't depend on whether an empty run
    // before a colour code is drawn.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (auto const& call : m_Calls)
            if (!call.m_Text.empty())
                texts.push_back(call.m_Text);
        return texts;
    }

    std::vector<Call> m_Calls;
};

struct TextFixture : testing::Test {
    TextFixture()
        : m_Target()
        , m_Graphics(&m_Target)
    {
        // The context was built before the target had this size, so its clip rectangle has to be
        // set by hand as well.
        m_Target.m_Width = 200;
        m_Target.m_Height = 200;
        m_Graphics.m_ClipRect = Rect(0, 0, 200, 200);
        m_Graphics.SetFont(&m_Font);
        m_Graphics.SetColor(Color(10, 20, 30, 99));
    }

    Image m_Target;
    Graphics m_Graphics;
    RecordingFont m_Font;
};

}

TEST_F(TextFixture, ColourCodesSwitchTheColourAndKeepTheAlpha)
{
    // Codes take no width: "red" is 3 x 4 = 12 wide, so "old" starts at 12 and the result is 24.
    // The last argument is the colour ^oldclr^ returns to, and both runs keep the context's alpha
    // of 99.
    int width = m_Graphics.DrawColorCodedString("^FF0000^red^oldclr^old", 0, 10, 0, -1, true, 0, -1, 0x123456);
    std::vector<RecordingFont::Call> drawn;
    for (auto const& call : m_Font.m_Calls)
        if (!call.m_Text.empty())
            drawn.push_back(call);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].m_Text, "red");
    EXPECT_EQ(drawn[0].m_Color, Color(255, 0, 0, 99));
    EXPECT_EQ(drawn[1].m_Text, "old");
    EXPECT_EQ(drawn[1].m_X, 12);
    EXPECT_EQ(drawn[1].m_Color, Color(0x12, 0x34, 0x56, 99));
    EXPECT_EQ(width, 24);
}

struct CodeCase {
    std::string m_Text;
    bool m_ColorCodes;
    std::vector<std::string> m_Drawn;
    // The context's colour after the draw: DrawColorCodedString leaves the last code's colour set,
    // where DrawWrappedText puts the earlier one back.
    Color m_FinalColor;
};

class ColourCodeCases : public TextFixture, public testing::WithParamInterface<CodeCase> { };

TEST_P(ColourCodeCases, DrawTheExpectedRuns)
{
    CodeCase const& c = GetParam();
    m_Graphics.m_ColorCodes = c.m_ColorCodes;
    m_Graphics.DrawColorCodedString(c.m_Text, 0, 10, 0, -1);
    EXPECT_EQ(m_Font.Texts(), c.m_Drawn);
    EXPECT_EQ(m_Graphics.m_Color, c.m_FinalColor);
}

// In "^0a0B0c^x" the digits are read in pairs, in either case: 0A, 0B and 0C become red, green and
// blue, and alpha stays 99.
INSTANTIATE_TEST_SUITE_P(Cases, ColourCodeCases,
    testing::Values(
        // Two carets draw one.
        CodeCase{ "a^^b", true, { "a^b" }, Color(10, 20, 30, 99) },
        // A code cut off by the end drops itself and the rest.
        CodeCase{ "ab^FF00", true, { "ab" }, Color(10, 20, 30, 99) },
        // Digits that are not hexadecimal count as 0.
        CodeCase{ "^zzzzzz^x", true, { "x" }, Color(0, 0, 0, 99) },
        CodeCase{ "^0a0B0c^x", true, { "x" }, Color(0x0A, 0x0B, 0x0C, 99) },
        // Without colour codes they are text.
        CodeCase{ "^FF0000^x", false, { "^FF0000^x" }, Color(10, 20, 30, 99) }));

TEST_F(TextFixture, CentredTextStartsHalfTheSpareWidthIn)
{
    // Ten 4-pixel characters and one of 1 pixel measure 41.
    m_Graphics.DrawColorCodedString("aaaaaaaaaai", 7, 0, 100, 0);
    ASSERT_EQ(m_Font.m_Calls.size(), 1u);
    // 100 - 41 leaves 59 spare, and half of it, 29.5, drops to 29. The last argument picks the
    // mode: 0 centres, 1 moves the text in by all 59.
    EXPECT_EQ(m_Font.m_Calls[0].m_X, 7 + 29);
    m_Font.m_Calls.clear();
    m_Graphics.DrawColorCodedString("aaaaaaaaaai", 7, 0, 100, 1);
    EXPECT_EQ(m_Font.m_Calls[0].m_X, 7 + 59);
}

TEST_F(TextFixture, WrapsWordsIntoLines)
{
    // Six characters fit: each four-letter word gets a line.
    int height = m_Graphics.DrawWrappedText(Rect(0, 0, 24, 100), "abcd efgh");
    EXPECT_EQ(m_Font.Texts(), (std::vector<std::string>{ "abcd", "efgh" }));
    // Ascent 5 - padding 1 + descent 2, plus one line spacing of 8.
    EXPECT_EQ(height, 6 + 8);
    // The first line sits at ascent 5 - padding 1 = 4, the next one line spacing of 8 further
    // down.
    EXPECT_EQ(m_Font.m_Calls[0].m_Y, 4);
    EXPECT_EQ(m_Font.m_Calls[1].m_Y, 12);
}

TEST_F(TextFixture, BreaksWordsWiderThanTheRectangle)
{
    // Two characters take 8 of the 10 pixels and a third would need 12, so the word is cut in
    // pairs.
    m_Graphics.DrawWrappedText(Rect(0, 0, 10, 100), "abcdefg");
    EXPECT_EQ(m_Font.Texts(), (std::vector<std::string>{ "ab", "cd", "ef", "g" }));
    m_Font.m_Calls.clear();
    // A character wider than the rectangle still forms a line of its own.
    m_Graphics.DrawWrappedText(Rect(0, 0, 2, 100), "ab");
    EXPECT_EQ(m_Font.Texts(), (std::vector<std::string>{ "a", "b" }));
}

struct HeightCase {
    std::string m_Text;
    int m_Height;
};

class WrappedHeights : public TextFixture, public testing::WithParamInterface<HeightCase> { };

TEST_P(WrappedHeights, AddOneLineSpacingPerLine)
{
    EXPECT_EQ(m_Graphics.GetWrappedTextHeight(100, GetParam().m_Text), GetParam().m_Height);
}

// The height is 6 + 8 x (lines - 1). Empty text has no lines and gives -2, so callers must expect
// a negative value; a newline at the end opens another line that counts.
INSTANTIATE_TEST_SUITE_P(Cases, WrappedHeights,
    testing::Values(HeightCase{ "", 6 - 8 }, HeightCase{ "one", 6 }, HeightCase{ "one\ntwo", 14 },
        HeightCase{ "one\n", 14 }, HeightCase{ "one\ntwo\nthree", 22 }));

TEST_F(TextFixture, NewlineLinesReportMoreThanTheRectangleForTheMaximum)
{
    // The result is 55 although each line draws only 8 pixels, so it doesn't tell how wide the
    // text is.
    int maxWidth = 0;
    m_Graphics.DrawWrappedText(Rect(0, 0, 50, 100), "ab\ncd", -1, -1, &maxWidth);
    // rect width + 1 + the newline's width + x offset 0.
    EXPECT_EQ(maxWidth, 50 + 1 + 4);
}

TEST_F(TextFixture, MaxCharsCutsTheText)
{
    m_Graphics.DrawWrappedText(Rect(0, 0, 200, 100), "abcdefghij", -1, -1, nullptr, 5);
    EXPECT_EQ(m_Font.Texts(), (std::vector<std::string>{ "abcde" }));
    m_Font.m_Calls.clear();
    // The limit falls right before the newline, so nothing of the second line is drawn.
    m_Graphics.DrawWrappedText(Rect(0, 0, 200, 100), "abcde\nghij", -1, -1, nullptr, 5);
    EXPECT_EQ(m_Font.Texts(), (std::vector<std::string>{ "abcde" }));
}

TEST_F(TextFixture, WrappedTextRestoresTheColourAndOldColourMeansTheStartColour)
{
    m_Graphics.DrawWrappedText(Rect(0, 0, 200, 100), "^00FF00^a^oldclr^b");
    ASSERT_EQ(m_Font.Texts(), (std::vector<std::string>{ "a", "b" }));
    EXPECT_EQ(m_Font.m_Calls.back().m_Color, Color(10, 20, 30, 99));
    EXPECT_EQ(m_Graphics.m_Color, Color(10, 20, 30, 99));
}
