/*
 * Drives actions, strategies and emitters on single particles and compares the results with values
 * worked out by hand. A strategy turns a particle's life counter into a parameter, with -1 for
 * inactive; an action uses it to blend from its start to its end value and writes the result to
 * the particle. ApplyAt moves the counter to a chosen moment and runs one action there, so no test
 * waits for real time. Some actions remember what they first saw, so where one is reused the order
 * of the calls matters.
 */
#include "particles/library/Action.h"

#include <gtest/gtest.h>

#include <limits>

#include "particles/library/Emitter.h"
#include "particles/library/Particle.h"
#include "particles/library/Strategy.h"

namespace {

using namespace gk::graphics;
using Engine::Color;
using Engine::Vector2;
using Pointer = boost::shared_ptr<CParticle>;
using ActionPointer = boost::shared_ptr<CAction>;
using StrategyPointer = boost::shared_ptr<CStrategy>;

// The particle starts with its counter at 0 and sits at (-1, -1) until a test places it.
Pointer Make()
{
    return Pointer(new CParticle(CParticle::life_eternal, ""));
}

StrategyPointer Time(float start, float end)
{
    return StrategyPointer(new CTimeStrategy(start, end));
}

// A particle that has lived the given milliseconds, then updated once more by
// nothing with the action, so that the action sees exactly that counter.
void ApplyAt(Pointer const& particle, ActionPointer const& action, float counter)
{
    // The step is the difference to the present counter: a particle at 100 that is asked for 200
    // moves on by 100. The empty self pointer keeps actions from running during this step.
    particle->Update(Pointer(), counter - particle->GetLifeCounter());
    particle->AddAction(action);
    particle->Update(particle, 0);
    // Taken off again so that a second call with the same action runs it once, not twice. What the
    // action has captured stays in the action object.
    particle->RemoveAction(action);
}

void ExpectAt(Vector2 const& actual, float x, float y, float tolerance = 0.0f)
{
    EXPECT_NEAR(actual.m_X, x, tolerance);
    EXPECT_NEAR(actual.m_Y, y, tolerance);
}

TEST(StrategyTest, ParametersFollowTheLifeCounter)
{
    float const nan = std::numeric_limits<float>::quiet_NaN();
    // Time(1000, 2000) at 1500 gives (1500 - 1000) / 1000 = 0.5 and stays at 1 past its end. With
    // the flag set, even periods run backwards: 250 gives 1 - 0.25 = 0.75, while 1250 lies in
    // period 1 and gives 0.25. For -250 the period is rounded down, which leaves 750 of 1000 and
    // so 0.75.
    struct Case {
        StrategyPointer m_Strategy;
        float m_Counter;
        float m_Parameter;
    } const cases[] = {
        { StrategyPointer(new CStrategy), 500, -1 },
        { Time(1000, 2000), 1000, -1 }, // at the start still inactive
        { Time(1000, 2000), 1500, 0.5f },
        { Time(1000, 2000), 2000, 1 },
        { Time(1000, 2000), 2500, 1 },
        { StrategyPointer(new CPeriodStrategy(1000, false)), 1250, 0.25f },
        { StrategyPointer(new CPeriodStrategy(1000, false)), 0, 0 },
        { StrategyPointer(new CPeriodStrategy(1000, true)), 250, 0.75f },
        { StrategyPointer(new CPeriodStrategy(1000, true)), 1250, 0.25f },
        { StrategyPointer(new CPeriodStrategy(1000, true)), -250, 0.75f }, // period −1 is odd
        { StrategyPointer(new CPeriodStrategy(0, false)), 100, -1 }, // no period: never active
        { StrategyPointer(new CPeriodStrategy(-5, true)), 100, -1 },
        { StrategyPointer(new CPeriodStrategy(nan, true)), 100, -1 },
    };
    for (Case const& c : cases) {
        Pointer p = Make();
        p->Update(Pointer(), c.m_Counter);
        EXPECT_FLOAT_EQ(c.m_Strategy->GetParameter(*p), c.m_Parameter) << "counter " << c.m_Counter;
    }
}

TEST(ActionTest, MoveActionPlacesOnItsLineWhileActive)
{
    // Halfway gives half of (100, 50). At 1000 the strategy is still inactive, so the particle
    // keeps (7, 7); at 2500 the parameter stays at 1 and the move holds its end point.
    struct Case {
        float m_Counter;
        Vector2 m_Position;
    } const cases[] = { { 1500, { 50, 25 } }, { 1000, { 7, 7 } }, { 2500, { 100, 50 } } };
    for (Case const& c : cases) {
        Pointer p = Make();
        p->SetPosition(Vector2(7, 7));
        ApplyAt(p, ActionPointer(new CMoveAction(Time(1000, 2000), 0, Vector2(0, 0), Vector2(100, 50), false, "")),
            c.m_Counter);
        SCOPED_TRACE(c.m_Counter);
        ExpectAt(p->GetPosition(), c.m_Position.m_X, c.m_Position.m_Y);
    }
}

TEST(ActionTest, ActionStartsInTheUpdateItsDelayRunsOut)
{
    Pointer p = Make();
    p->SetSize(Vector2(1, 1));
    // Start and end size are equal, so only whether the action ran can change the size, not the
    // parameter. The strategy is already past its end after the first update.
    auto action = ActionPointer(new CSizeAction(Time(-1, 0), 300, Vector2(9, 9), Vector2(9, 9), false, ""));
    p->AddAction(action);
    p->Update(p, 100);
    p->Update(p, 100);
    ExpectAt(p->GetSize(), 1, 1);
    EXPECT_FLOAT_EQ(action->GetDelay(), 100);
    // The delay goes 300, 200, 100, 0, and the action acts in the same update that brings it to 0,
    // not in the next one.
    p->Update(p, 100);
    ExpectAt(p->GetSize(), 9, 9);
    EXPECT_FLOAT_EQ(action->GetDelay(), 0);
}

TEST(ActionTest, WithoutAnActiveStrategyNothingChanges)
{
    // Three ways of being inactive: no strategy at all, the base strategy with its constant -1,
    // and a time span that begins long after counter 100.
    for (StrategyPointer const& strategy : { StrategyPointer(), StrategyPointer(new CStrategy), Time(5000, 6000) }) {
        Pointer p = Make();
        p->SetPosition(Vector2(3, 4));
        p->SetColor(Color(1, 2, 3, 4));
        ApplyAt(p, ActionPointer(new CMoveAction(strategy, 0, Vector2(0, 0), Vector2(1, 1), false, "")), 100);
        ApplyAt(p, ActionPointer(new CColorAction(strategy, 0, Color(), Color(9, 9, 9, 9), false, "")), 100);
        ApplyAt(p, ActionPointer(new CExecLuaAction(strategy, 0, nullptr, "f", false, "")), 100);
        ExpectAt(p->GetPosition(), 3, 4);
        EXPECT_EQ(p->GetColor(), Color(1, 2, 3, 4));
    }
}

TEST(ActionTest, RotateActionTurnsAboutItsCentreFromTheCapturedPosition)
{
    // Angles count from 45 degrees: 45 leaves the captured position alone and 135 turns it by 90,
    // from (10, 0) to (0, 10). In the last case the angle is 45 + 0.5 * 360 = 225, a turn of 180.
    struct Case {
        float m_StartAngle, m_EndAngle;
        Vector2 m_Position;
    } const cases[] = {
        { 45, 45, { 10, 0 } }, { 135, 135, { 0, 10 } },
        { 45, 405, { -10, 0 } }, // halfway (the parameter is 0.5): 180 degrees on
    };
    for (Case const& c : cases) {
        Pointer p = Make();
        p->SetPosition(Vector2(10, 0));
        ApplyAt(p,
            ActionPointer(new CRotateAction(Time(0, 200), 0, Vector2(0, 0), c.m_StartAngle, c.m_EndAngle, false, "")),
            100);
        SCOPED_TRACE(c.m_StartAngle);
        ExpectAt(p->GetPosition(), c.m_Position.m_X, c.m_Position.m_Y, 0.01f);
    }
}

TEST(ActionTest, RotateActionCapturesAgainWhileNeverPlaced)
{
    Pointer p = Make();
    auto action = ActionPointer(new CRotateAction(Time(0, 1000), 0, Vector2(0, 0), 45, 45, false, ""));
    ApplyAt(p, action, 100);
    // The particle was never placed, so the action works from (-1, -1) and does not hold on to it.
    // The next run takes (0, 20) as its start instead.
    ExpectAt(p->GetPosition(), -1, -1, 0.001f);
    p->SetPosition(Vector2(0, 20));
    ApplyAt(p, action, 200);
    ExpectAt(p->GetPosition(), 0, 20, 0.001f);
    // Once captured, the start stays.
    p->SetPosition(Vector2(5, 5));
    ApplyAt(p, action, 300);
    ExpectAt(p->GetPosition(), 0, 20, 0.001f);
}

TEST(ActionTest, ScaleActionScalesTheSizeFoundFirst)
{
    Pointer p = Make();
    p->SetSize(Vector2(8, 4));
    p->SetScale(3);
    // One action serves all the counters, so its factor must apply to the first size and not to
    // the last result. At 1000 the size is 8 * 2 = 16; scaling the 12 left by the case before
    // would give 24.
    auto action = ActionPointer(new CScaleAction(Time(0, 1000), 0, 1, 2, false, ""));
    struct Case {
        float m_Counter;
        Vector2 m_Size;
    } const cases[] = { { 0, { 8, 4 } }, { 500, { 12, 6 } }, { 1000, { 16, 8 } }, { 2000, { 16, 8 } } };
    for (Case const& c : cases) {
        ApplyAt(p, action, c.m_Counter);
        ExpectAt(p->GetSize(), c.m_Size.m_X, c.m_Size.m_Y);
    }
    EXPECT_FLOAT_EQ(p->GetScale(), 3);
}

TEST(ActionTest, ColorActionWritesOnlyTheChannelsItChanges)
{
    // Channels with equal start and end keep the particle's value. The fourth channel goes from
    // 255 to 0, and halfway 127.5 is cut to 127. Values outside a byte wrap: 300 becomes 44 and
    // -100 becomes 156.
    struct Case {
        Color m_Start, m_End, m_Particle;
        float m_Counter;
        Color m_Result;
    } const cases[] = {
        { { 255, 0, 0, 255 }, { 255, 0, 0, 0 }, { 10, 20, 30, 200 }, 500, { 10, 20, 30, 127 } },
        { { 0, 0, 0, 0 }, { 300, 0, 0, 0 }, { 1, 2, 3, 4 }, 1000, { 300 & 0xFF, 2, 3, 4 } },
        { { 0, 0, 0, 0 }, { -100, 0, 0, 0 }, { 1, 2, 3, 4 }, 1000, { -100 & 0xFF, 2, 3, 4 } },
    };
    for (Case const& c : cases) {
        Pointer p = Make();
        p->SetColor(c.m_Particle);
        ApplyAt(p, ActionPointer(new CColorAction(Time(0, 1000), 0, c.m_Start, c.m_End, false, "")), c.m_Counter);
        EXPECT_EQ(p->GetColor(), c.m_Result) << c.m_Counter;
    }
}

TEST(ActionTest, ForChildrenActionUsesEachChildsOwnCounter)
{
    Pointer parent = Make();
    Pointer first = Make();
    Pointer second = Make();
    first->Update(Pointer(), 1500);
    second->Update(Pointer(), 1800);
    parent->AddChild(first);
    parent->AddChild(second);
    parent->SetPosition(Vector2(-5, -5));
    parent->AddAction(
        ActionPointer(new CMoveAction(Time(1000, 2000), 0, Vector2(0, 0), Vector2(100, 0), true, "children")));
    // A step of 0 leaves the children at 1500 and 1800, so their parameters are 0.5 and 0.8. The
    // parent's own counter is 0, where this strategy would be inactive.
    parent->Update(parent, 0);
    ExpectAt(parent->GetPosition(), -5, -5);
    ExpectAt(first->GetPosition(), 50, 0, 0.001f);
    ExpectAt(second->GetPosition(), 80, 0, 0.001f);
    // Without children there is nothing to do.
    Pointer lonely = Make();
    lonely->AddAction(parent->GetAction("children"));
    lonely->Update(lonely, 0);
    ExpectAt(lonely->GetPosition(), -1, -1);
}

TEST(EmitterTest, LuaEmitterCountsItsPeriodOverAndOver)
{
    Pointer p = Make();
    auto emitter = boost::shared_ptr<CLuaEmitter>(new CLuaEmitter(nullptr, "emit", 500, "sparks"));
    p->AddEmitter(emitter);
    p->AddEmitter(boost::shared_ptr<CEmitter>(new CEmitter("plain")));
    // The third update reaches 600, past the period of 500, and the counter goes back to 0. The
    // extra 100 is dropped, not carried over.
    float const expected[] = { 200, 400, 0, 200 };
    for (float counter : expected) {
        p->Update(p, 200);
        EXPECT_FLOAT_EQ(emitter->GetCounter(), counter);
    }
    EXPECT_EQ(p->GetEmitter("sparks"), emitter);
    EXPECT_EQ(p->GetEmitter(1u)->GetEmitterID(), "plain");
}

}
