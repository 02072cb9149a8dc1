/*
 * Drives single animals by hand through choosing a state, turning, thinking, walking, dropping and
 * swimming, and checks position, direction, picture and script output along the way. The fixture
 * enters four prototype rows and two flat paths, and the expected numbers follow from these, so a
 * change to a row or a path changes the expectations. Tests update either the whole animal or just
 * its mover, rotater or thinker, with times in milliseconds. Where random choices matter the
 * shared generator is seeded first, and the number of draws is read off from the next value it
 * gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/app/Random.h"
#include "game/creatures/AnimalComponents.h"
#include "tests/game/creatures/AnimalFixture.h"

using kelvo::CAnimal;

namespace {

class AnimalBehaviour : public AnimalFixture {
protected:
    AnimalBehaviour()
    {
        // The rows share a height range of 600 to 700 and a min_z of 40, from which the tests work
        // out targets and layer depths. The two 100s in each think entry are the pauses before and
        // after the thinking animation.
        LoadPrototypes(Row("crab", "creeper",
                           R"(behavior="1 0 0" move="SWIM 30 1 1 0" rotate="SWIM" think="SWIM 100 100 1 1" scale="1 1"
                              min_z="40" max_z="60" min_y="600" max_y="700")")
            + Row("wide", "fish",
                R"(behavior="1 0 0 0 0" move="WIDE 10 1 1 1" rotate="WIDE" think="WIDE 100 100 1 0" scale="1 1"
                   min_z="40" max_z="60" min_y="600" max_y="700")")
            + Row("octopus", "octopus",
                R"(behavior="1 0 0" move="SWIM STILL 40 30 1 1 10" rotate="SWIM" think="SWIM 100 100 1 0"
                   scale="1 1" min_z="40" max_z="60" min_y="600" max_y="700")")
            + Row("walker", "bonus_creeper",
                R"(behavior="1 0 0" move="SWIM 30 1 1 0" rotate="SWIM" think="SWIM 100 100 1 0" scale="1 1"
                   min_z="40" max_z="60" min_y="600" max_y="700")"));
        // Both paths run level from (0, 700) to (900, 700), so the height of a walker does not
        // depend on its x. A crawler 20 pixels high has its centre at 690.
        CAnimal::s_Path = CAnimal::Path::Parse("0 700 900 700 ");
        CAnimal::s_BonusPath = CAnimal::Path::Parse("0 700 900 700 ");
    }

    static int32_t DrawAfter(uint32_t seed, int skipped)
    {
        // Code that has used n draws since the seed must leave the generator so that its next
        // value equals DrawAfter(seed, n). This call seeds anew, so the value to compare has to be
        // drawn and stored before it.
        kelvo::SeedRandom(seed);
        for (int i = 0; i < skipped; ++i)
            kelvo::Rand();
        return kelvo::Rand();
    }

    // Updates the animal in 10-ms steps while it falls, at most ten seconds.
    static void FallThrough(CAnimal& animal)
    {
        // The limit ends the loop even for an animal that never lands, so a caller has to check
        // m_IsFalling afterwards.
        for (int step = 0; step < 1000 && animal.m_IsFalling; ++step)
            animal.Update(10.0f);
    }
};

}

TEST_F(AnimalBehaviour, ChoosingAStateDrawsUntilItChangesAtMostSixTimes)
{
    CAnimal& crab = Create<kelvo::CCreeperAnimal>("crab");
    // With all the weight on moving, each draw gives MOVE again, and the controller gives up after
    // the sixth.
    kelvo::CCreeperController stubborn(&crab, "1 0 0");
    crab.m_State = CAnimal::MOVE;
    kelvo::SeedRandom(5);
    stubborn.ChooseState();
    EXPECT_EQ(crab.m_State, CAnimal::MOVE);
    int32_t const afterSix = kelvo::Rand();
    EXPECT_EQ(afterSix, DrawAfter(5, 6));

    kelvo::CCreeperController restless(&crab, "0 1 1");
    crab.m_State = CAnimal::TURN;
    // Turning and thinking weigh the same here, so six draws in a row could all give TURN, about
    // once in 64. The draws are fixed, though, because DrawAfter() above has just seeded the
    // generator; moving these lines would change them.
    restless.ChooseState();
    EXPECT_EQ(crab.m_State, CAnimal::THINK);

    // No weights: nothing is drawn and the state stays.
    kelvo::CCreeperController idle(&crab, "0 0 0");
    kelvo::SeedRandom(5);
    idle.ChooseState();
    EXPECT_EQ(crab.m_State, CAnimal::THINK);
    int32_t const first = kelvo::Rand();
    EXPECT_EQ(first, DrawAfter(5, 0));
}

TEST_F(AnimalBehaviour, TurningPlaysForwardFlipsAndPlaysBackward)
{
    auto& crab = Started<kelvo::CCreeperAnimal>("crab", Engine::Vector2(400.0f, 690.0f), false);
    int32_t const dir = crab.m_Dir;
    ASSERT_TRUE(crab.m_Rotater.Start());
    // The turn takes 800 ms: 400 forward, the flip, and 400 backward. That is why 399 ms more
    // still answers true and the last 1 ms answers false.
    EXPECT_TRUE(crab.m_Rotater.Update(400.0f));
    EXPECT_EQ(crab.m_Dir, -dir);
    EXPECT_TRUE(crab.m_Image.m_Flags & kelvo::CImage::BACKWARD_ANIMATION);
    EXPECT_EQ(bool(crab.m_Image.m_Flags & kelvo::CImage::MIRRORED), crab.m_Dir == -1);
    EXPECT_TRUE(crab.m_Rotater.Update(399.0f));
    EXPECT_FALSE(crab.m_Rotater.Update(1.0f));

    // Without a turn animation the flip comes at once.
    kelvo::CRotater still(&crab, "STILL");
    still.Start();
    // This is the second flip of the test, so the crab faces the way it did at the start.
    EXPECT_EQ(crab.m_Dir, dir);
    EXPECT_FALSE(still.Update(1.0f));
}

TEST_F(AnimalBehaviour, AThinkerWatchedByTheMouseHoldsItsMiddleFrame)
{
    auto& crab = Started<kelvo::CCreeperAnimal>("crab", Engine::Vector2(400.0f, 690.0f), false);
    kelvo::CThinker& thinker = crab.m_Thinker;
    thinker.Start();
    EXPECT_TRUE(crab.m_Image.m_Flags & kelvo::CImage::STOP_ANIMATION);
    EXPECT_TRUE(thinker.Update(100.0f));
    ASSERT_EQ(thinker.m_State, kelvo::CThinker::ANIMATION);
    // The animation's time counts down from 400, so its middle is at 200.
    EXPECT_EQ(thinker.m_Time, 400.0f);
    crab.m_IsUnderMouse = true;
    // 250 ms would take the time down to 150, past the middle, but under the mouse it is held at
    // 200 however long the updates are.
    thinker.Update(250.0f);
    thinker.Update(10.0f);
    thinker.Update(1000.0f);
    EXPECT_EQ(thinker.m_Time, 200.0f);
    EXPECT_EQ(crab.m_Image.GetFrame(), 2);
    crab.m_IsUnderMouse = false;
    // Once the mouse has gone the remaining 200 ms run off, followed by the last pause of 100 ms,
    // after which the thinker is done.
    EXPECT_TRUE(thinker.Update(200.0f));
    EXPECT_EQ(thinker.m_State, kelvo::CThinker::LAST_PAUSE);
    EXPECT_FALSE(thinker.Update(100.0f));
}

TEST_F(AnimalBehaviour, ACrawlerTurnsOnlyOnceItHasLeftThePlayWidth)
{
    auto& crab = Started<kelvo::CCreeperAnimal>("crab", Engine::Vector2(400.0f, 690.0f), false);
    crab.m_Dir = -1;
    crab.m_Pos.m_X = -21.0f;
    EXPECT_FALSE(crab.m_Mover.Update(10.0f));
    EXPECT_EQ(crab.m_Dir, 1);
    // The crab is put on the edge at -20 exactly; a step back from -21 would have given -20.7.
    EXPECT_EQ(crab.m_Pos.m_X, -20.0f);

    crab.m_Mover.Start();
    // 920 is still within the limit, so the crab walks on for one step: 30 pixels a second for 10
    // ms is 0.3 pixels.
    crab.m_Pos.m_X = 920.0f;
    EXPECT_TRUE(crab.m_Mover.Update(10.0f));
    EXPECT_EQ(crab.m_Dir, 1);
    EXPECT_FLOAT_EQ(crab.m_Pos.m_X, 920.3f);
    // It walks on the path, its centre half its height above it.
    EXPECT_EQ(crab.m_Pos.m_Y, 690.0f);
}

TEST_F(AnimalBehaviour, AClickTurnsAPlainCrawlerRoundWithASound)
{
    auto& crab = Started<kelvo::CCreeperAnimal>("crab", Engine::Vector2(400.0f, 690.0f), false);
    crab.SetClicked();
    // The click is noted first and taken up by the mover's next update, which starts the turn and
    // clears the flag so that one click gives one turn.
    EXPECT_TRUE(crab.m_Mover.Update(10.0f));
    EXPECT_EQ(crab.m_State, CAnimal::TURN);
    EXPECT_FALSE(crab.m_IsClicked);
    EXPECT_EQ(Played("SOUND_INTERACTIVE_ANIMAL"), 1);
}

TEST_F(AnimalBehaviour, TheDropFromHalfTheScreenTakesAbout1Point79Seconds)
{
    // The expected times fit an acceleration of 600: (200 + sqrt(200 * 200 + 2 * 600 * 600)) / 600
    // = 1071.78 / 600 = 1.7863. With the root at 0 only 200 / 600 remains, the same as 400 / 1200.
    EXPECT_NEAR(kelvo::DropFlightTime(600.0f, -200.0f), 1.7863f, 0.0005f);
    // A target out of reach far above clamps the discriminant at 0.
    EXPECT_FLOAT_EQ(kelvo::DropFlightTime(-1000.0f, -200.0f), 400.0f / 1200.0f);
}

TEST_F(AnimalBehaviour, ACrawlerDropsSplashesAndLandsOnThePath)
{
    auto& crab = Started<kelvo::CCreeperAnimal>("crab", Engine::Vector2(400.0f, 500.0f), true);
    Engine::Vector2 const target = crab.m_TargetPos;
    // The landing place lies 30 to 129 pixels to either side of where the drop starts.
    EXPECT_GE(std::fabs(target.m_X - 400.0f), 30.0f);
    EXPECT_LE(std::fabs(target.m_X - 400.0f), 129.0f);
    EXPECT_EQ(target.m_Y, 690.0f);
    FallThrough(crab);
    EXPECT_FALSE(crab.m_IsFalling);
    // The comparison is exact: the crab ends on the target itself and not wherever the last step
    // of 10 ms happened to take it.
    EXPECT_EQ(crab.m_Pos, target);
    std::string const drops = EventScriptText("drops");
    EXPECT_EQ(drops.substr(0, 5), "crab ");
    EXPECT_EQ(drops.substr(drops.size() - 5), " 590;");
}

TEST_F(AnimalBehaviour, AWideSwimmerFallsAtSeventyPixelsAndGrowsBackInTheWater)
{
    auto& fish = Started<kelvo::CFishAnimal>("wide", Engine::Vector2(400.0f, 500.0f), true);
    // The picture is 140 pixels wide, so a fall at 70 pixels means a scale of 0.5.
    EXPECT_EQ(fish.m_Scale, 0.5f);
    EXPECT_EQ(fish.m_Image.m_Dimensions.m_X, 70.0f);
    // The target leaves half the unshrunk height inside the range.
    EXPECT_GE(fish.m_TargetPos.m_Y, 610.0f);
    EXPECT_LE(fish.m_TargetPos.m_Y, 690.0f);
    float smallest = fish.m_Scale;
    bool grew = false;
    for (int step = 0; step < 1000 && fish.m_IsFalling; ++step) {
        fish.Update(10.0f);
        // A scale strictly between the two ends proves that the fish grows bit by bit; a jump from
        // 0.5 to 1 would leave this false.
        grew = grew || (fish.m_Scale > smallest && fish.m_Scale < 1.0f);
    }
    EXPECT_TRUE(grew);
    EXPECT_EQ(fish.m_Scale, 1.0f);
    EXPECT_EQ(fish.m_Image.m_Dimensions.m_X, 140.0f);
    EXPECT_NE(EventScriptText("drops").find("wide "), std::string::npos);
}

TEST_F(AnimalBehaviour, EnteringTheWaterAboveItsTargetStillTakesAMillisecond)
{
    CAnimal& crab = Create<kelvo::CCreeperAnimal>("crab");
    crab.m_Pos = Engine::Vector2(100.0f, 600.0f);
    crab.m_TargetPos = Engine::Vector2(100.0f, 500.0f);
    Engine::Vector2 vel(0.0f, 100.0f);
    float acc = 0.0f;
    // The target is 90 pixels above the water line, so there is no way down left to take time for.
    // The least time of 1 ms keeps the speed and acceleration worked out from it finite.
    EXPECT_EQ(kelvo::EnterWater(crab, vel, acc, 590.0f), 1.0f);
    EXPECT_EQ(crab.m_Pos.m_Y, 590.0f);
    EXPECT_TRUE(std::isfinite(acc));
    EXPECT_TRUE(std::isfinite(vel.m_X));
}

TEST_F(AnimalBehaviour, DeeperBonusCrawlersWalkHigherUpTheScreen)
{
    auto& walker = Create<kelvo::CBonusCreeperAnimal>("walker", true);
    walker.m_Layer = 50;
    walker.Update(0.0f);
    walker.m_Pos.m_X = 400.0f;
    walker.m_Mover.Update(10.0f);
    // The path at 700, ten layers deep at 2 pixels each, half of 20 pixels.
    EXPECT_EQ(walker.m_Pos.m_Y, 670.0f);
    walker.m_Mover.m_IsInteractive = true;
    walker.m_Mover.Update(10.0f);
    // An interactive walker stands 4 pixels lower on the screen than before, at 674 instead of
    // 670.
    EXPECT_EQ(walker.m_Pos.m_Y, 674.0f);
}

TEST_F(AnimalBehaviour, AnOctopusLeansForwardWhicheverWayItFaces)
{
    auto& octopus = Create<kelvo::COctopusAnimal>("octopus");
    octopus.m_IsFalling = false;
    octopus.m_Dir = 1;
    octopus.m_Pos = Engine::Vector2(400.0f, 650.0f);
    octopus.Update(0.0f);
    // The 10 is the last number of the octopus's move row; the sign follows m_Dir, which gives
    // about 0.174 facing one way and -0.174 the other.
    EXPECT_FLOAT_EQ(octopus.m_Angle, 10.0f * 0.017444444820284843f);
    octopus.m_Dir = -1;
    // The angle is set when the mover starts, so the new direction shows after this call.
    octopus.m_Mover.Start();
    EXPECT_FLOAT_EQ(octopus.m_Angle, -10.0f * 0.017444444820284843f);

    // One stroke leaves its height and comes back to it.
    float farthest = 0.0f;
    // A stroke lasts 400 ms. These 39 steps cover 390 of them, and the fortieth, after the loop,
    // has to bring the octopus back to exactly 650.
    for (int step = 0; step < 39; ++step) {
        octopus.m_Mover.Update(10.0f);
        farthest = std::max(farthest, std::fabs(octopus.m_Pos.m_Y - 650.0f));
    }
    EXPECT_GT(farthest, 1.0f);
    octopus.m_Mover.Update(10.0f);
    EXPECT_EQ(octopus.m_Pos.m_Y, 650.0f);
}

TEST_F(AnimalBehaviour, AnOctopusShowsItsHoverPictureWhileTheMouseIsOnIt)
{
    auto& octopus = Started<kelvo::COctopusAnimal>("octopus", Engine::Vector2(400.0f, 650.0f), false);
    Engine::Image* const swim = octopus.m_Image.m_Image;
    octopus.m_IsUnderMouse = true;
    octopus.m_Mover.Update(10.0f);
    // The move row names two pictures, SWIM and STILL; the second is shown under the mouse, and
    // the mover's update makes the change in both directions.
    EXPECT_EQ(octopus.m_Image.m_Image, kelvo::FindImageResource("STILL"));
    octopus.m_IsUnderMouse = false;
    octopus.m_Mover.Update(10.0f);
    EXPECT_EQ(octopus.m_Image.m_Image, swim);
}
