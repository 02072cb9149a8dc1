/*
 * Checks the small value types of the engine: packed colours, rectangles, reduced ratios and the
 * random number generator. Each test builds its values on the spot and compares them with results
 * worked out by hand or known from the reference generator, so the tests can run in any order.
 */
#include "engine/support/Color.h"
#include "engine/support/MersenneTwister.h"
#include "engine/support/Ratio.h"
#include "engine/support/TRect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

TEST(ColorTests, PackedConversions)
{
    // A zero alpha byte is read as opaque, so 0x00FF8000 gets alpha 255. A colour meant to be
    // fully transparent has to pass its alpha separately, as the third line does.
    EXPECT_EQ(Color::FromPackedARGB(0x00FF8000), Color(255, 128, 0, 255));
    EXPECT_EQ(Color::FromPackedARGB(0x80FF8000), Color(255, 128, 0, 128));
    EXPECT_EQ(Color::FromPackedRGBAlpha(0x00FF8000, 0), Color(255, 128, 0, 0));
    EXPECT_EQ(Color(255, 128, 0, 255).ToInt(), 0xFFFF8000u);
    EXPECT_EQ(Color::FromPackedARGB(Color(255, 128, 0, 255).ToInt()), Color(255, 128, 0, 255));
    // An overflowing channel spills into the byte above it.
    EXPECT_EQ(Color(256, 0, 0, 255).ToInt(), 0xFF000000u);
    EXPECT_EQ(Color(1, 2, 3, 4).ToColorRef(), 0x030201u);
    EXPECT_EQ(Color(), Color(0, 0, 0, 255));
}

TEST(RectTests, ContainsIsHalfOpen)
{
    Rect rect(0, 0, 10, 10);
    EXPECT_TRUE(rect.Contains(0, 0));
    EXPECT_TRUE(rect.Contains(9, 9));
    EXPECT_FALSE(rect.Contains(10, 5));
    EXPECT_FALSE(rect.Contains(5, 10));
    // Every comparison with NaN is false, so Contains must ask for conditions that hold; rejecting
    // points that lie outside an edge would let NaN in.
    EXPECT_FALSE(FRect(0, 0, 1, 1).Contains(std::nanf(""), 0.5f));
    EXPECT_TRUE(FRect(0, 0, 1, 1).Contains(0.999f, 0.0f));
}

TEST(RectTests, Intersection)
{
    struct Case {
        Rect other;
        Rect expected;
    };
    // Rectangles that only touch keep their place with zero width: left is max(0, 10) = 10 and
    // right is min(10, 15) = 10. With a gap, left 20 lies past right 10 and the result is all
    // zeros.
    Case const cases[] = {
        { { 10, 0, 5, 5 }, { 10, 0, 0, 5 } },
        { { 20, 0, 5, 5 }, { 0, 0, 0, 0 } },
        { { 5, 5, 10, 10 }, { 5, 5, 5, 5 } },
    };
    for (auto const& c : cases)
        EXPECT_EQ(Rect(0, 0, 10, 10).Intersection(c.other), c.expected);
}

TEST(RectTests, UnionHoldsBoth)
{
    EXPECT_EQ(Rect(0, 0, 10, 10).Union(Rect(20, 5, 5, 10)), Rect(0, 0, 25, 15));
    EXPECT_EQ(Rect(5, 5, 2, 2).Union(Rect(0, 0, 10, 10)), Rect(0, 0, 10, 10));
    // Across, the union runs from -4 to max(-2, 4) = 4, a width of 8; down, from -1 to max(4, 0) =
    // 4, a height of 5.
    EXPECT_EQ(Rect(-4, 2, 2, 2).Union(Rect(3, -1, 1, 1)), Rect(-4, -1, 8, 5));
}

TEST(RatioTests, SetReduces)
{
    struct Case {
        int numerator, denominator, expectedNumerator, expectedDenominator;
    };
    // The greatest common divisor of 0 and 7 is 7, which gives 0/1 and 1/0; a zero denominator is
    // kept, not refused.
    Case const cases[] = {
        { 640, 480, 4, 3 },
        { 1024, 768, 4, 3 },
        { 1280, 1024, 5, 4 },
        { 0, 7, 0, 1 },
        { 7, 0, 1, 0 },
    };
    for (auto const& c : cases) {
        Ratio ratio(c.numerator, c.denominator);
        EXPECT_EQ(ratio.m_Numerator, c.expectedNumerator) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(ratio.m_Denominator, c.expectedDenominator) << c.numerator << "/" << c.denominator;
    }
}

TEST(RatioTests, Ordering)
{
    // Both ratios are 1 in integer division, so the order has to come from the exact fractions.
    EXPECT_TRUE(Ratio(4, 3) < Ratio(16, 9));
    EXPECT_FALSE(Ratio(16, 9) < Ratio(4, 3));
    EXPECT_FALSE(Ratio(4, 3) < Ratio(4, 3));
}

TEST(MersenneTwisterTests, SeedingFollowsThePublishedRoutine)
{
    MersenneTwister zero;
    zero.SetSeed(0);
    MersenneTwister standard;
    standard.SetSeed(4357);
    // Seed 0 is replaced by 4357, so both generators must agree in all 624 words of state.
    for (int i = 0; i < 624; ++i)
        ASSERT_EQ(zero.GetStateWord(i), standard.GetStateWord(i));
    EXPECT_EQ(standard.GetStateWord(0), 4357u);

    // The reference generator seeded with 5489 starts 3499211612, 581869302.
    MersenneTwister reference;
    reference.SetSeed(5489);
    EXPECT_EQ(reference.Next(), 3499211612u);
    EXPECT_EQ(reference.Next(), 581869302u);
}
