// The widget's text and number helpers.
#include "engine/graphics/MemoryImage.h"
#include "tests/engine/widgets/LogWidget.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Engine;

namespace {

// Checks the helpers of Widget that count digits, write text and draw numbers from a picture
// strip. Text goes through a BarFont that records each drawn piece with its place and colour,
// while strip digits are read back from the pixels of a target image.
TEST(WidgetTextTest, DigitCounts)
{
    Widget widget;
    struct Case {
        int m_Number;
        int m_Digits;
    };
    // Zero has one digit and a minus sign is not counted. The last three cases sit where a power
    // of ten held in an int is about to overflow.
    for (Case const& c : { Case{ 0, 1 }, Case{ -5, 1 }, Case{ 9, 1 }, Case{ 10, 2 }, Case{ 99, 2 }, Case{ 100, 3 },
             Case{ 999999999, 9 }, Case{ 1000000000, 10 }, Case{ INT_MAX, 10 } })
        EXPECT_EQ(widget.GetNumDigits(c.m_Number), c.m_Digits) << c.m_Number;
}

TEST(WidgetTextTest, CentredLinesAndTheirRectangles)
{
    BarFont font;
    Graphics g;
    g.SetFont(&font);
    Widget widget;
    widget.m_Width = 100;
    std::string text(41 / 8 + 1, 'x'); // 48 pixels wide
    // Centred at (100 - 48) / 2 = 26. The top lies 10 above the given baseline of 50.
    EXPECT_EQ(widget.WriteCenteredLine(&g, 50, text), Rect(26, 40, 48, 14));

    Color red(255, 0, 0, 255);
    Color black(0, 0, 0, 255);
    EXPECT_EQ(widget.WriteCenteredLine(&g, 50, text, red, black, Point(2, 2)), Rect(26, 40, 50, 16));
    // The rectangle covers text and shadow together: a negative offset moves its corner from 26,40
    // to 24,38, a positive one only enlarges it.
    EXPECT_EQ(widget.WriteCenteredLine(&g, 50, text, red, black, Point(-2, -2)), Rect(24, 38, 50, 16));
    // The shadow first, then the text; the context keeps the text's colour.
    ASSERT_EQ(font.m_Drawn.size(), 5u);
    // Entry 0 is the line without a shadow, so entry 1 is the first shadow, at 26 + 2.
    EXPECT_EQ(font.m_Drawn[1].m_X, 28);
    EXPECT_EQ(font.m_Drawn[1].m_Color, black);
    EXPECT_EQ(font.m_Drawn[2].m_Color, red);
    EXPECT_EQ(g.GetColor(), red);

    // An odd leftover width is halved toward zero: (100 - 41) / 2 = 29.
    struct Width41 : BarFont {
        int StringWidth(std::string const&) override { return 41; }
    } narrow;
    g.SetFont(&narrow);
    EXPECT_EQ(widget.WriteCenteredLine(&g, 20, "t").m_X, 29);
}

TEST(WidgetTextTest, WidgetTextHonoursColourCodesWhateverTheContextSays)
{
    BarFont font;
    Graphics g;
    g.SetFont(&font);
    g.m_ColorCodes = false;
    Widget widget;
    widget.WriteString(&g, "^FF0000^red", 0, 20, 100, -1);
    // The widget switches colour codes on for its own call and must put the context's setting
    // back.
    EXPECT_FALSE(g.m_ColorCodes);
    ASSERT_FALSE(font.m_Drawn.empty());
    EXPECT_EQ(font.m_Drawn.back().m_Text, "red");
    EXPECT_EQ(font.m_Drawn.back().m_Color, Color(255, 0, 0, 255));
}

class DigitStripTest : public ::testing::Test {
protected:
    DigitStripTest()
    {
        // Ten 10 x 4 cells, cell d coloured ((d + 1) x 20, 0, 0).
        m_Strip.Create(100, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 100; ++x)
                m_Strip.GetBits()[y * 100 + x] = 0xFF000000u | (static_cast<uint32_t>((x / 10 + 1) * 20) << 16);
        }
        m_Strip.MarkBitsChanged();
        m_Target.Create(64, 8);
    }

    // The digit whose cell shows at (x, 1) of the target, or -1 where nothing
    // was drawn (blending may round a channel down by one).
    int CellAt(int x)
    {
        uint32_t pixel = m_Target.GetBits()[1 * 64 + x];
        int red = static_cast<int>((pixel >> 16) & 0xFF);
        // Digit 4 has red 100. If blending makes it 99, (99 + 10) / 20 - 1 is still 4.
        return (pixel >> 24) == 0 ? -1 : (red + 10) / 20 - 1;
    }

    MemoryImage m_Strip{ nullptr };
    MemoryImage m_Target{ nullptr };
    Widget m_Widget;
};

TEST_F(DigitStripTest, EachDigitShowsItsCellSpacedAlong)
{
    Graphics g(&m_Target);
    // Each digit advances by its cell of 10 plus the gap of 2, so the cells start at 2, 14 and 26.
    m_Widget.WriteNumberFromStrip(&g, 407, 2, 0, &m_Strip, 2);
    EXPECT_EQ(CellAt(1), -1);
    for (int x = 2; x < 12; ++x)
        EXPECT_EQ(CellAt(x), 4) << x;
    EXPECT_EQ(CellAt(12), -1);
    EXPECT_EQ(CellAt(13), -1);
    for (int x = 14; x < 24; ++x)
        EXPECT_EQ(CellAt(x), 0) << x;
    for (int x = 26; x < 36; ++x)
        EXPECT_EQ(CellAt(x), 7) << x;
    EXPECT_EQ(CellAt(36), -1);
}

TEST_F(DigitStripTest, ZeroIsOneCellAndNegativeNumbersDrawNothing)
{
    Graphics g(&m_Target);
    m_Widget.WriteNumberFromStrip(&g, 0, 0, 0, &m_Strip, 2);
    EXPECT_EQ(CellAt(0), 0);
    EXPECT_EQ(CellAt(9), 0);
    EXPECT_EQ(CellAt(10), -1);
    m_Widget.WriteNumberFromStrip(&g, -5, 20, 0, &m_Strip, 2);
    // Starts at 10 because the zero drawn before still fills 0 to 9 of the same target.
    for (int x = 10; x < 64; ++x)
        EXPECT_EQ(CellAt(x), -1) << x;
}

}
