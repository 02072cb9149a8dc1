// Text items: where they draw, single line or wrapped, how the wrap rectangle
// follows the position, and how "$" references read.
#include "game/screens/Text.h"

#include <gtest/gtest.h>

#include "engine/graphics/Graphics.h"
#include "game/core/text/StringTable.h"
#include "tests/game/screens/RecordingFont.h"
#include "tests/support/ScratchFolder.h"

using Engine::Color;
using Engine::Vector2;
using kelvo::CLocalizedText;
using kelvo::CText;

namespace {

// Fixture for drawing text items without a display. The font notes its strings in the target's
// call list, and a test compares that list as plain strings. The string file goes into the scratch
// folder before any text is built, because a "$" reference looks its id up in the string table.
class TextItem : public Engine::Testing::ScratchFolderTest {
protected:
    TextItem()
    {
        // The string table reads this file on its first use in the program.
        m_Scratch.Write("properties/strings.xml",
            "<strings><string id=\"0\">zero</string><string id=\"5\">five</string>"
            "<string id=\"136\">Loading</string></strings>");
        WorkInRoot();
    }

    // Draws the text once and returns each call as "name@x,y" in draw order, for example
    // "text:aa@10,30". The colour set beforehand differs from those of the items, so a Draw that
    // leaves its own colour behind fails here.
    std::vector<std::string> Drawn(CText const& text)
    {
        // Without this, a second call in the same test would also return the strings of the first.
        m_Target.m_Calls.clear();
        Engine::Graphics g(&m_Target);
        g.SetColor(Color(1, 2, 3, 4));
        text.Draw(&g);
        EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4)) << "the drawing state is restored";
        std::vector<std::string> calls;
        for (auto const& call : m_Target.m_Calls)
            calls.push_back(call.m_Name + "@" + std::to_string(call.m_Destination.m_X) + ","
                + std::to_string(call.m_Destination.m_Y));
        return calls;
    }

    // Must stay declared before the font: the font keeps a reference to it, and members are built
    // in order of declaration.
    RecordingImage m_Target;
    RecordingFont m_Font{ m_Target };
};

}

// A null wrap pointer and a size with a zero side have to give the same result, one line drawn at
// the position itself.
TEST_F(TextItem, WrapsOnlyInARectangleOfWidthAndHeight)
{
    struct Case {
        char const* m_Name;
        bool m_HasWrap;
        Vector2 m_Size;
        std::vector<std::string> m_Calls;
    };
    // The position (10.8, 20.6) loses its fraction, and y is the baseline itself, with no ascent
    // added.
    std::vector<std::string> const singleLine{ "text:aa bb@10,20" };
    // Wrapped: the first baseline at the rectangle's top plus the ascent, the
    // next one the font's line spacing lower.
    std::vector<std::string> const wrapped{ "text:aa@10,30", "text:bb@10,45" };
    // At 8 pixels a character "aa bb" needs 40 pixels, more than the width of 30, so it breaks at
    // the blank. The baselines are 20 + 10 = 30 and, with a height of 12 and a spacing offset of
    // 3, 30 + 15 = 45.
    Case const cases[] = {
        { "no wrap size", false, {}, singleLine },
        { "zero size", true, { 0, 0 }, singleLine },
        { "zero width", true, { 0, 50 }, singleLine },
        { "zero height", true, { 30, 0 }, singleLine },
        { "width and height", true, { 30.9f, 50 }, wrapped },
    };
    for (Case const& c : cases) {
        CText text(CLocalizedText("aa bb"), Vector2(10.8f, 20.6f), Color(9, 9, 9), &m_Font,
            c.m_HasWrap ? &c.m_Size : nullptr, 3);
        EXPECT_EQ(Drawn(text), c.m_Calls) << c.m_Name;
    }
    // Takes the size of the last row, so the index depends on the order of the table. The
    // rectangle is there even without a font, and its width of 30.9 is cut to 30.
    CText wrappedText(CLocalizedText("aa bb"), Vector2(10.8f, 20.6f), Color(), nullptr, &cases[4].m_Size, 0);
    EXPECT_EQ(wrappedText.GetClipRect(), Engine::TRect<int>(10, 20, 30, 50));
}

