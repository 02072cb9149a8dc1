/*
 * Follows single lightning clouds through their life: they approach, hunt for a piece, strike it,
 * hunt again and leave once the shots are used or nothing is ahead. Most tests make a light cloud
 * with MakeCloud or a hunting one with DarkCloud, set fields to reach the wanted moment, then call
 * Update and look at state, target, pictures and pieces. Others cover clicks, events, the glow,
 * the building of the pictures and the drawing. Darkening time, strike size and rings are static,
 * so a test sets them before the step that uses them. Start comes before any cloud is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/d3d/TextureData.h"
#include "engine/graphics/d3d/TextureFormat.h"
#include "game/core/app/Random.h"
#include "game/play/effects/ElementEffects.h"
#include "tests/game/creatures/CloudFixture.h"

using kelvo::CLightningCloud;
using kelvo::CLightningCloudEffect;

namespace {

// Adds a run over a cloud's whole life. It notes the state once per update, so a state entered and
// left within one step does not show in the list.
class LightningCloud : public CloudFixture {
protected:
    // Updates in steps of dt until the cloud is dead, at most limit ms; the
    // states in the order the cloud went through them.
    std::vector<int32_t> RunToTheEnd(CLightningCloud& cloud, float dt = 10.0f, float limit = 60000.0f)
    {
        // Starting with the present state keeps the list from being empty, which back() below
        // needs.
        std::vector<int32_t> states{ cloud.m_State };
        // The limit ends the loop for a cloud that never dies: at the default step that is 6000
        // updates.
        for (float time = 0.0f; time < limit && !cloud.IsDead(); time += dt) {
            cloud.Update(dt, false);
            if (cloud.m_State != states.back())
                states.push_back(cloud.m_State);
        }
        return states;
    }
};

}

TEST_F(LightningCloud, ComesInDarkensStrikesTwiceAndLeavesOverTheEdge)
{
    Start();
    for (int32_t column : { 1, 3, 5 })
        Put(column);
    CLightningCloud cloud = MakeCloud(0.0f, 200.0f);
    EXPECT_EQ(cloud.m_Pos.m_X, -40.0f); // a picture's width left of the edge
    EXPECT_EQ(cloud.m_Image.m_Alpha, 255);
    EXPECT_EQ(cloud.m_DarkImage.m_Alpha, 0);
    std::vector<int32_t> const states = RunToTheEnd(cloud);
    using C = CLightningCloud;
    // After the second strike the cloud goes back to hunting once more, and only there turns to
    // leaving.
    EXPECT_EQ(states,
        (std::vector<int32_t>{
            C::Approaching, C::Hunting, C::Striking, C::Hunting, C::Striking, C::Hunting, C::Leaving }));
    EXPECT_TRUE(cloud.IsDead());
    EXPECT_GT(cloud.m_Pos.m_X, 877.0f);
    // Counts the shots fired, not those remaining: it stands at 2 after two strikes.
    EXPECT_EQ(cloud.m_LeftShootCount, 2);
    // The strikes took pieces.
    EXPECT_LT(PieceCount(), 3u);
    // It turned light again on its way out.
    EXPECT_EQ(cloud.m_LeftTimeCloud, CLightningCloud::s_DarkTime);
    EXPECT_EQ(cloud.m_Image.m_Alpha, 255);
    EXPECT_EQ(Raised("on_cloud_darkening"), 1);
}

TEST_F(LightningCloud, AimsAtThePieceAheadWithinAHundredPixelsAndGivesUpWhenNothingIsAhead)
{
    Start();
    Put(2); // its cell point near x 140
    struct Case {
        char const* m_Name;
        float m_X; // the cloud's left edge; its middle is 20 further
        float m_Speed;
        bool m_Aims;
        int32_t m_State;
    } const cases[] = {
        { "right, piece in the near strip", 60.0f, 100.0f, true, CLightningCloud::Hunting },
        { "right, piece far ahead", -100.0f, 100.0f, false, CLightningCloud::Hunting },
        { "right, piece behind", 200.0f, 100.0f, false, CLightningCloud::Leaving },
        { "left, piece in the near strip", 150.0f, -100.0f, true, CLightningCloud::Hunting },
        { "left, piece far ahead", 400.0f, -100.0f, false, CLightningCloud::Hunting },
        { "left, piece behind", 60.0f, -100.0f, false, CLightningCloud::Leaving },
    };
    for (Case const& c : cases) {
        // With the middle 20 further right, the piece near 140 is 60 ahead in the first case, so
        // it is aimed at. In the second it is 220 ahead: too far to aim, but reason to go on
        // hunting. In the third the middle is at 220, past the piece, and the cloud leaves.
        CLightningCloud cloud = DarkCloud(c.m_X, c.m_Speed);
        cloud.m_Speed.m_X = 0.0f; // stays where it is, but looks the way it drifted
        cloud.m_Pos.m_X = c.m_X;
        // The look ahead goes by the sign of the speed, so keep a tiny one.
        cloud.m_Speed.m_X = c.m_Speed > 0.0f ? 1e-9f : -1e-9f;
        cloud.Update(10.0f, false);
        EXPECT_EQ(cloud.m_State, c.m_State) << c.m_Name;
        // A target with x 0 stands for no target.
        EXPECT_EQ(cloud.m_Target.m_X != 0.0f, c.m_Aims) << c.m_Name;
    }
}

TEST_F(LightningCloud, AStrikeStopsOnceTheSizesReachTheStrikeSize)
{
    struct Case {
        // Each of the three pieces counts 1 towards the strike size, so sizes 1 and 2 stop early,
        // while 100 is never reached and all three go.
        int32_t m_StrikeSize;
        size_t m_Destroyed;
    } const cases[] = { { 1, 1 }, { 2, 2 }, { 100, 3 } };
    Start();
    CLightningCloud::s_StrikeRings = 2; // both neighbours in reach
    for (Case const& c : cases) {
        for (int32_t column : { 2, 3, 4 })
            Put(column);
        CLightningCloud::s_StrikeSize = c.m_StrikeSize;
        CLightningCloud cloud = DarkCloud(100.0f, -1e-9f);
        // Aimed at the middle piece, which the cloud has reached.
        kelvo::CGrid::Cell const& middle = LevelCell(3);
        cloud.m_Target = kelvo::CGrid::GetCellPoint(middle);
        // The middle is then at target - 30 + 20, which is 10 beyond the target for a cloud
        // drifting left, so this one update strikes.
        cloud.m_Pos.m_X = cloud.m_Target.m_X - 30.0f; // its middle just past the target
        cloud.Update(10.0f, false);
        EXPECT_EQ(cloud.m_State, CLightningCloud::Striking) << c.m_StrikeSize;
        EXPECT_EQ(3 - PieceCount(), c.m_Destroyed) << c.m_StrikeSize;
        // Each destroyed piece leaves one effect of its own with the cloud.
        EXPECT_EQ(cloud.m_StrikeEffects.size(), c.m_Destroyed) << c.m_StrikeSize;
        // A strike starts the glow's bright half.
        EXPECT_EQ(cloud.m_Effect->m_Time, 0.5f * cloud.m_Effect->m_Period);
        // The smaller strikes leave pieces standing, which would spoil the count of the next case.
        ClearPieces();
    }
}

TEST_F(LightningCloud, AimsAnewWhenItsPieceHasGone)
{
    Start();
    Put(2);
    Put(4);
    CLightningCloud cloud = DarkCloud(200.0f, -1e-9f);
    cloud.m_Target = kelvo::CGrid::GetCellPoint(LevelCell(6)); // no piece there
    // Column 2's piece, near x 140, is also within 100 pixels of the middle at 220. The fixed seed
    // makes any draw between the two repeat from run to run.
    kelvo::SeedRandom(1);
    cloud.Update(10.0f, false);
    EXPECT_EQ(cloud.m_State, CLightningCloud::Hunting);
    // The piece of column 4 lies in the near strip left of the middle (x 220).
    EXPECT_EQ(cloud.m_Target, kelvo::CGrid::GetCellPoint(LevelCell(4)));
    // Aiming anew takes up the update: the strike does not follow in the same step.
    EXPECT_EQ(PieceCount(), 2u);
}

TEST_F(LightningCloud, AWonOrEndingLevelSendsItAwayALostOneDoesNot)
{
    Start();
    struct Case {
        int32_t m_LevelState;
        int32_t m_State;
    } const cases[] = {
        { kelvo::CLevel::WIN, CLightningCloud::Leaving },
        { kelvo::CLevel::ENDING, CLightningCloud::Leaving },
        { kelvo::CLevel::LOSE, CLightningCloud::Approaching },
        { kelvo::CLevel::DANGER, CLightningCloud::Approaching },
    };
    for (Case const& c : cases) {
        m_Level.m_State = c.m_LevelState;
        // A new cloud for each case, since one sent away by WIN would still be leaving in the
        // next.
        CLightningCloud cloud = MakeCloud(400.0f, -100.0f);
        cloud.Update(10.0f, false);
        EXPECT_EQ(cloud.m_State, c.m_State) << c.m_LevelState;
    }
}

TEST_F(LightningCloud, WhilePausedOnlyALeavingCloudMovesAndItsStrikeEffectsRunOn)
{
    Start();
    Put(3);
    CLightningCloud approaching = MakeCloud(400.0f, -100.0f);
    CLightningCloud leaving = MakeCloud(400.0f, -100.0f);
    // Destroy sends the cloud away, it does not remove it: it still has to drift out.
    leaving.Destroy();
    CLightningCloud hunting = DarkCloud(300.0f, -100.0f);
    kelvo::CElement const* piece = m_Level.m_GridContainer.GetElementAt(
        static_cast<int32_t>(LevelCell(3).center.m_X), static_cast<int32_t>(LevelCell(3).center.m_Y));
    // The effect below is built from *piece, so the test must end here if there is none.
    ASSERT_NE(piece, nullptr);
    auto effect
        = std::make_shared<kelvo::level_effects::CSpreadEffect>(*piece, 100, Engine::Vector2(-1.0f, -1.0f), 1.0f, -1);
    hunting.m_StrikeEffects.push_back(effect);
    // 200 ms in all, twice the life of the strike effect.
    for (int i = 0; i < 20; ++i) {
        approaching.Update(10.0f, true);
        leaving.Update(10.0f, true);
        hunting.Update(10.0f, true);
    }
    EXPECT_EQ(approaching.m_Pos.m_X, 400.0f);
    EXPECT_EQ(approaching.m_LeftTimeBeginDark, 0);
    EXPECT_EQ(hunting.m_Pos.m_X, 300.0f);
    // The piece of column 3 is there to be aimed at, but a paused cloud does not look for one.
    EXPECT_EQ(hunting.m_Target, Engine::Vector2());
    // At -100 pixels a second, 200 ms move the cloud 20 pixels to the left.
    EXPECT_NEAR(leaving.m_Pos.m_X, 380.0f, 1e-3);
    // The cloud was light when it was sent away, and the time does not climb past s_DarkTime.
    EXPECT_EQ(leaving.m_LeftTimeCloud, CLightningCloud::s_DarkTime);
    // The 100-ms effect ran out while the game was paused.
    EXPECT_TRUE(hunting.m_StrikeEffects.empty());
}

TEST_F(LightningCloud, HalfMillisecondStepsNeverCountTowardsTheDarkening)
{
    Start();
    CLightningCloud cloud = MakeCloud(400.0f, -100.0f);
    for (int i = 0; i < 1000; ++i)
        cloud.Update(0.5f, false);
    EXPECT_EQ(cloud.m_State, CLightningCloud::Approaching);
    // The count is kept in whole milliseconds and each step of 0.5 adds 0, so even 500 ms do not
    // reach the 100 after which darkening begins. The position uses the fraction and moves on by
    // 50.
    EXPECT_EQ(cloud.m_LeftTimeBeginDark, 0);
    EXPECT_NEAR(cloud.m_Pos.m_X, 350.0f, 0.05); // summed in single precision
}

TEST_F(LightningCloud, RaisesItsDarkeningEventOnceWhetherHalfDarkOrClickedFirst)
{
    Start();
    CLightningCloud darkened = MakeCloud(400.0f, 0.0f);
    for (int i = 0; i < 10; ++i)
        darkened.Update(10.0f, false); // approach
    EXPECT_EQ(Raised("on_cloud_darkening"), 0);
    // Takes 100 of the 200 ms of darkening. The event needs less than half to be left, so it comes
    // only with the next millisecond.
    darkened.Update(100.0f, false); // half dark is not less than half
    EXPECT_EQ(Raised("on_cloud_darkening"), 0);
    darkened.Update(1.0f, false);
    EXPECT_EQ(Raised("on_cloud_darkening"), 1);
    // The script gets the cloud's middle as text: 400 plus half the width of 40.
    EXPECT_EQ(Global("cloud_x"), "420");
    darkened.Destroy();
    EXPECT_EQ(Raised("on_cloud_darkening"), 1);
    EXPECT_EQ(darkened.m_State, CLightningCloud::Leaving);

    CLightningCloud clicked = MakeCloud(300.0f, 0.0f);
    // Hunting but not yet darkened, so the event is still due when the cloud is clicked.
    clicked.m_State = CLightningCloud::Hunting;
    clicked.Destroy();
    EXPECT_EQ(Raised("on_cloud_darkening"), 2);
    EXPECT_EQ(Global("cloud_x"), "320");
    // Another 500 ms, more than the whole darkening time, must not raise the event again.
    for (int i = 0; i < 50; ++i)
        clicked.Update(10.0f, false);
    EXPECT_EQ(Raised("on_cloud_darkening"), 2);
}

TEST_F(LightningCloud, OnlyADarkCloudIsHit)
{
    Start();
    CLightningCloud cloud = MakeCloud(300.0f, 0.0f);
    EXPECT_FALSE(cloud.HitTest(310, 110)); // approaching
    cloud.m_State = CLightningCloud::Hunting;
    EXPECT_TRUE(cloud.HitTest(300, 100));
    // The last pixel inside. The box runs from 300 up to but not including 340, and from 100 up to
    // but not including 120.
    EXPECT_TRUE(cloud.HitTest(339, 119));
    EXPECT_FALSE(cloud.HitTest(340, 110));
    EXPECT_FALSE(cloud.HitTest(310, 120));
    cloud.m_State = CLightningCloud::Striking;
    EXPECT_TRUE(cloud.HitTest(310, 110));
    // The cloud is still striking here, so it is the dead flag alone that refuses the hit.
    cloud.m_Dead = true;
    EXPECT_FALSE(cloud.HitTest(310, 110));
    cloud.m_Dead = false;
    cloud.m_State = CLightningCloud::Leaving;
    EXPECT_FALSE(cloud.HitTest(310, 110));
}

TEST_F(LightningCloud, AClickOnTheLevelScoresTheCloudAndDrivesItAway)
{
    Start();
    // The level's own controller, because the click goes through the level and has to find the
    // cloud there.
    Controller& clouds = m_Level.m_LightningCloudController;
    clouds.m_Clouds.push_back(DarkCloud(300.0f, -100.0f));
    int32_t const before = Score();
    EXPECT_TRUE(Click(Engine::Vector2(310.0f, 110.0f)));
    EXPECT_EQ(Score(), before + 50);
    EXPECT_EQ(clouds.m_Clouds.front().m_State, CLightningCloud::Leaving);
    EXPECT_EQ(m_Level.m_TextEffects.size(), 1u);
    // A leaving cloud is not clicked again.
    EXPECT_FALSE(Click(Engine::Vector2(310.0f, 110.0f)));
}

TEST_F(LightningCloud, ThePlainAndTheDarkPictureCrossFadeWithTheLightness)
{
    Start();
    struct Case {
        float m_Darkened; // ms of darkening out of 200
        int32_t m_Plain;
        int32_t m_Dark;
    } const cases[]
        = { { 0.0f, 255, 0 }, { 50.0f, 255, 127 }, { 100.0f, 255, 255 }, { 150.0f, 127, 255 }, { 200.0f, 0, 255 } };
    for (Case const& c : cases) {
        CLightningCloud cloud = MakeCloud(300.0f, 0.0f);
        cloud.m_State = CLightningCloud::Leaving; // no approach, no hunt
        cloud.m_IsDarking = true;
        // One step does the whole darkening. The case of 0 ms shows that both opacities are set
        // without any time passing.
        cloud.Update(c.m_Darkened, false);
        EXPECT_EQ(cloud.m_Image.m_Alpha, c.m_Plain) << c.m_Darkened;
        EXPECT_EQ(cloud.m_DarkImage.m_Alpha, c.m_Dark) << c.m_Darkened;
    }
}

TEST_F(LightningCloud, WithoutADarkeningTimeThePicturesSwitchAtOnce)
{
    Start();
    // The opacities are shares of this time, so 0 needs a path of its own that does not divide by
    // it.
    CLightningCloud::s_DarkTime = 0.0f;
    CLightningCloud cloud = MakeCloud(300.0f, 0.0f);
    EXPECT_EQ(cloud.m_Image.m_Alpha, 255);
    EXPECT_EQ(cloud.m_DarkImage.m_Alpha, 0);
    // The 100 ms end the approach. The next update finds no piece and sends the cloud away, and
    // its event has still been raised once.
    cloud.Update(100.0f, false); // hunting, darkening
    cloud.Update(10.0f, false);
    EXPECT_EQ(cloud.m_State, CLightningCloud::Leaving); // nothing to strike
    EXPECT_FALSE(cloud.m_IsDarking);
    EXPECT_EQ(Raised("on_cloud_darkening"), 1);
    cloud.Update(10.0f, false);
    EXPECT_EQ(cloud.m_Image.m_Alpha, 255);
    EXPECT_EQ(cloud.m_DarkImage.m_Alpha, 0);

    // With a piece ahead on the left the cloud goes on hunting, so this time the dark side of the
    // switch can be seen.
    Put(3);
    CLightningCloud hunting = MakeCloud(300.0f, -1e-9f);
    hunting.Update(100.0f, false);
    hunting.Update(10.0f, false);
    EXPECT_EQ(hunting.m_State, CLightningCloud::Hunting);
    EXPECT_EQ(hunting.m_Image.m_Alpha, 0);
    EXPECT_EQ(hunting.m_DarkImage.m_Alpha, 255);
}

TEST_F(LightningCloud, TheGlowClimbsJumpsAtHalfPeaksAndSinks)
{
    Start();
    CLightningCloudEffect glow("CLOUD");
    glow.m_Period = 1000.0f;
    struct Case {
        float m_Time;
        int32_t m_Alpha;
    } const cases[] = { { 0.0f, 0 }, { 250.0f, 29 }, { 499.0f, 99 }, { 500.0f, 170 }, { 600.0f, 200 }, { 800.0f, 100 },
        { 999.0f, 0 } };
    for (Case const& c : cases) {
        glow.m_Time = c.m_Time;
        EXPECT_EQ(glow.GetAlpha(0, 200), c.m_Alpha) << c.m_Time;
    }
    glow.m_Time = 0.0f;
    EXPECT_EQ(glow.GetAlpha(40, 200), 40);
    // The phase wraps at the period.
    glow.Update(999.0f);
    EXPECT_EQ(glow.m_Time, 999.0f);
    // 999 + 1 reaches the period exactly, and that already counts as the start of the next round.
    glow.Update(1.0f);
    EXPECT_EQ(glow.m_Time, 0.0f);
    // Without a period the glow stands at its strongest.
    for (float period : { 0.0f, -5.0f }) {
        glow.m_Period = period;
        glow.Update(10.0f);
        EXPECT_EQ(glow.GetAlpha(0, 200), 200) << period;
    }
}

TEST_F(LightningCloud, TheDarkPictureShiftsLightnessAndKeepsOpacityAndTheGlowInvertsTheDarkTwin)
{
    // Four rows of greys with their opacities: 128 opaque, white half, black
    // clear, 200 at 200.
    uint32_t const rows[4] = { 0xFF808080u, 0x80FFFFFFu, 0x00000000u, 0xC8C8C8C8u };
    AddImage("SMALL", 4, 4, [&](int, int y) { return rows[y]; });
    // Only red varies, by column, with green and blue at 0. The glow test below reads the inverted
    // red back per column.
    AddImage("SMALL_DARK", 4, 4, [](int x, int) { return 0xFF000000u | static_cast<uint32_t>(x * 0x10) << 16; });
    // The blue byte, x * 16 + y, differs for each of the 16 pixels, so a swapped row or column in
    // the glow's opacity would show.
    AddImage("SMALL_MASK", 4, 4, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 16 + y); });
    Start();
    // Set before the cloud is made, because the dark picture is worked out once, when the cloud
    // gets its pictures.
    CLightningCloud::s_Luminosity = -64;
    CLightningCloud cloud = MakeCloud(300.0f, 0.0f, "SMALL");
    auto* plain = dynamic_cast<Engine::MemoryImage*>(cloud.m_Image.m_Image);
    auto* dark = dynamic_cast<Engine::MemoryImage*>(cloud.m_DarkImage.m_Image);
    ASSERT_TRUE(plain && dark);
    EXPECT_EQ(cloud.m_Image.m_Id, "SMALL");
    // The copies are drawn with the engine's blend, which keeps 255/256 of
    // each channel; the dark picture is 64 darker than the copy, with its
    // opacity.
    uint32_t const copies[4] = { 0xFF7F7F7Fu, 0x80FEFEFEu, 0x00000000u, 0xC8C7C7C7u };
    // Each channel is the copy's less 0x40: 0x7F becomes 0x3F and 0xC7 becomes 0x87. The clear
    // pixel stays all zero.
    uint32_t const darks[4] = { 0xFF3F3F3Fu, 0x80BEBEBEu, 0x00000000u, 0xC8878787u };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(plain->GetBits()[y * 4 + x], copies[y]) << x << "," << y;
            EXPECT_EQ(dark->GetBits()[y * 4 + x], darks[y]) << x << "," << y;
        }
    }
    // The glow: the dark twin's copy inverted (red x * 16, kept 255/256 of)
    // and the opacity of the mask's blue byte.
    uint32_t const* glow = cloud.m_Effect->m_Image->GetBits();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint32_t const red = static_cast<uint32_t>(x * 16 - (x > 0 ? 1 : 0));
            // For x 1 and y 2 the mask gives an opacity of 0x12 and red 15 turns into 240, so the
            // pixel is 0x12F0FFFF. Green and blue were 0 and become 255.
            uint32_t const want = static_cast<uint32_t>(x * 16 + y) << 24 | (255 - red) << 16 | 0xFFFFu;
            EXPECT_EQ(glow[y * 4 + x], want) << x << "," << y;
        }
    }
    // The pictures are the cloud's own.
    EXPECT_NE(cloud.m_Image.m_Image, kelvo::FindImageResource("SMALL"));
}

TEST_F(LightningCloud, AKindWithoutAllThreePicturesOfOneSizeMakesNoCloudAndIsReportedOnce)
{
    AddImage("NO_MASK", 40, 20, [](int, int) { return 0xFF808080u; });
    AddImage("NO_MASK_DARK", 40, 20, [](int, int) { return 0xFF202020u; });
    AddImage("WIDE", 40, 20, [](int, int) { return 0xFF808080u; });
    AddImage("WIDE_DARK", 41, 20, [](int, int) { return 0xFF202020u; });
    AddImage("WIDE_MASK", 40, 20, [](int, int) { return 0xFF0000FFu; });
    Start();
    EXPECT_TRUE(CLightningCloud::HasPictures("CLOUD"));
    for (char const* kind : { "NOTHING", "NO_MASK", "WIDE" }) {
        // The capture spans both the check and the making of a cloud, so a kind reported by each
        // of them would give two lines.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(CLightningCloud::HasPictures(kind)) << kind;
        CLightningCloud cloud = MakeCloud(300.0f, 0.0f, kind);
        // Missing pictures make a cloud that is dead from the start, which its owner can drop like
        // any other dead one.
        EXPECT_TRUE(cloud.IsDead()) << kind;
        std::string const printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find(kind), std::string::npos) << kind;
        // The only line break is the last character, so one line was printed. The check before
        // rules out an empty text, which would pass here too.
        EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
    }
}

TEST_F(LightningCloud, TheDarkAndTheGlowPictureEachMakeOneTexture)
{
    AddImage("WIDE", 300, 200, [](int, int) { return 0xFF808080u; });
    AddImage("WIDE_DARK", 300, 200, [](int, int) { return 0xFF202020u; });
    AddImage("WIDE_MASK", 300, 200, [](int, int) { return 0xFF0000FFu; });
    Start();
    // Applies to the whole engine, not to one picture, so it is set back at the end of the test.
    Engine::SetTextureLimits(1, 1, 1024, 1024, 0);
    CLightningCloud cloud = MakeCloud(300.0f, 0.0f, "WIDE");
    auto* dark = dynamic_cast<Engine::MemoryImage*>(cloud.m_DarkImage.m_Image);
    ASSERT_NE(dark, nullptr);
    for (Engine::MemoryImage* picture : { dark, cloud.m_Effect->m_Image.get() }) {
        Engine::TextureData data;
        data.CreateTextureDimensions(*picture);
        EXPECT_EQ(data.m_Textures.size(), 1u);
        // One texture of 512 by 256 is the next power of two above 300 by 200 in both directions.
        EXPECT_EQ(data.m_TexPieceWidth, 512);
        EXPECT_EQ(data.m_TexPieceHeight, 256);
    }
    // Cut the standard way, a picture of this size takes two.
    auto* source = dynamic_cast<Engine::MemoryImage*>(kelvo::FindImageResource("WIDE"));
    ASSERT_NE(source, nullptr);
    Engine::TextureData standard;
    standard.CreateTextureDimensions(*source);
    EXPECT_EQ(standard.m_Textures.size(), 2u);
    Engine::ResetTextureLimits();
}

TEST_F(LightningCloud, AStrikingCloudDrawsItsBoltFromItsLowerQuarterDownToTheTarget)
{
    Start();
    CLightningCloud cloud = DarkCloud(100.0f, -1e-9f);
    cloud.m_State = CLightningCloud::Striking;
    cloud.m_Target = Engine::Vector2(120.0f, 300.0f);
    // The state is set by hand without an update, so the bolt's animation has to be started by
    // hand as well.
    cloud.m_LightningImage.PlayAnimationOnce();
    Engine::MemoryImage picture;
    picture.Create(300, 400);
    {
        // The block ends the drawing context before the pixels are read.
        Engine::Graphics g(&picture);
        cloud.Draw(g);
    }
    // The bits lie row by row, 300 to a row, so a pixel's index is y * 300 + x.
    auto const at = [&](int x, int y) { return picture.GetBits()[y * 300 + x]; };
    // The cloud covers (100, 100) to (140, 120), dark; the bolt (8 wide,
    // white, drawn with the blend that keeps 255/256 of a channel) runs from
    // y 115 to the target's 300.
    EXPECT_NE(at(105, 105), 0u);
    EXPECT_EQ(at(105, 99), 0u);
    // The bolt is centred on x 120 and covers 116 to 123, so 117 is white and 125 empty. It ends
    // before row 300.
    EXPECT_EQ(at(120, 200), 0xFFFEFEFEu);
    EXPECT_EQ(at(117, 299), 0xFFFEFEFEu);
    EXPECT_EQ(at(120, 300), 0u);
    EXPECT_EQ(at(125, 200), 0u);
}

TEST_F(LightningCloud, APictureOrGlowFadedToNothingIsNotDrawn)
{
    Start();
    // Each cloud drawn as a whole against its one picture that shows: the
    // light one's plain picture (the dark one at opacity 0), the hunting
    // one's dark picture (the plain one at 0, the glow at its minimum of 0).
    CLightningCloud light = MakeCloud(100.0f, 0.0f);
    Put(6); // far ahead of the dark one, which goes on hunting
    CLightningCloud dark = DarkCloud(100.0f, 1e-9f);
    dark.m_IsDarking = true;
    // A step of 0 ms sets the opacities anew from the darkness without moving or ageing the cloud.
    dark.Update(0.0f, false);
    ASSERT_EQ(dark.m_State, CLightningCloud::Hunting);
    ASSERT_EQ(dark.m_Image.m_Alpha, 0);
    for (auto [cloud, shown] : { std::pair{ &light, &light.m_Image }, std::pair{ &dark, &dark.m_DarkImage } }) {
        Engine::MemoryImage whole;
        Engine::MemoryImage alone;
        for (Engine::MemoryImage* picture : { &whole, &alone }) {
            picture->Create(200, 200);
            // An opaque background gives a picture drawn at opacity 0 something to alter, so that
            // a needless drawing can show.
            std::fill(picture->GetBits(), picture->GetBits() + 200 * 200, 0xFF0000FFu);
        }
        {
            Engine::Graphics g(&whole);
            cloud->Draw(g);
            Engine::Graphics h(&alone);
            // Drawn at the cloud's own position, so the two pictures can be compared pixel by
            // pixel, without tolerance.
            shown->Draw(h, 100, 100);
        }
        EXPECT_TRUE(std::equal(whole.GetBits(), whole.GetBits() + 200 * 200, alone.GetBits())) << cloud->m_State;
    }
}
