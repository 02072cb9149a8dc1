/*
 * Steps a bird controller by hand and checks launches, flight, the script's notice, hits and the
 * trophy. Time goes in as milliseconds through Update, whose second argument says whether the
 * level is paused. StartWith comes first in the tests of the level's controller, as it hands over
 * the launch chance and the speeds: a chance of 0 leaves Spawn as the source of birds, while 1000
 * makes every roll launch one. The table of bird kinds is static, so the fixture fills it on the
 * way in and clears it on the way out.
 */
#include <gtest/gtest.h>

#include "game/core/app/Random.h"
#include "game/creatures/BirdController.h"
#include "game/play/effects/FadeImageEffect.h"
#include "game/play/effects/ScoreEffects.h"
#include "game/screens/player/TrophyRoom.h"
#include "tests/game/play/level/LevelFixture.h"

using kelvo::CBird;
using kelvo::CBirdController;
using kelvo::CLevel;

namespace {

// A running level whose campaign record launches birds of two kinds, 40 by 20
// pixels, flying between y = 100 and 150; the event script counts
// "on_bird_created" and keeps its last arguments. Two birds hit gain the bird
// trophy.
class Birds : public LevelFixture {
protected:
    Birds()
    {
        AddImage("BIRD_A", 40, 20, [](int, int) { return 0xFF2040A0u; });
        AddImage("BIRD_B", 40, 20, [](int, int) { return 0xFFA04020u; });
        AddConstant("bird", "hint_time", "300");
        AddConstant("conditions_get_trophy", "15", "2");
        CBirdController::s_BirdInfos = { { "BIRD_A", 100, 150, 20, 250, -1 }, { "BIRD_B", 100, 150, 20, 400, -1 } };
    }

    ~Birds() override { CBirdController::s_BirdInfos.clear(); }

    void StartWith(int32_t chance)
    {
        PrepareRunning();
        RunScript("created = 0; function on_bird_created(id, x, y) created = created + 1; lastId = id; lastX = x end");
        kelvo::CCampaign::CLevelInfo record;
        // After the chance come the speeds by kind, in pixels per second: 100 for kind 0, 200 for
        // kind 1 and 0 for kind 2, which therefore cannot fly even with a row in the table.
        record.m_BirdSettings = { chance, 100, 200, 0 };
        Controller().StartLevel(record);
        // Seeding comes last, so a test's own launches draw the same numbers whatever the set-up
        // has drawn before.
        kelvo::SeedRandom(7);
    }

    CBirdController& Controller() { return m_Level.m_BirdController; }

    // The reference is to the controller's own bird. An Update that removes a dead or departed
    // bird ends its use.
    CBird& Spawn(int32_t kind = 0)
    {
        Controller().SpawnBird(kind);
        EXPECT_FALSE(Controller().m_Birds.empty());
        return Controller().m_Birds.back();
    }

    // A hit of the bird's centre through the level, with a free cursor.
    bool ClickOn(CBird const& bird)
    {
        Cursor().SetState(kelvo::CCursor::FREE);
        return Click(bird.m_Pos);
    }

    int Created() { return std::stoi(Global("created")); }
};

}

TEST_F(Birds, EveryWholeSecondRollsOnceAndTheRestStays)
{
    StartWith(1000);
    // 2500 ms hold two whole seconds, so two rolls and a rest of 500. The next 499 make 999, still
    // no roll, and one more millisecond completes the third second.
    Controller().Update(2500.0f, false);
    EXPECT_EQ(Controller().m_Birds.size(), 2u);
    EXPECT_FLOAT_EQ(Controller().m_Timer, 500.0f);
    Controller().Update(499.0f, false);
    EXPECT_EQ(Controller().m_Birds.size(), 2u);
    Controller().Update(1.0f, false);
    EXPECT_EQ(Controller().m_Birds.size(), 3u);
    // The total in the profile goes up at the launch; m_CountBirds, in contrast, goes up at a hit.
    EXPECT_EQ(m_Profile.m_TotalCountBirds, 3);
}

