// The game's particles and their systems: ageing, motion, scaling, tremble,
// the actions frame by frame and the groups.
#include "particles/game/Particle.h"
#include "particles/game/ParticleSystem.h"
#include "particles/game/ParticleSystemActions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/graphics/Graphics.h"
#include "tests/game/core/RecordingImage.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using kelvo::CParticle;
using kelvo::CParticleSystem;

// A particle without image (its sprite draws nothing) of the life time.
CParticle Make(int32_t lifeTime)
{
    // The particle starts at the origin, unturned, so the values a test expects come from what the
    // test itself sets. A life time of 0 means it does not die of age.
    return CParticle(kelvo::CImage(nullptr, 0, 0), Vector2(0, 0), 0.0f, lifeTime);
}

// The scale runs linearly with the age. At 600 of 1000 it is 1 + (3 - 1) * 0.6 = 2.2. A second
// step of 600 would reach 1200, but the age is held at 1000, where the particle is dead and its
// scale is the end value 3.
TEST(GameParticleTest, AgeStopsAtTheLifeTimeAndDrivesTheScale)
{
    struct Case {
        int32_t m_LifeTime;
        float m_Step;
        int m_Steps;
        float m_Age;
        bool m_Dead;
        float m_Scale;
    } const cases[] = {
        { 1000, 600, 1, 600, false, 2.2f },
        { 1000, 600, 2, 1000, true, 3.0f },
        // Without a life time it never dies and keeps its start scale.
        { 0, 600, 50, 30000, false, 1.0f },
    };
    for (Case const& c : cases) {
        // Both ways of advancing must agree on age, death and scale. move_in_time takes an
        // integer, so the steps in the table are whole numbers and the cast loses nothing.
        for (bool moveInTime : { false, true }) {
            CParticle particle = Make(c.m_LifeTime);
            particle.set_scaling(1, 3);
            for (int i = 0; i < c.m_Steps; ++i) {
                if (moveInTime)
                    particle.move_in_time(static_cast<int32_t>(c.m_Step));
                else
                    particle.Update(c.m_Step);
            }
            SCOPED_TRACE(
                testing::Message() << "life " << c.m_LifeTime << " steps " << c.m_Steps << " move " << moveInTime);
            EXPECT_FLOAT_EQ(particle.m_Age, c.m_Age);
            EXPECT_EQ(particle.IsDead(), c.m_Dead);
            EXPECT_FLOAT_EQ(particle.GetParticleScale(), c.m_Scale);
            EXPECT_FLOAT_EQ(particle.m_Scale, c.m_Scale);
        }
    }
}

// Update changes the speed first and moves with the result: y is 20 + 100 = 120 and the angle 0 +
// 3 = 3. move_in_time follows s = vt + at²/2: y is 20 + 50 = 70 and the angle 1 + 1 = 2. Speeds
// are per second while steps are in milliseconds, so 1000 is one whole second.
TEST(GameParticleTest, UpdateUsesTheNewSpeedMoveInTimeTheExactPath)
{
    for (bool moveInTime : { false, true }) {
        CParticle particle = Make(0);
        particle.m_Position = Vector2(10, 20);
        particle.m_Velocity = Vector2(100, 0);
        particle.m_Acceleration = Vector2(0, 100);
        particle.m_AngularSpeed = 1;
        particle.m_AngularAcceleration = 2;
        if (moveInTime)
            particle.move_in_time(1000);
        else
            particle.Update(1000);
        EXPECT_FLOAT_EQ(particle.m_Position.m_X, 110) << moveInTime;
        EXPECT_FLOAT_EQ(particle.m_Position.m_Y, moveInTime ? 70 : 120) << moveInTime;
        EXPECT_FLOAT_EQ(particle.m_Angle, moveInTime ? 2 : 3) << moveInTime;
        // The two ways differ in the path only; the speeds they end with are the same.
        EXPECT_EQ(particle.m_Velocity, Vector2(100, 100));
        EXPECT_FLOAT_EQ(particle.m_AngularSpeed, 3);
    }
}

TEST(GameParticleTest, TrembleFollowsTheAgeModuloThePeriod)
{
    CParticle particle = Make(0);
    particle.set_tremble(1000, 4);
    // A quarter of the period is the top of the sine, so the offset is close to the full 4. After
    // the next 1000 the age is 1250, which modulo 1000 is 250 again.
    float const expected = 4 * std::sin(250.0f / 1000.0f * 6.283f);
    particle.Update(250);
    EXPECT_FLOAT_EQ(particle.m_TrembleOffset, expected);
    particle.Update(1000);
    EXPECT_FLOAT_EQ(particle.m_TrembleOffset, expected);
    // Setting the tremble anew clears the old offset at once, without waiting for an update.
    particle.set_tremble(1000, 4);
    EXPECT_EQ(particle.m_TrembleOffset, 0.0f);
}