TEST_F(TextItem, WithoutAFontNothingIsDrawn)
{
    Vector2 const size(100, 100);
    // The cast gives both entries one type; a bare nullptr beside a pointer would leave the type
    // of the list undeduced. The null entry takes the single-line path, the other the wrapped one.
    for (Vector2 const* wrap : { static_cast<Vector2 const*>(nullptr), &size }) {
        CText text(CLocalizedText("hello"), Vector2(1, 2), Color(), nullptr, wrap, 0);
        EXPECT_TRUE(Drawn(text).empty());
    }
}

TEST_F(TextItem, AWrapRectangleMovesWithThePosition)
{
    Vector2 const size(30, 50);
    CText wrapped(CLocalizedText("aa bb"), Vector2(10, 20), Color(), &m_Font, &size, 0);
    // The position keeps its fraction while the rectangle takes whole pixels: 100.7 becomes 100
    // and 200.2 becomes 200. The size stays 30 by 50, and the first baseline moves to 200 + 10 =
    // 210.
    wrapped.SetPos(Vector2(100.7f, 200.2f));
    EXPECT_EQ(wrapped.GetPos(), Vector2(100.7f, 200.2f));
    EXPECT_EQ(wrapped.GetClipRect(), Engine::TRect<int>(100, 200, 30, 50));
    EXPECT_EQ(Drawn(wrapped), (std::vector<std::string>{ "text:aa@100,210", "text:bb@100,225" }));

    CText single(CLocalizedText("aa"), Vector2(10, 20), Color(), &m_Font, nullptr, 0);
    single.SetPos(Vector2(5, 6));
    // Moving an item without a wrap size must not give it a rectangle.
    EXPECT_EQ(single.GetClipRect(), Engine::TRect<int>());
    EXPECT_EQ(Drawn(single), (std::vector<std::string>{ "text:aa@5,6" }));
}

TEST_F(TextItem, DollarReferencesReadFromTheStringTable)
{
    // Each source is checked twice: m_Drawn is the text after one resolution, m_Read is what
    // GetText returns. They differ just where the resolved text still begins with "$".
    struct Case {
        char const* m_Source;
        char const* m_Drawn;
        std::string m_Read;
    };
    // "$$" stands for one "$", so those texts still begin with "$" once resolved
    // and reading them asks the string table again.
    Case const cases[] = {
        { "$136", "Loading", "Loading" },
        { "$$5", "$5", "five" },
        { "$$ 5", "$ 5", "five" },
        { "$$x", "$x", "zero" },
        { "$$", "$", "zero" },
        { "$$77", "$77", kelvo::CStringTable::Instance().GetString(77) },
        { "plain", "plain", "plain" },
    };
    // Traced for "$$5": it resolves to "$5", which is drawn as it is, and GetText then looks up 5
    // and returns "five". A blank before the number is skipped, and a reference without a number
    // reads entry 0. Id 77 is not in the test file, so its row asks the table itself for the
    // expected text.
    for (Case const& c : cases) {
        CText text(CLocalizedText(c.m_Source), Vector2(0, 20), Color(), &m_Font, nullptr, 0);
        EXPECT_EQ(Drawn(text), (std::vector<std::string>{ std::string("text:") + c.m_Drawn + "@0,20" })) << c.m_Source;
        EXPECT_EQ(text.GetText(), c.m_Read) << c.m_Source;
    }
}

TEST_F(TextItem, ACopyIsIndependent)
{
    CText original(CLocalizedText("$136"), Vector2(1, 2), Color(10, 20, 30), &m_Font, nullptr, 7);
    CText copy(original);
    // New text is resolved like the text given at construction, so "$5" reads "five", while the
    // original keeps "Loading".
    copy.SetText("$5");
    copy.SetColor(Color(1, 1, 1));
    EXPECT_EQ(original.GetText(), "Loading");
    EXPECT_EQ(copy.GetText(), "five");
    EXPECT_EQ(original.GetColor(), Color(10, 20, 30));
    EXPECT_EQ(copy.m_Layer, 7);
    // The order is strict, as a sort needs it: 6 comes before 7, but two items of layer 7 are not
    // less than each other.
    EXPECT_TRUE(CText::LayerLess(CText(CLocalizedText(""), {}, {}, nullptr, nullptr, 6), copy));
    EXPECT_FALSE(CText::LayerLess(copy, original));
}