TEST_F(Birds, AChanceOfNothingLaunchesNothing)
{
    StartWith(0);
    for (int second = 0; second < 20; ++second)
        Controller().Update(1000.0f, false);
    EXPECT_TRUE(Controller().m_Birds.empty());
}

TEST_F(Birds, OnlyKindsWithARowAndASpeedFly)
{
    // This row gives kind 2 a picture but no speed. With it the loop covers a kind below the
    // table, one that has only a row, and one beyond the table.
    CBirdController::s_BirdInfos.push_back({ "BIRD_A", 100, 150, 20, 10, -1 });
    StartWith(0);
    for (int32_t kind : { -1, 2, 3 })
        Controller().SpawnBird(kind);
    EXPECT_TRUE(Controller().m_Birds.empty());
    // A bonus level never starts its controller: no speeds, no birds.
    CBirdController bonus;
    bonus.SpawnBird(0);
    EXPECT_TRUE(bonus.m_Birds.empty());
}

TEST_F(Birds, ABirdCrossesWithinItsBandAndFacesItsWay)
{
    StartWith(0);
    bool sawLeft = false;
    bool sawRight = false;
    for (int i = 0; i < 40; ++i) {
        CBird& bird = Spawn(i % 2);
        EXPECT_GE(bird.m_Pos.m_Y, 100.0f);
        EXPECT_LT(bird.m_Pos.m_Y, 150.0f);
        // Over the 877 pixels the height changes by a whole number in [-20, 20).
        float const dy = bird.m_Speed.m_Y / std::abs(bird.m_Speed.m_X) * CBird::kSkyWidth;
        EXPECT_GE(dy, -20.5f);
        EXPECT_LT(dy, 20.0f);
        bool const left = bird.m_Speed.m_X < 0.0f;
        EXPECT_FLOAT_EQ(std::abs(bird.m_Speed.m_X), i % 2 ? 200.0f : 100.0f);
        // The start is the edge the bird flies away from: the right one, at kSkyWidth, when it
        // heads left.
        EXPECT_EQ(bird.m_Pos.m_X, left ? CBird::kSkyWidth : 0.0f);
        EXPECT_EQ((bird.m_Image.m_Flags & kelvo::CImage::MIRRORED) != 0, left);
        EXPECT_NE(bird.m_Image.m_Flags & kelvo::CImage::CENTER_POS, 0);
        (left ? sawLeft : sawRight) = true;
    }
    EXPECT_TRUE(sawLeft && sawRight);
}

TEST_F(Birds, ABirdIsRemovedOncePastTheEdge)
{
    StartWith(0);
    CBird& bird = Spawn(1);
    bird.m_Speed.m_X = bird.m_Speed.m_X < 0.0f ? -200.0f : 200.0f;
    // 877 + 40 pixels at 200 per second: gone after 4.6 s, not before.
    Controller().Update(4500.0f, false);
    // 4.5 s at 200 per second cover 900 of the 917 pixels; the next 0.2 s bring it to 940.
    EXPECT_EQ(Controller().m_Birds.size(), 1u);
    Controller().Update(200.0f, false);
    EXPECT_TRUE(Controller().m_Birds.empty());
}

TEST_F(Birds, ALostLevelStopsNewBirdsButLetsTheFlyingOnesGo)
{
    StartWith(1000);
    CBird& bird = Spawn();
    float const x = bird.m_Pos.m_X;
    m_Level.m_State = CLevel::LOSE;
    // Three seconds would bring three sure launches in play. The bird itself flies 300 of its 917
    // pixels, so it is still there to be counted.
    Controller().Update(3000.0f, true);
    ASSERT_EQ(Controller().m_Birds.size(), 1u);
    EXPECT_NE(bird.m_Pos.m_X, x);
    EXPECT_FLOAT_EQ(Controller().m_Timer, 0.0f);
    // A paused level in play holds its birds and rolls nothing.
    m_Level.m_State = CLevel::NORMAL;
    float const held = bird.m_Pos.m_X;
    Controller().Update(3000.0f, true);
    EXPECT_EQ(bird.m_Pos.m_X, held);
    EXPECT_EQ(Controller().m_Birds.size(), 1u);
}

