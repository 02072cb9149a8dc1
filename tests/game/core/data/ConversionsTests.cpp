/*
 * Pins how numbers, points and lists are turned into text and back, mostly through tables of
 * inputs with their expected results. Formatting and reading are tested apart and then together,
 * because a float has to survive the way through text unchanged. The readers do not report bad
 * input: they take the leading part that makes sense and otherwise give 0, or add nothing in the
 * case of lists.
 */
#include "game/core/data/Conversions.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace {

TEST(ConversionsTest, FloatTextsFollowTheTableFormat)
{
    struct Case {
        float m_Value;
        char const* m_Text;
    };
    // Ten significant digits are kept, trailing zeros are dropped and the decimal point stays, as
    // in "2.". Values from 0.1 up to below 1e10 are written plainly; outside that range an
    // exponent of at least three digits follows. So 0.5 stays "0.5", while 0.0625 becomes
    // "6.25e-002". Zero is written plainly too.
    Case const cases[] = {
        { 2.0f, "2." },
        { 0.0f, "0." },
        { 0.5f, "0.5" },
        { 0.0625f, "6.25e-002" },
        { 0.05f, "5.000000075e-002" },
        { -2.5f, "-2.5" },
        { 0.1f, "0.1000000015" },
        { 123.25f, "123.25" },
        { 1e9f, "1000000000." },
        { 1234567890.0f, "1234567936." },
        { 1e10f, "1.e+010" },
        { std::ldexp(-1.0f, 70), "-1.180591621e+021" },
        { 1e-30f, "1.000000003e-030" },
        { 0.099999994f, "9.999999404e-002" },
    };
    for (Case const& c : cases) {
        std::string text;
        kelvo::FormatFloat(text, c.m_Value);
        EXPECT_EQ(text, c.m_Text) << c.m_Value;
    }
}

// Saves are read back with the same functions: every float must come back exactly.
TEST(ConversionsTest, FloatTextsReadBackAsTheSameFloat)
{
    // The fixed seed gives the same patterns on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int attempt = 0; attempt < 20000; ++attempt) {
        uint32_t const pattern = bits(random);
        float value = 0.0f;
        // Random bits, not random values, reach tiny and huge floats alike. Patterns that are
        // infinite or not a number are skipped, since a NaN would not compare equal even to
        // itself.
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value))
            continue;
        std::string text;
        kelvo::FormatFloat(text, value);
        // Starts away from zero, so that a reader which leaves its output untouched is noticed.
        float back = 1.0f;
        kelvo::StringToFloat(text, back);
        ASSERT_EQ(back, value) << text;
    }
}

TEST(ConversionsTest, IntegersReadLikeAtoiAndSaturate)
{
    struct Case {
        char const* m_Text;
        int32_t m_Value;
    };
    // Blanks may come before the sign but not after it, so "- 5" gives 0. Digits stop at the first
    // other character, and values beyond 32 bits stop at the nearest limit: 2147483648 becomes
    // 2147483647.
    Case const cases[] = {
        { "42", 42 },
        { "  -17xyz", -17 },
        { "+8", 8 },
        { "", 0 },
        { "abc", 0 },
        { "- 5", 0 },
        { "2147483647", 2147483647 },
        { "2147483648", 2147483647 },
        { "99999999999999999999", 2147483647 },
        { "-2147483648", std::numeric_limits<int32_t>::min() },
        { "-9999999999", std::numeric_limits<int32_t>::min() },
    };
    for (Case const& c : cases) {
        int32_t value = 123;
        // The result is both returned and stored; 123 must be overwritten even when the text holds
        // no number.
        EXPECT_EQ(kelvo::StringToInt(c.m_Text, value), c.m_Value) << c.m_Text;
        EXPECT_EQ(value, c.m_Value) << c.m_Text;
    }
    bool flag = false;
    // A flag is read as an integer and is true when that is not 0. The word "true" has no digits,
    // reads as 0 and so gives false.
    kelvo::StringToBool("2", flag);
    EXPECT_TRUE(flag);
    kelvo::StringToBool("true", flag);
    EXPECT_FALSE(flag);
}

TEST(ConversionsTest, FloatsReadLikeAtof)
{
    struct Case {
        char const* m_Text;
        double m_Value;
    };
    // An exponent without digits before it is no number, and a second sign ends the reading. Too
    // large a value becomes infinity with its sign, too small a one 0. The last row is a text in
    // the form FormatFloat writes.
    Case const cases[] = {
        { " 1.5e3x", 1500.0 },
        { "-.25", -0.25 },
        { "+2.", 2.0 },
        { "", 0.0 },
        { "e5", 0.0 },
        { "+-1", 0.0 },
        { "1e999", HUGE_VAL },
        { "-1e999", -HUGE_VAL },
        { "1e-999", 0.0 },
        { "6.25e-002", 0.0625 },
    };
    for (Case const& c : cases)
        EXPECT_EQ(kelvo::ParseLeadingDouble(c.m_Text), c.m_Value) << c.m_Text;
}

TEST(ConversionsTest, PointsWrittenAndRead)
{
    std::string text;
    kelvo::Vector2ToString(text, Engine::Vector2(1.0f, 2.5f));
    EXPECT_EQ(text, "1. 2.5 ");

    Engine::Vector2 point(9.0f, 9.0f);
    kelvo::StringToPoint(text, point);
    EXPECT_EQ(point, Engine::Vector2(1.0f, 2.5f));
    // The missing second number sets y to 0 instead of keeping the old 2.5.
    kelvo::StringToPoint("7", point);
    EXPECT_EQ(point, Engine::Vector2(7.0f, 0.0f));
    // Once the first number cannot be read, the second is not used either: y becomes 0, not 3.
    kelvo::StringToPoint("x 3", point);
    EXPECT_EQ(point, Engine::Vector2(0.0f, 0.0f));
}

TEST(ConversionsTest, IntListsTakeOnlyRunsThatANonDigitEnds)
{
    struct Case {
        char const* m_Text;
        std::vector<int32_t> m_Numbers;
    };
    // A run of digits counts once another character follows it, so the 3 at the end of "1 2 3" is
    // lost. The minus sign is a separator like any other, which turns -4 into 4.
    Case const cases[] = {
        { "1 2 3 ", { 1, 2, 3 } },
        { "1 2 3", { 1, 2 } },
        { " ", {} },
        { "-4 5,6;", { 4, 5, 6 } },
        { "99999999999 ", { 2147483647 } },
    };
    for (Case const& c : cases) {
        // The numbers are appended to what the list holds.
        std::vector<int32_t> numbers = { 77 };
        // The return value counts the numbers added by this call, without the 77 already there.
        EXPECT_EQ(kelvo::ParseIntList(c.m_Text, numbers), static_cast<int>(c.m_Numbers.size())) << c.m_Text;
        std::vector<int32_t> expected = { 77 };
        expected.insert(expected.end(), c.m_Numbers.begin(), c.m_Numbers.end());
        EXPECT_EQ(numbers, expected) << c.m_Text;
    }
}

// Smallest property that can be observed: it stores what the setter receives.
class Counter : public kelvo::CIntProperty {
public:
    int32_t GetValue() const override { return m_Value; }
    void SetValue(int32_t value) override { m_Value = value; }
    int32_t m_Value = 0;
};

TEST(ConversionsTest, IntPropertiesGoThroughTheirGetterAndSetter)
{
    Counter counter;
    kelvo::StringToIntProperty("-12", counter);
    EXPECT_EQ(counter.m_Value, -12);
    std::string text;
    kelvo::IntPropertyToString(text, counter);
    EXPECT_EQ(text, "-12");
}

}