// Alpha 0 draws nothing at all. Any angle other than exactly 0 takes the rotated call, even one as
// small as 0.0001.
TEST(GameParticleTest, DrawTintsOnlyWhenNotOpaqueWhiteAndTurnsOnlyWhenAngled)
{
    struct Case {
        Color m_Color;
        float m_Angle;
        char const* m_Call; // none when empty
        Color m_Drawn;
    } const cases[] = {
        { Color(255, 255, 255, 0), 0, "", Color() },
        { Color(255, 255, 255, 255), 0, "stretch", Color(255, 255, 255, 255) },
        { Color(255, 0, 0, 128), 0, "stretch", Color(255, 0, 0, 128) },
        { Color(255, 255, 255, 255), 0.0001f, "rotated", Color(255, 255, 255, 255) },
    };
    auto sprite = SolidImage(16, 16);
    for (Case const& c : cases) {
        RecordingImage target;
        Engine::Graphics g(&target);
        CParticle particle(kelvo::CImage(sprite.get(), 0, 0), Vector2(10.9f, 20.5f), c.m_Angle, 0);
        particle.m_Color = c.m_Color;
        particle.m_TrembleOffset = 2;
        particle.Draw(g);
        SCOPED_TRACE(c.m_Call);
        // An empty name marks the case without a call, so there is no first call to look at below.
        if (*c.m_Call == 0) {
            EXPECT_TRUE(target.m_Calls.empty());
            continue;
        }
        ASSERT_EQ(target.m_Calls.size(), 1u);
        EXPECT_EQ(target.m_Calls[0].m_Name, c.m_Call);
        EXPECT_EQ(target.m_Calls[0].m_Color, c.m_Drawn);
        // The tremble moves x only: 10.9 + 2 = 12.9 lands on 12, and y 20.5 on 20. Fractions are
        // cut off, where rounding would give 13 and 21. The position is compared for the unturned
        // call only.
        if (c.m_Angle == 0) {
            EXPECT_EQ(target.m_Calls[0].m_Destination.m_X, 12);
            EXPECT_EQ(target.m_Calls[0].m_Destination.m_Y, 20);
        }
        // The context's state is as it was.
        EXPECT_FALSE(g.GetTintImages());
    }
}

// A system without script holding one particle of the life time in group 0.
struct OneParticle {
    explicit OneParticle(int32_t lifeTime = 0) { m_System.emit(0, Make(lifeTime)); }
    // GetGroups gives read-only access, hence the cast. The reference is good only while the
    // particle stays in the system, which the default life time of 0 ensures across updates.
    CParticle& Particle() { return const_cast<CParticle&>(m_System.GetGroups().at(0).m_Particles.front()); }
    CParticleSystem m_System{ "", "", nullptr, false };
};

// The time advances before the colour is set, so the first frame of 250 already shows a quarter of
// the blend: red 255 * 0.75 = 191.25 is cut to 191 and blue 63.75 to 63. A duration of 0 jumps to
// the target in the first frame. The delayed colour leaves 300 alone and sets in at 600, the first
// frame past 500.
TEST(ParticleSystemTest, ColourActionsFrameByFrame)
{
    struct Case {
        char const* m_Name;
        std::shared_ptr<kelvo::CParticleSystemAction> m_Action;
        bool m_InGroup;
        float m_Step;
        std::vector<Color> m_Frames;
    } const cases[] = {
        { "colour over 1000", std::make_shared<kelvo::CColorParticleAction>(Color(255, 0, 0), Color(0, 0, 255), 1000),
            false, 250, { Color(191, 0, 63), Color(127, 0, 127), Color(63, 0, 191), Color(0, 0, 255) } },
        { "colour over 1000 in a group",
            std::make_shared<kelvo::CColorParticleAction>(Color(255, 0, 0), Color(0, 0, 255), 1000), true, 500,
            { Color(127, 0, 127), Color(0, 0, 255) } },
        { "colour over 0", std::make_shared<kelvo::CColorParticleAction>(Color(255, 0, 0), Color(0, 0, 255), 0), false,
            16, { Color(0, 0, 255) } },
        { "delayed by 500", std::make_shared<kelvo::CDealyedColorParticleAction>(Color(1, 2, 3, 4), 500), true, 300,
            { Color(255, 255, 255), Color(1, 2, 3, 4) } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Name);
        OneParticle one;
        if (c.m_InGroup)
            one.m_System.AddGroupAction(0, c.m_Action);
        else
            one.m_System.AddAction(c.m_Action);
        for (Color const& expected : c.m_Frames) {
            // Checked before each update, so an action that finishes before its last expected
            // frame fails here.
            EXPECT_FALSE(c.m_Action->IsFinished());
            one.m_System.Update(c.m_Step);
            EXPECT_EQ(one.Particle().m_Color, expected);
        }
        EXPECT_TRUE(c.m_Action->IsFinished());
        // The finished action is gone: the colour stays as it is.
        one.Particle().m_Color = Color(9, 9, 9);
        // The colour 9, 9, 9 is one no action gives, so an action still at work would show in this
        // extra update.
        one.m_System.Update(c.m_Step);
        EXPECT_EQ(one.Particle().m_Color, Color(9, 9, 9));
        // One owner is left, the table itself: the system has let go of the finished action.
        EXPECT_EQ(c.m_Action.use_count(), 1);
    }
}