TEST_F(Birds, TheScriptHearsOfEachBirdOnce)
{
    StartWith(0);
    CBird& flying = Spawn();
    Controller().Update(299.0f, false);
    EXPECT_EQ(Created(), 0);
    Controller().Update(1.0f, false);
    EXPECT_EQ(Created(), 1);
    EXPECT_EQ(Global("lastId"), "20");
    // The script hears the place the bird has after the move of that same update, not the one
    // before it.
    EXPECT_EQ(std::stof(Global("lastX")), flying.m_Pos.m_X);
    Controller().Update(500.0f, false);
    flying.Hit();
    EXPECT_EQ(Created(), 1);
    // A bird hit before its hint time tells of itself at the hit.
    CBird& early = Spawn();
    early.Hit();
    EXPECT_EQ(Created(), 2);
    // A bird that was hit can no longer be hit, though it stays in the list until a later update.
    EXPECT_FALSE(early.HitTest(static_cast<int32_t>(early.m_Pos.m_X), static_cast<int32_t>(early.m_Pos.m_Y)));
    Controller().Update(1000.0f, false);
    EXPECT_EQ(Created(), 2);
}

TEST_F(Birds, ADisabledControllerLaunchesNothingButItsBirdsFlyOn)
{
    StartWith(1000);
    CBird& bird = Spawn();
    float const x = bird.m_Pos.m_X;
    Controller().Disable(true);
    EXPECT_TRUE(Controller().IsDisabled());
    Controller().Update(3000.0f, false);
    // A launch asked for through the level is refused as well, not just the controller's own
    // rolls.
    m_Level.CreateBird(0);
    ASSERT_EQ(Controller().m_Birds.size(), 1u);
    EXPECT_NE(bird.m_Pos.m_X, x);
    Controller().Disable(false);
    m_Level.CreateBird(0);
    EXPECT_EQ(Controller().m_Birds.size(), 2u);
}

TEST_F(Birds, AHitScoresFadesAndCounts)
{
    StartWith(0);
    CBird& bird = Spawn(1);
    Controller().Update(100.0f, false);
    int32_t const score = Score();
    ASSERT_TRUE(ClickOn(bird));
    EXPECT_EQ(Score(), score + 400);
    EXPECT_TRUE(bird.IsDead());
    EXPECT_EQ(m_Profile.m_CountBirds, 1);
    ASSERT_EQ(EffectsOf<kelvo::level_effects::CFadeImageEffect>(m_Level.m_Effects).size(), 1u);
    EXPECT_EQ(EffectsOf<kelvo::level_effects::CFloatingScoreEffect>(m_Level.m_TextEffects).size(), 1u);
    // A hit only marks the bird as dead; the next update takes it out of the list.
    Controller().Update(10.0f, false);
    EXPECT_TRUE(Controller().m_Birds.empty());
}

TEST_F(Birds, AHitThatGainsATrophyOpensTheRoom)
{
    StartWith(0);
    int rooms = 0;
    kelvo::CPlay::s_RunModal = [&rooms](Engine::Dialog* dialog, int) {
        // The hook stands in for the modal loop, so it has to delete the dialog it is handed.
        rooms += dynamic_cast<kelvo::CTrophyRoom*>(dialog) != nullptr;
        delete dialog;
        return 0;
    };
    ASSERT_TRUE(ClickOn(Spawn()));
    EXPECT_EQ(rooms, 0);
    ASSERT_TRUE(ClickOn(Spawn()));
    EXPECT_EQ(rooms, 1);
    // The conditions count trophies from 1 and the flags from bit 0, so trophy 15 is bit 14.
    EXPECT_NE(m_Profile.m_TrophyFlags & (1u << 14), 0u);
}
