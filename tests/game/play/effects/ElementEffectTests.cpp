/*
 * Checks the visual effects attached to an element: the glow's alpha curve, script timers, the
 * effects of a kind, bonus stars and the rainbow mask. Effects sit in the element's m_Effects list
 * and Update moves them on. An effect that ends during one update stays in the list, marked
 * finished, until the next update drops it, so tests that look for its removal call Update once
 * more. The plain TEST cases call free functions, while the fixture cases load resources and type
 * rows before they create elements.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/core/app/Random.h"
#include "game/play/effects/BonusEffect.h"
#include "game/play/effects/GlowEffects.h"
#include "game/play/effects/KindEffects.h"
#include "game/play/effects/RainbowEffect.h"
#include "game/play/element/Element.h"
#include "tests/game/core/RecordingImage.h"
#include "tests/game/play/ElementFixture.h"

using kelvo::CElement;
using namespace kelvo::element_effects;

TEST(GlowEnvelope, InsertAndBlinkAlphas)
{
    struct Case {
        // m_Left is the time still to run, so a glow starts with m_Left equal to m_Total. With 925
        // of 1000 ms left, 75 of the 150 fade ms have passed; half of 128 is 64, yet 63 is
        // expected, so the rounding is pinned too. In the 100 ms blink, 100 / 150 * 128 = 85.3
        // gives 85 right at the start, where a fade-in would give 0.
        float m_Total, m_Fade, m_Left;
        int32_t m_Peak, m_Alpha;
    };
    Case const cases[] = {
        // The insert glow: 400 ms, fading over 200 ms, up to 60.
        { 400, 200, 400, 60, 0 },
        { 400, 200, 300, 60, 29 },
        { 400, 200, 200, 60, 60 },
        { 400, 200, 100, 60, 29 },
        // A long blink rises over 150 ms, stays at 128 and falls over the last 150 ms.
        { 1000, 150, 1000, 128, 0 },
        { 1000, 150, 925, 128, 63 },
        { 1000, 150, 500, 128, 128 },
        { 1000, 150, 75, 128, 63 },
        // A blink shorter than its fades: the fade-out rule comes last and wins.
        { 100, 150, 100, 128, 85 },
        { 100, 150, 30, 128, 25 },
    };
    for (Case const& c : cases)
        EXPECT_EQ(GlowAlpha(c.m_Total, c.m_Fade, c.m_Left, c.m_Peak), c.m_Alpha) << c.m_Total << " " << c.m_Left;
}

TEST_F(ElementFixture, TimersFinishAndHandOver)
{
    Load();
    ReadTypes(Row("11"));
    CElement element(0, 0, 0);
    // A script's timer shows nothing for a + b milliseconds.
    element.add_blink_effect(300.0f, 200.0f);
    element.Update(499.0f, 499.0f);
    EXPECT_FALSE(element.m_Effects[0]->IsFinished());
    // 499 + 1 ms reaches 300 + 200 exactly, so the limit itself already counts as finished.
    element.Update(1.0f, 1.0f);
    EXPECT_TRUE(element.m_Effects[0]->IsFinished());
    element.Update(1.0f, 1.0f);
    EXPECT_TRUE(element.m_Effects.empty());
    // A delay of 0 hands the glow over at the first update.
    element.AddDelayedInsertEffect(0.0f);
    element.Update(1.0f, 1.0f);
    // The finished timer still stands at index 0 with the glow appended behind it; the next update
    // removes the timer alone.
    ASSERT_EQ(element.m_Effects.size(), 2u);
    EXPECT_NE(dynamic_cast<COnInsertEffect*>(element.m_Effects[1].get()), nullptr);
    element.Update(1.0f, 1.0f);
    EXPECT_EQ(element.m_Effects.size(), 1u);
}

TEST_F(ElementFixture, KindEffectsFinishWhenTheKindChanges)
{
    Load();
    ReadTypes(Row("11"));
    CElement water(0, 0, CElement::WATER);
    CElement fire(0, 0, CElement::FIRE);
    ASSERT_EQ(water.m_Effects.size(), 1u);
    EXPECT_NE(dynamic_cast<CWaterElementEffect*>(water.m_Effects[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<CFireElementEffect*>(fire.m_Effects[0].get()), nullptr);
    water.Update(10.0f, 10.0f);
    EXPECT_FALSE(water.m_Effects[0]->IsFinished());
    // The field is written directly, so the effect has to notice the new kind in its own next
    // update.
    water.m_TypeElement = CElement::PLAIN;
    water.Update(10.0f, 10.0f);
    EXPECT_TRUE(water.m_Effects[0]->IsFinished());
    water.Update(10.0f, 10.0f);
    EXPECT_TRUE(water.m_Effects.empty());
}

TEST_F(ElementFixture, StarCountFollowsTheCellsOfShapeZero)
{
    Load();
    ReadTypes(Row("11110") + Row("1"));
    kelvo::BonusEffectSettings& settings = kelvo::g_BonusEffectSettings;
    // The settings are global and outlive a test, so they go back to their defaults before single
    // values are changed.
    settings = kelvo::BonusEffectSettings();
    settings.m_MaxDelay = 100;
    struct Case {
        int32_t m_Type;
        float m_SizeK;
        size_t m_Stars;
    };
    // Four cells times 2.0 give 8 stars; one cell times 0.4 stays below a whole star and gives
    // none.
    Case const cases[] = { { 0, 2.0f, 8 }, { 1, 0.4f, 0 } };
    for (Case const& c : cases) {
        settings.m_SizeK = c.m_SizeK;
        CElement element(c.m_Type, 0, 0);
        EXPECT_EQ(CBonusEffect(element).GetStars().size(), c.m_Stars);
    }
    // An element with a bonus carries the effect; its bonus taken, the effect
    // finishes once the stars are idle.
    kelvo::CCampaign::m_Bonuses.resize(2);
    // A size factor of 0 leaves the effect without stars, so there is nothing to wait for and a
    // single update finishes it.
    settings.m_SizeK = 0.0f;
    CElement bonus(1, 1, 0);
    ASSERT_EQ(bonus.m_Effects.size(), 1u);
    bonus.m_Bonus.m_Type = kelvo::CBonus::NONE;
    bonus.Update(10.0f, 10.0f);
    EXPECT_TRUE(bonus.m_Effects[0]->IsFinished());
}

TEST(StarPoints, LieInsideTheirTriangle)
{
    kelvo::SeedRandom(2026);
    // i walks through the 25 cells of the 5 x 5 patch, which gives each cell 400 points; the
    // constant seed repeats the same points in every run.
    for (int i = 0; i < 10000; ++i) {
        int const column = i % 5;
        int const row = (i / 5) % 5;
        Engine::Vector2 const p = RandomPointInCell(column, row);
        float const x = p.m_X - 20.0f * column;
        float const y = p.m_Y - 35.0f * row;
        bool const up = (column + row) % 2 == 0;
        // Depth below the apex edge: 0 at the apex row, 35 at the base.
        float const depth = up ? y : 35.0f - y;
        // The triangle is 40 wide at its base and 35 high, so its half width grows evenly from the
        // apex: at depth 17.5 it is 10, and x may run from 10 to 30.
        float const halfWidth = depth * 20.0f / 35.0f;
        float const tolerance = 0.01f;
        ASSERT_GE(depth, -tolerance) << i;
        ASSERT_LE(depth, 35.0f + tolerance) << i;
        ASSERT_GE(x, 20.0f - halfWidth - tolerance) << i << " " << x << "," << y;
        ASSERT_LE(x, 20.0f + halfWidth + tolerance) << i << " " << x << "," << y;
    }
}

TEST(RainbowMask, EveryCelTakesTheElementsTransparency)
{
    // Two cels of 4 x 2 around an element picture of 2 x 2 (offset 1, 0).
    Engine::MemoryImage rainbow;
    rainbow.Create(8, 2);
    for (int i = 0; i < 16; ++i)
        rainbow.GetBits()[i] = 0xFF123456u;
    Engine::MemoryImage element;
    element.Create(2, 2);
    uint32_t const elementPixels[] = { 0xFF000000u, 0x00000000u, 0x80000000u, 0x10000000u };
    std::copy(std::begin(elementPixels), std::end(elementPixels), element.GetBits());
    // Element alpha 0x80 gives 128 + 200 - 255 = 73 = 0x49, while 0x10 gives -39 and is clamped to
    // 0. Columns 0 and 3 of each cel lie outside the element and lose all their alpha.
    MaskRainbow(rainbow, 2, element, 200);
    // Alpha max(0, element alpha + 200 - 255); colour kept.
    uint32_t const row0[] = { 0x00123456u, 0xC8123456u, 0x00123456u, 0x00123456u };
    uint32_t const row1[] = { 0x00123456u, 0x49123456u, 0x00123456u, 0x00123456u };
    for (int cel = 0; cel < 2; ++cel) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(rainbow.GetBits()[cel * 4 + x], row0[x]) << cel << " " << x;
            EXPECT_EQ(rainbow.GetBits()[8 + cel * 4 + x], row1[x]) << cel << " " << x;
        }
    }
}

TEST_F(ElementFixture, AFadingRainbowStandsStill)
{
    AddImage(
        "IMAGE_EFFECTS_RAINBOW", 120, 35, [](int, int) { return 0xFFFF0000u; }, "cols=\"2\"");
    AddConstant("rainbow_effect", "alpha", "255");
    Load();
    ReadTypes(Row("11"));
    CElement element(0, 0, CElement::RAINBOW);
    ASSERT_EQ(element.m_Effects.size(), 1u);
    auto& rainbow = dynamic_cast<CRainbowEffect&>(*element.m_Effects[0]);
    RecordingImage target;
    Engine::Graphics g(&target);
    // 200 comes first, so the pass with 255 also shows that a stopped sprite starts moving again.
    for (int32_t const alpha : { 200, 255 }) {
        element.m_Image.SetAlpha(alpha);
        rainbow.DrawOver(g, element);
        bool const still = alpha < 255;
        EXPECT_EQ((rainbow.GetSprite().m_Flags & kelvo::CImage::STOP_ANIMATION) != 0, still) << alpha;
        EXPECT_EQ((rainbow.GetSprite().m_Flags & kelvo::CImage::SMOOTH_ANIMATION) != 0, !still) << alpha;
    }
    // Fading drops every effect but the rainbow.
    element.AddBlinkEffect(100);
    // The blink goes at the call itself, without an update; the rainbow must remain the same
    // object, not a new one.
    element.fade(100);
    ASSERT_EQ(element.m_Effects.size(), 1u);
    EXPECT_EQ(element.m_Effects[0].get(), &rainbow);
}