// The blend begins at life time minus time. With 200 of 1000 it starts at age 800, so age 900 is
// halfway: 255 * 0.5 = 127.5, cut to 127. At exactly 800 the particle still has its own colour,
// not the start colour.
TEST(ParticleSystemTest, ColourDecayBlendsOverTheEndOfTheLife)
{
    struct Case {
        int32_t m_Time;
        int32_t m_LifeTime;
        float m_Age;
        Color m_Expected;
    } const cases[] = {
        { 200, 1000, 0, Color(7, 7, 7, 7) }, // not begun: the particle's own colour
        { 200, 1000, 800, Color(7, 7, 7, 7) }, { 200, 1000, 900, Color(127, 0, 127, 255) },
        { 200, 1000, 1000, Color(0, 0, 255, 255) }, { 0, 1000, 500, Color(127, 0, 127, 255) }, // over the whole life
        { 0, 0, 500, Color(0, 0, 255, 255) }, // nothing to blend over: the target
        { 0, 1000, 2000, Color(0, 0, 255, 255) }, // held within 0 and 1
    };
    for (Case const& c : cases) {
        kelvo::CColorDecayParticleAction decay(Color(255, 0, 0), Color(0, 0, 255), c.m_Time);
        CParticle particle = Make(c.m_LifeTime);
        particle.m_Color = Color(7, 7, 7, 7);
        // The age is set directly, which allows one past the life time, such as 2000 of 1000;
        // Update would hold it at 1000.
        particle.m_Age = c.m_Age;
        decay.Apply(particle);
        EXPECT_EQ(particle.m_Color, c.m_Expected) << "time " << c.m_Time << " age " << c.m_Age;
        // The blend hangs on each particle's age, so the action stays unfinished even when this
        // particle has reached the target.
        EXPECT_FALSE(decay.IsFinished());
    }
}

// The angular speed is taken as radians per frame, whatever the step: a quarter turn brings (10,
// 0) to (0, 10) and then to (-10, 0), for 16 as for 1000.
TEST(ParticleSystemTest, RotateTurnsTheVelocityOnceAFrame)
{
    for (float step : { 16.0f, 1000.0f }) {
        OneParticle one;
        CParticle& particle = one.Particle();
        particle.m_AngularSpeed = static_cast<float>(M_PI / 2);
        particle.m_Velocity = Vector2(10, 0);
        one.m_System.AddAction(std::make_shared<kelvo::CRotateNearPointParticleAction>(Vector2(5, 5)));
        one.m_System.Update(step);
        // The float quarter turn is not exact, so the zero component is only nearly 0.
        EXPECT_NEAR(particle.m_Velocity.m_X, 0, 1e-4);
        EXPECT_NEAR(particle.m_Velocity.m_Y, 10, 1e-4);
        one.m_System.Update(step);
        EXPECT_NEAR(particle.m_Velocity.m_X, -10, 1e-4);
        EXPECT_NEAR(particle.m_Velocity.m_Y, 0, 1e-4);
    }
}

TEST(ParticleSystemTest, GroupsHoldCopiesAndTheClearsKeepWhatTheySay)
{
    CParticleSystem system("", "", nullptr, false);
    CParticle particle = Make(1000);
    for (int i = 0; i < 3; ++i)
        system.emit(4, particle);
    system.emit(1, Make(0));
    particle.m_Color = Color(1, 1, 1);
    // The copies were made at emit, so recolouring the original afterwards leaves them white.
    for (CParticle const& copy : system.GetGroups().at(4).m_Particles)
        EXPECT_EQ(copy.m_Color, Color(255, 255, 255));
    EXPECT_EQ(system.enum_particles(), 4);
    // -1 counts all groups, as does no argument: three in group 4 and one in group 1. A group that
    // does not exist counts 0.
    EXPECT_EQ(system.enum_particles(-1), 4);
    EXPECT_EQ(system.enum_particles(4), 3);
    EXPECT_EQ(system.enum_particles(7), 0);

    // The dead leave at the update that ages them to their life time.
    system.Update(1000);
    EXPECT_EQ(system.enum_particles(4), 0);
    EXPECT_EQ(system.enum_particles(1), 1);

    // A group action needs its group; clear_actions leaves group actions.
    auto colour = std::make_shared<kelvo::CColorParticleAction>(Color(0, 0, 0), Color(0, 0, 0), 1e9f);
    // Group 9 does not exist, so the action is not kept there. The count of 2 is this pointer and
    // group 1. The huge duration keeps the action from finishing, so only the clears can release
    // it.
    system.AddGroupAction(9, colour);
    system.AddGroupAction(1, colour);
    EXPECT_EQ(colour.use_count(), 2);
    system.clear_actions();
    system.Update(1);
    // The particle turns black after clear_actions, which shows that the group's action still ran.
    EXPECT_EQ(system.GetGroups().at(1).m_Particles.front().m_Color, Color(0, 0, 0));
    system.clear_particles();
    EXPECT_TRUE(system.GetGroups().empty());
    // The groups took their actions with them, leaving only the local pointer.
    EXPECT_EQ(colour.use_count(), 1);
}

}
