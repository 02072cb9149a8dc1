/*
 * Checks how the movers steer fish and sharks: the reactions to the mouse and to clicks, the
 * drift, and the shark's passes over the floating pieces. The constructor loads prototypes from
 * rows of text, and the tests make animals from them by id. Mostly the mover is stepped alone, so
 * that nothing else moves the animal. For sharks a test sets m_State, and often m_Dir, before
 * calling Start, which sets up speed and height for that state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "game/play/effects/ElementEffects.h"
#include "tests/game/creatures/AnimalFixture.h"

using kelvo::CAnimal;
using kelvo::CSharkMover;

namespace {

class FishMovers : public AnimalFixture {
protected:
    FishMovers()
    {
        // Strokes of five seconds, so that nothing ends while a test watches.
        LoadPrototypes(Fish("thinker", "fish", 0) + Fish("darter", "fish", 1) + Fish("goldy", "fish", 2)
            + Fish("bonus_goldy", "bonus_fish", 2)
            + Row("small", "bonus_fish", R"(move="STILL 100 10 10 1" scale="0.5 0.5")")
            + Row("shark", "shark",
                R"(behavior="1 0 0 0 0" move="SWIM JAW 100 5000 5000" rotate="SWIM" think="SWIM 100 100 1 0"
                   scale="1 1" min_z="40" max_z="60" min_y="600" max_y="700")")
            + Row("toothless", "shark",
                R"(behavior="1 0 0 0 0" move="STILL STILL 100 5000 5000" rotate="STILL" think="STILL 100 100 1 0"
                   scale="1 1" min_z="40" max_z="60" min_y="600" max_y="700")"));
    }

    // The number after the two stroke times is the reaction: 0 stops the fish under the mouse to
    // think, 1 makes it dart, and 2 lets a click toggle its golden glow.
    static std::string Fish(std::string const& id, std::string const& type, int reaction)
    {
        return Row(id, type,
            "behavior=\"1 0 0 0 0\" move=\"STILL 100 5000 5000 " + std::to_string(reaction)
                + "\" rotate=\"STILL\" think=\"STILL 100 100 1 0\" scale=\"1 1\" min_y=\"600\" max_y=\"700\"");
    }

    kelvo::CFishAnimal& Swimming(std::string const& id)
    {
        return Started<kelvo::CFishAnimal>(id, Engine::Vector2(450.0f, 650.0f), false);
    }

    // A shark at x, facing left, on its pass along the surface.
    kelvo::CSharkAnimal& Eating(std::string const& id, float x)
    {
        // The place given here is only a beginning: Start keeps x but lifts the shark to the
        // surface.
        auto& shark = Started<kelvo::CSharkAnimal>(id, Engine::Vector2(x, 650.0f), false);
        shark.m_Dir = -1;
        shark.m_Mover.m_State = CSharkMover::EATING;
        shark.m_Mover.Start();
        return shark;
    }

    // Runs the shark's mover in 10-ms steps while it makes its pass, at most
    // ten seconds.
    static void Pass(kelvo::CSharkAnimal& shark)
    {
        // The limit of 1000 steps keeps a shark that never ends its pass from hanging the test.
        for (int step = 0; step < 1000 && shark.m_Mover.m_State == CSharkMover::EATING; ++step)
            shark.m_Mover.Update(10.0f);
    }

    int Spreads()
    {
        int count = 0;
        for (auto const& effect : m_Level.m_Effects)
            count += dynamic_cast<kelvo::level_effects::CSpreadEffect*>(effect.get()) ? 1 : 0;
        return count;
    }
};

}

TEST_F(FishMovers, ADartDoublesTheSpeedOverItsRiseHoldsItAndComesBack)
{
    auto& fish = Swimming("darter");
    float const driftSpeed = fish.m_Mover.m_Vel.m_Y;
    fish.m_IsUnderMouse = true;
    fish.m_Mover.Update(100.0f);
    // The mouse touches the fish for one update only; the dart has to run its course without it.
    fish.m_IsUnderMouse = false;
    std::vector<float> steps;
    for (int step = 0; step < 11; ++step) {
        Engine::Vector2 const before = fish.m_Pos;
        fish.m_Mover.Update(100.0f);
        steps.push_back(std::round(fish.m_Pos.m_X - before.m_X));
        // The dart changes the speed along x alone; the vertical drift goes on at its old rate, a
        // tenth of the speed for each 100 ms.
        EXPECT_NEAR(fish.m_Pos.m_Y - before.m_Y, driftSpeed * 0.1f, 0.001f);
    }
    int32_t const dir = fish.m_Dir;
    // At 100 pixels per second a plain step is 10 pixels and a doubled one 20. The steps of 15 are
    // those in which the speed rises or falls, and the last two show the fish drifting as before.
    std::vector<float> expected = { 15, 20, 20, 20, 20, 20, 20, 20, 15, 10, 10 };
    for (float& step : expected)
        step *= static_cast<float>(dir);
    EXPECT_EQ(steps, expected);
}

TEST_F(FishMovers, AFishThatStopsForTheMouseStartsThinking)
{
    auto& fish = Swimming("thinker");
    fish.m_IsUnderMouse = true;
    // The result true and the time of 0 say that the stroke has ended, long before its five
    // seconds are over. The mover itself puts the fish into THINK, as nothing else is updated
    // here.
    EXPECT_TRUE(fish.m_Mover.Update(10.0f));
    EXPECT_EQ(fish.m_State, CAnimal::THINK);
    EXPECT_EQ(fish.m_Mover.m_Time, 0.0f);
}

TEST_F(FishMovers, ClicksToggleTheGoldenGlowWithASound)
{
    auto& fish = Swimming("goldy");
    fish.SetClicked();
    fish.Update(10.0f);
    EXPECT_TRUE(fish.m_Mover.m_IsGolden);
    EXPECT_EQ(Played("SOUND_INTERACTIVE_ANIMAL"), 1);
    // The glow pulses between its least and greatest size.
    EXPECT_GE(fish.m_Mover.m_FocusImage.m_Scale, 1.0f);
    EXPECT_LE(fish.m_Mover.m_FocusImage.m_Scale, 2.0f);
    Engine::Graphics g;
    fish.Draw(g);
    fish.SetClicked();
    fish.Update(10.0f);
    EXPECT_FALSE(fish.m_Mover.m_IsGolden);
    // Turning the glow off makes the sound as well, hence the second one.
    EXPECT_EQ(Played("SOUND_INTERACTIVE_ANIMAL"), 2);
}

TEST_F(FishMovers, AnEdgeEndsThePlainFishsGlowButNotTheBonusFishs)
{
    auto& fish = Swimming("goldy");
    auto& bonus = Create<kelvo::CBonusFishAnimal>("bonus_goldy", true);
    bonus.Update(0.0f);
    // The casts give the list one pointer type; the two classes differ, so it could not be deduced
    // from the bare addresses.
    for (CAnimal* animal : { static_cast<CAnimal*>(&fish), static_cast<CAnimal*>(&bonus) })
        animal->m_Pos.m_X = -21.0f;
    fish.m_Mover.m_IsGolden = true;
    bonus.m_Mover.m_IsGolden = true;
    fish.m_Mover.Update(10.0f);
    bonus.m_Mover.Update(10.0f);
    EXPECT_FALSE(fish.m_Mover.m_IsGolden);
    EXPECT_EQ(fish.m_Mover.m_State, 1);
    EXPECT_TRUE(bonus.m_Mover.m_IsGolden);
    EXPECT_EQ(bonus.m_Mover.m_State, 0);
}

TEST_F(FishMovers, GlowPeriodsUnderAMillisecondGiveNoPulse)
{
    // One period is a fraction below a millisecond and the other is 0, by which no time can be
    // divided. Both have to leave the pictures at their plain size.
    LoadConstants(R"(<constant group="interactive_goldy" name="back_image_time" value="0.5"/>
        <constant group="interactive_goldy" name="front_image_time" value="0"/>)");
    auto& fish = Swimming("goldy");
    fish.m_Mover.m_IsGolden = true;
    fish.Update(10.0f);
    EXPECT_EQ(fish.m_Mover.m_FocusImage.m_Scale, 1.0f);
    EXPECT_EQ(fish.m_Mover.m_GlowImage.m_Scale, 1.0f);
    Engine::Graphics g;
    fish.Draw(g);
}

TEST_F(FishMovers, AHalfSizedBonusFishSwimsAtAQuarterOfItsSpeed)
{
    auto& fish = Create<kelvo::CBonusFishAnimal>("small", true);
    fish.Update(0.0f);
    EXPECT_EQ(fish.m_Scale, 0.5f);
    // The scale counts twice: 100 * 0.5 * 0.5 is 25. The row gives 0.5 as both ends of the scale's
    // range, so the size is certain.
    EXPECT_EQ(fish.m_Mover.m_Vel.m_X, 25.0f);
    EXPECT_FALSE(fish.m_IsFalling);
}

TEST_F(FishMovers, SharkDriftStaysInsideItsRangeLessHalfItsHeight)
{
    auto& shark = Started<kelvo::CSharkAnimal>("shark", Engine::Vector2(450.0f, 650.0f), false);
    for (float y : { 600.0f, 610.0f, 650.0f, 690.0f, 700.0f }) {
        for (int i = 0; i < 20; ++i) {
            shark.m_Pos.m_Y = y;
            shark.m_Mover.m_State = CSharkMover::SWIMMING;
            shark.m_Mover.Start();
            // The speed is per second and the time in milliseconds, so this is the height at the
            // end of the stroke.
            float const end = y + shark.m_Mover.m_Vel.m_Y * shark.m_Mover.m_Time / 1000.0f;
            // The range of 600 to 700 less 10 at either end leaves 610 to 690. Starts at 600 and
            // 700 lie outside it and are run without a check of where they end.
            if (y >= 610.0f && y <= 690.0f) {
                EXPECT_GE(end, 609.99f);
                EXPECT_LE(end, 690.01f);
            }
        }
    }
}

TEST_F(FishMovers, TheSharksPassEatsEveryFloatingPieceWithASpreadAndASound)
{
    AddLanded({ 1, 2, 1, 3 });
    size_t const pieces = Stream().m_Elements.size();
    ASSERT_EQ(pieces, 4u);
    auto& shark = Eating("shark", 500.0f);
    // Along the surface at twice its speed, the jaw shut.
    EXPECT_EQ(shark.m_Pos.m_Y, 610.0f);
    // The speed is positive although the shark swims left; the direction is kept apart, in m_Dir.
    EXPECT_EQ(shark.m_Mover.m_Vel.m_X, 200.0f);
    EXPECT_TRUE(shark.m_Image.m_Flags & kelvo::CImage::STOP_ANIMATION);
    Pass(shark);
    EXPECT_TRUE(Stream().m_Elements.empty());
    EXPECT_EQ(Spreads(), 4);
    EXPECT_EQ(Played("SOUND_SHARK_EAT"), 4);
    // Past the left edge it turns and waits off screen at a new height.
    EXPECT_EQ(shark.m_Mover.m_State, CSharkMover::WAITING);
    EXPECT_EQ(shark.m_Dir, 1);
    EXPECT_GE(shark.m_Pos.m_Y, 610.0f);
    EXPECT_LE(shark.m_Pos.m_Y, 690.0f);
}

TEST_F(FishMovers, ASharkWithoutAnimationStillEatsAndTurnsAtOneAndAHalfWidths)
{
    AddLanded({ 1, 1 });
    auto& shark = Eating("toothless", 300.0f);
    Pass(shark);
    EXPECT_TRUE(Stream().m_Elements.empty());
    // At 200 pixels per second each step is 2 pixels, so the way from 300 ends exactly at -60, one
    // and a half times the width of 40.
    EXPECT_EQ(shark.m_Pos.m_X, -60.0f);
}

TEST_F(FishMovers, WhileTheLevelIsWonTheSharkEatsNothingAndBeginsNoPass)
{
    m_Level.m_State = kelvo::CLevel::WIN;
    AddLanded({ 1, 2 });
    auto& shark = Eating("shark", 300.0f);
    // Three seconds at the speed of a pass are 600 pixels, more than the way from 300 across the
    // pieces and off the left edge.
    for (int step = 0; step < 300; ++step)
        shark.m_Mover.Update(10.0f);
    EXPECT_EQ(Stream().m_Elements.size(), 2u);
    EXPECT_EQ(Played("SOUND_SHARK_EAT"), 0);

    // This shark is already off screen and facing away, so a single update decides between a pass
    // and a further wait.
    auto& hunter = Started<kelvo::CSharkAnimal>("shark", Engine::Vector2(-200.0f, 650.0f), false);
    hunter.m_Dir = -1;
    hunter.m_Mover.m_State = CSharkMover::HUNTING;
    hunter.m_Mover.Start();
    hunter.m_Mover.Update(10.0f);
    EXPECT_EQ(hunter.m_Mover.m_State, CSharkMover::WAITING);

    m_Level.m_State = kelvo::CLevel::NORMAL;
    hunter.m_Mover.m_State = CSharkMover::HUNTING;
    // The update above may have moved or turned the hunter, so place and direction are set again.
    // Only the level's state then differs from the first try.
    hunter.m_Pos.m_X = -200.0f;
    hunter.m_Dir = -1;
    hunter.m_Mover.Update(10.0f);
    EXPECT_EQ(hunter.m_Mover.m_State, CSharkMover::EATING);
    EXPECT_EQ(hunter.m_Dir, 1);
    EXPECT_EQ(hunter.m_Pos.m_Y, 610.0f);
}

TEST_F(FishMovers, ATakenBonusFreesItsSharkWhichDropsInAndEatsAFloatingPiece)
{
    // The static bonus table names the prototypes a bonus may free; with one entry the choice is
    // certain.
    kelvo::CCampaign::m_Bonuses[kelvo::CBonus::SHARK].m_Animals = { "shark" };
    AddLanded({ 1 });
    kelvo::CElement holder(1, kelvo::CBonus::SHARK, 0);
    holder.m_Pos = Engine::Vector2(450.0f, 300.0f);
    holder.m_Bonus.Award();
    ASSERT_EQ(m_Aquarium->m_Animals.size(), 1u);
    auto* shark = dynamic_cast<kelvo::CSharkAnimal*>(m_Aquarium->m_Animals.front().get());
    ASSERT_NE(shark, nullptr);
    // The shark appears at the x of the piece that held the bonus.
    EXPECT_EQ(shark->m_Pos.m_X, 450.0f);
    EXPECT_TRUE(shark->m_IsFalling);
    // It drops into the water, hunts off screen, comes back along the surface.
    for (int step = 0; step < 6000 && !Stream().m_Elements.empty(); ++step)
        shark->Update(10.0f);
    EXPECT_TRUE(Stream().m_Elements.empty());
    EXPECT_EQ(Played("SOUND_SHARK_EAT"), 1);
    EXPECT_NE(EventScriptText("drops").find("shark "), std::string::npos);
}
