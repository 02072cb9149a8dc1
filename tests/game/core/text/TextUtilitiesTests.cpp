/*
 * Checks the free text helpers: grouping of digits, fitting of words into a width, message
 * formatting, vector rotation and the test of a format against its arguments. Grouping takes its
 * separator from the process-wide string table, so that test reloads the table for each case. Word
 * widths come from a font with a fixed character width, which lets the expected numbers be worked
 * out by hand.
 */
#include "game/core/text/TextUtilities.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/graphics/Font.h"
#include "game/core/text/StringTable.h"
#include "tests/support/ScratchFolder.h"

namespace {

TEST(TextUtilitiesTest, NumbersAreGroupedWithTheSeparatorOfTheStringTable)
{
    Engine::Testing::ScratchFolder folder;
    struct Case {
        char const* m_Separator;
        int32_t m_Value;
        int m_GroupSize;
        char const* m_Text;
    };
    // Groups are counted from the right, so 1234 in twos is 12.34, and a full first group gets no
    // separator before it (123 456). "space" and "none" are words with a meaning, while "." stands
    // for itself. A group size of 0 gives an empty text.
    Case const cases[] = {
        { "space", 1234567, 3, "1 234 567" },
        { "space", 123456, 3, "123 456" },
        { "none", 1234567, 3, "1234567" },
        { ".", 1234567, 3, "1.234.567" },
        { ".", 12, 3, "12" },
        { ".", 0, 3, "0" },
        { ".", 1234, 2, "12.34" },
        { ".", 1234, 0, "" },
    };
    for (Case const& c : cases) {
        // String 396 holds the separator.
        ASSERT_TRUE(kelvo::CStringTable::Instance().Load(folder.Write(
            "strings.xml", std::string("<strings><string id=\"396\">") + c.m_Separator + "</string></strings>")));
        // The old content shows that the result replaces the text and is not appended.
        std::string text = "old";
        kelvo::FormatNumberGrouped(text, c.m_Value, c.m_GroupSize);
        EXPECT_EQ(text, c.m_Text) << c.m_Separator << " " << c.m_Value;
    }
}

// Every character is 10 pixels wide.
class FixedFont : public Engine::Font {
public:
    int StringWidth(std::string const& text) override { return static_cast<int>(text.size()) * 10; }
};

TEST(TextUtilitiesTest, WordsFitUntilTheLimitOrALineFeed)
{
    FixedFont font;
    // Each word is measured with a space after it, and the result is half the unused width plus
    // one: 70 of 90 pixels used gives 11.
    std::vector<std::string> const words = { "ab", "cde", "f", "\n", "gh" };
    // "ab " and "cde " take 70 pixels; "f " would reach 90 of a limit of 90.
    EXPECT_EQ(kelvo::FitWordsToWidth(font, words, 0, 90), (90 - 70) / 2 + 1);
    // A line feed ends the line even when there is room.
    EXPECT_EQ(kelvo::FitWordsToWidth(font, words, 2, 200), (200 - 20) / 2 + 1);
    // Here the end of the list ends the line: "gh " takes 30 pixels, giving 86.
    EXPECT_EQ(kelvo::FitWordsToWidth(font, words, 4, 200), (200 - 30) / 2 + 1);
}

TEST(TextUtilitiesTest, MessagesAreCutAndVectorsRotate)
{
    EXPECT_EQ(kelvo::FormatMessageText("%d of %s", 3, "five"), "3 of five");
    // The 300 characters are cut to 255.
    EXPECT_EQ(kelvo::FormatMessageText("%s", std::string(300, 'x').c_str()).size(), 255u);

    Engine::Vector2 vector(2.0f, 0.0f);
    // A quarter turn takes +x to +y. The float angle is not exactly half of pi, hence the
    // tolerance.
    kelvo::RotateVector(vector, static_cast<float>(M_PI / 2));
    EXPECT_NEAR(vector.m_X, 0.0f, 1e-6f);
    EXPECT_NEAR(vector.m_Y, 2.0f, 1e-6f);
}

TEST(TextUtilitiesTest, AFormatFromTheDataIsUsedOnlyWithTheArgumentsItsConversionsTake)
{
    struct Case {
        char const* m_Format;
        // One letter for each argument the caller passes, in order: i for an int, s for a text.
        char const* m_Kinds;
        bool m_Fits;
    };
    // Flags, width and precision may vary, but the conversions must match the kinds in number and
    // order. %% takes no argument, whereas * would take an extra int and %ld would read a long. A
    // format that ends inside a conversion does not fit.
    Case const cases[] = {
        { "Location %d, level %i: %s", "iis", true },
        { "%-08d|%+5i %.12s", "iis", true },
        { "100%% of %s", "s", true },
        { "no conversions", "", true },
        { "%s in %d", "iis", false },
        { "%d %d %s extra %d", "iis", false },
        // What cannot be passed an int or a text safely.
        { "%ld", "i", false },
        { "%*d", "i", false },
        { "%.*s", "s", false },
        { "%d %d %n", "iis", false },
        { "%p", "i", false },
        { "%d %", "i", false },
        { "%5", "", false },
    };
    for (Case const& test : cases)
        EXPECT_EQ(kelvo::FormatConversionsAre(test.m_Format, test.m_Kinds), test.m_Fits) << test.m_Format;
}

}
