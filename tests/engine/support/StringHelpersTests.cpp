/*
 * Checks the string functions one at a time with literal inputs; there is no fixture and the tests
 * share no state. Most expectations sit on an edge: an empty text, a byte above 127, a length next
 * to a limit, a character with no counterpart in the target encoding. Bytes above 127 are written
 * as escapes, so the expected values don't depend on how this source is encoded.
 */
#include "engine/support/StringHelpers.h"

#include <gtest/gtest.h>

#include <map>

using namespace Engine;

TEST(StringHelpersTests, FormatStringGrowsPastTheFirstAttempt)
{
    EXPECT_EQ(FormatString("%d", 42), "42");
    EXPECT_EQ(FormatString("%s-%03d", "level", 7), "level-007");
    // 159, 160 and 161 stand on both sides of 160, and 320 and 321 do the same for its double,
    // where an off-by-one for the terminating zero would cost a character. 1'310'720 is 160
    // doubled thirteen times, the longest text that comes back whole.
    for (int length : { 0, 159, 160, 161, 320, 321, 5000, 1'310'720 }) {
        std::string const text(static_cast<size_t>(length), 'x');
        EXPECT_EQ(FormatString("%s", text.c_str()), text) << length;
    }
    // Longer texts are cut at the largest limit.
    std::string const huge(1'310'725, 'y');
    EXPECT_EQ(FormatString("%s", huge.c_str()), huge.substr(0, 1'310'720));
}

TEST(StringHelpersTests, Trim)
{
    EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(Trim("\v\fx\v\f"), "x");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    // Bytes above 127 are never white space.
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");
}

TEST(StringHelpersTests, FindNoCase)
{
    EXPECT_EQ(FindNoCase("Hello", "LO"), 3);
    EXPECT_EQ(FindNoCase("Hello", "hel"), 0);
    EXPECT_EQ(FindNoCase("Hello", "xyz"), -1);
    EXPECT_EQ(FindNoCase("Hello", "Hello!"), -1);
    EXPECT_EQ(FindNoCase("", "a"), -1);
    // An empty text holds nothing, not even the empty pattern, while a text with characters holds
    // it at index 0.
    EXPECT_EQ(FindNoCase("", ""), -1);
    EXPECT_EQ(FindNoCase("abc", ""), 0);
    // Only A to Z fold.
    EXPECT_EQ(FindNoCase("\xC9t\xE9", "\xC9T\xC9"), -1);
}

TEST(StringHelpersTests, CaseAndWideConversions)
{
    EXPECT_EQ(StringToUpper("abz AZ 09 \xE9"), "ABZ AZ 09 \xE9");
    EXPECT_EQ(NarrowToWide("a\xE9\xFF"), std::u16string({ u'a', char16_t(0xE9), char16_t(0xFF) }));

    EXPECT_EQ(WideToNarrow(u"plain text"), "plain text");
    EXPECT_EQ(WideToNarrow(u""), "");
    // The euro and trademark signs lie above 0xFF but have one-byte codes in Windows-1252, so
    // narrowing cannot just cut off the high byte.
    EXPECT_EQ(WideToNarrow(u"caf\u00E9 \u20AC\u2122"), "caf\xE9 \x80\x99");
    EXPECT_EQ(WideToNarrow(std::u16string(1, u'\0')), std::string(1, '\0'));
    // A character Windows-1252 cannot write gives nothing at all.
    EXPECT_EQ(WideToNarrow(u"a\u4E2Db"), "");
    EXPECT_EQ(WideToNarrow(u"a\U0001F600"), "");
}

TEST(StringHelpersTests, StringLessNoCaseOrdersNames)
{
    EXPECT_TRUE(StringLessNoCase("apple", "Banana"));
    EXPECT_FALSE(StringLessNoCase("Banana", "apple"));
    EXPECT_FALSE(StringLessNoCase("IMAGE", "image"));
    EXPECT_FALSE(StringLessNoCase("image", "IMAGE"));
    EXPECT_TRUE(StringLessNoCase("img", "IMG_2"));
    // Bytes compare unsigned, and letters compare lower-cased: '_' (0x5F) comes
    // before 'a' (0x61) though after 'A' (0x41).
    EXPECT_TRUE(StringLessNoCase("z", "\xE9"));
    EXPECT_TRUE(StringLessNoCase("A_", "aa"));

    // The map treats two keys as equal when neither is less than the other, which is why "IMAGE"
    // finds "Image".
    std::map<std::string, int, LessNoCase> names{ { "Image", 1 } };
    EXPECT_EQ(names.count("IMAGE"), 1u);
}

TEST(StringHelpersTests, HexStringToUInt)
{
    struct Case {
        char const* text;
        bool ok;
        uint32_t value;
    };
    Case const cases[] = {
        { "", true, 0 },
        { "1A", true, 26 },
        { "1a", true, 26 },
        { "FFFFFFFF", true, 4294967295u },
        { "DeadBeef", true, 0xDEADBEEFu },
        { "1G", false, 16 },
        { "0x10", false, 0 },
        { " 1", false, 0 },
        // Past eight digits the weights wrap around: the ninth-from-last digit counts as the last.
        { "100000001", true, 2 },
    };
    // The value starts at 12345 so that a result left unwritten shows, on failure too. "1G" stops
    // at the G but keeps what the 1 added at its weight of 16.
    for (auto const& c : cases) {
        uint32_t value = 12345;
        EXPECT_EQ(HexStringToUInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}
