/*
 * Fixes the conventions of the 2D transforms by mapping known points and reading the resulting
 * fields. Calls on an AffineTransform take effect in the order they are made, and m_IsComplex
 * tells whether the result still fits the simple scale and translation fields. The remaining tests
 * pin the direction of rotation in the matrix and the way rectangles of doubles intersect when
 * they merely touch.
 */
#include "engine/graphics/AffineTransform.h"
#include "engine/support/TRect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

constexpr float kQuarterTurn = 3.14159265f / 2;

Vector2 Map(AffineTransform& transform, float x, float y)
{
    return transform.GetMatrix().TransformPoint(Vector2(x, y));
}

}

TEST(AffineTransform, CallsApplyInTheirOrder)
{
    AffineTransform translateFirst;
    translateFirst.Translate(10, 0);
    translateFirst.Rotate(kQuarterTurn);
    // The origin first moves to (10, 0), and the quarter turn then swings it up to (0, -10), as y
    // grows downwards. In the opposite order below, the turn leaves the origin in place and the
    // move alone counts.
    Vector2 p = Map(translateFirst, 0, 0);
    EXPECT_NEAR(p.m_X, 0, 1e-4);
    EXPECT_NEAR(p.m_Y, -10, 1e-4);

    AffineTransform rotateFirst;
    rotateFirst.Rotate(kQuarterTurn);
    rotateFirst.Translate(10, 0);
    p = Map(rotateFirst, 0, 0);
    EXPECT_NEAR(p.m_X, 10, 1e-4);
    EXPECT_NEAR(p.m_Y, 0, 1e-4);
}

TEST(AffineTransform, MirrorScalesStaySimple)
{
    AffineTransform mirror;
    mirror.Scale(-1, 1);
    // A factor of -1 is accepted as a mirror and later factors multiply into it, giving -1 x 2 =
    // -2. The same -2 given in a single call makes the transform complex, so the steps matter and
    // not just the product.
    EXPECT_FALSE(mirror.m_IsComplex);
    EXPECT_EQ(mirror.m_ScaleX, -1.0f);
    mirror.Scale(2, 1);
    EXPECT_FALSE(mirror.m_IsComplex);
    EXPECT_EQ(mirror.m_ScaleX, -2.0f);

    AffineTransform negative;
    negative.Scale(-2, 1);
    EXPECT_TRUE(negative.m_IsComplex);
}

TEST(AffineTransform, ScaleAfterTranslateTurnsComplexAndTranslateAfterScaleComesLast)
{
    AffineTransform translated;
    translated.Translate(5, 0);
    translated.Scale(2, 2);
    EXPECT_TRUE(translated.m_IsComplex);
    // The scale also applies to the earlier move: (1 + 5) x 2 = 12. Scaling before moving would
    // give 7.
    EXPECT_NEAR(Map(translated, 1, 0).m_X, 12, 1e-5);

    AffineTransform scaled;
    scaled.Scale(1, 1);
    scaled.Translate(5, 7);
    EXPECT_FALSE(scaled.m_IsComplex);
    EXPECT_EQ(scaled.m_Trans2X, 5.0f);
    Matrix3x3 const& m = scaled.GetMatrix();
    EXPECT_EQ(m.m_Values[0][0], 1.0f);
    EXPECT_EQ(m.m_Values[1][1], 1.0f);
    // Values are indexed by row and then column, with the translation in the third column.
    EXPECT_EQ(m.m_Values[0][2], 5.0f);
    EXPECT_EQ(m.m_Values[1][2], 7.0f);
}

TEST(Matrix3x3, RotationTurnsCounterClockwiseOnScreen)
{
    Matrix3x3 m;
    m.Rotate(0.3f);
    Vector2 p = m.TransformPoint(Vector2(1, 0));
    EXPECT_NEAR(p.m_X, std::cos(0.3f), 1e-6);
    EXPECT_NEAR(p.m_Y, -std::sin(0.3f), 1e-6);
}

TEST(TRectOfDoubles, IntersectionKeepsAZeroWidth)
{
    TRect<double> a(0, 0, 10, 10), b(10, 0, 5, 5);
    // The first rectangle ends at x = 10 where the second begins, so the overlap has width 0 and
    // height 5, and keeps its position. With a gap of one the result is the default rectangle
    // instead.
    EXPECT_EQ(a.Intersection(b), TRect<double>(10, 0, 0, 5));
    EXPECT_EQ(a.Intersection(TRect<double>(11, 0, 5, 5)), TRect<double>());
}
