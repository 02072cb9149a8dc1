/*
 * Tests the particle itself: motion, life and death, the tree of children, and the order of
 * drawing. Update takes the elapsed milliseconds and passes them down the tree, while placement
 * travels down as the owner position of the children. An update with an empty self pointer moves
 * and ages a particle but leaves its actions idle, which most of these tests use to look at one
 * effect at a time. Drawing ends in the render list of the shared host, which HandedOver reads and
 * empties.
 */
#include "particles/library/Particle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "particles/ParticleHost.h"
#include "particles/library/Action.h"
#include "particles/library/Strategy.h"

namespace {

using Engine::Vector2;
using gk::graphics::CParticle;
using Pointer = boost::shared_ptr<CParticle>;

Pointer Make(CParticle::LifeStrategyT strategy, std::string const& id = "")
{
    return Pointer(new CParticle(strategy, id));
}

void ExpectAt(Vector2 const& actual, float x, float y)
{
    EXPECT_FLOAT_EQ(actual.m_X, x);
    EXPECT_FLOAT_EQ(actual.m_Y, y);
}

// Speed moves after acceleration has changed it; angles turn the same way.
TEST(ParticleTest, MotionFollowsSpeedAndAcceleration)
{
    // Speeds are per second and elapsed times in milliseconds. In the third case the speed becomes
    // -4 + 2 * 0.25 = -3.5 first, and the position then moves by -3.5 * 0.25 = -0.875. Moving
    // before accelerating would give -1.
    struct Case {
        Vector2 m_Speed, m_Accel;
        float m_AngleSpeed, m_AngleAccel, m_Elapsed;
        Vector2 m_Position, m_SpeedAfter;
        float m_Angle, m_AngleSpeedAfter;
    } const cases[] = {
        { { 10, 0 }, { 0, 0 }, 0, 0, 500, { 5, 0 }, { 10, 0 }, 0, 0 },
        { { 0, 0 }, { 10, 0 }, 0, 0, 1000, { 10, 0 }, { 10, 0 }, 0, 0 },
        { { 0, -4 }, { 0, 2 }, 0, 0, 250, { 0, -0.875f }, { 0, -3.5f }, 0, 0 },
        { { 0, 0 }, { 0, 0 }, 90, 0, 500, { 0, 0 }, { 0, 0 }, 45, 90 },
        { { 0, 0 }, { 0, 0 }, 0, 90, 1000, { 0, 0 }, { 0, 0 }, 90, 90 },
    };
    for (Case const& c : cases) {
        Pointer p = Make(CParticle::life_eternal);
        // Needed because a new particle does not start at the origin, and the expected positions
        // count from there.
        p->SetPosition(Vector2(0, 0));
        p->SetSpeed(c.m_Speed);
        p->SetAccel(c.m_Accel);
        p->SetAngleSpeed(c.m_AngleSpeed);
        p->SetAngleAccel(c.m_AngleAccel);
        p->Update(Pointer(), c.m_Elapsed);
        SCOPED_TRACE(c.m_Elapsed);
        ExpectAt(p->GetPosition(), c.m_Position.m_X, c.m_Position.m_Y);
        ExpectAt(p->GetSpeed(), c.m_SpeedAfter.m_X, c.m_SpeedAfter.m_Y);
        EXPECT_FLOAT_EQ(p->GetAngle(), c.m_Angle);
        EXPECT_FLOAT_EQ(p->GetAngleSpeed(), c.m_AngleSpeedAfter);
    }
}

TEST(ParticleTest, LifeStrategiesDecideDeath)
{
    float const nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        // Held as a plain number so that values outside the known strategies, such as 7 and -1,
        // can be tried through the cast below.
        int32_t m_Strategy;
        float m_LifeTime;
        std::vector<float> m_Updates;
        bool m_Dead;
    } const cases[] = {
        { 0, 1000, { 600, 400 }, true }, // equality counts as dead
        { 0, 1000, { 600, 399 }, false },
        { 0, 0, {}, true }, // a new particle without a life time
        { 0, nan, { 100 }, false }, // comparisons with not-a-number are false
        { 1, 0, { 5000 }, false },
        { 2, 0, {}, true }, // no children and the counter at the life time
        { 7, 1000, {}, true }, // an unknown strategy is always dead
        { -1, 1000, {}, true },
    };
    for (Case const& c : cases) {
        Pointer p = Make(static_cast<CParticle::LifeStrategyT>(c.m_Strategy));
        p->SetLifeTime(c.m_LifeTime);
        for (float elapsed : c.m_Updates)
            p->Update(Pointer(), elapsed);
        EXPECT_EQ(p->IsDead(), c.m_Dead) << "strategy " << c.m_Strategy << ", life time " << c.m_LifeTime;
    }
}

TEST(ParticleTest, DeadChildrenAreRemovedInTheUpdateTheyDie)
{
    Pointer parent = Make(CParticle::die_after_child_dies, "parent");
    Pointer mortal = Make(CParticle::die_after_lifetime_expires, "mortal");
    Pointer eternal = Make(CParticle::life_eternal, "eternal");
    mortal->SetLifeTime(100);
    parent->AddChild(mortal);
    parent->AddChild(eternal);
    parent->Update(Pointer(), 60);
    EXPECT_EQ(parent->EnumChilds(), 2u);
    // The counter reaches 60 + 40 = 100, exactly the life time, and the child leaves the list
    // within this same update.
    parent->Update(Pointer(), 40);
    ASSERT_EQ(parent->EnumChilds(), 1u);
    EXPECT_EQ(parent->GetChild(0), eternal);
    // The test's own pointer keeps the removed child alive, so its counter can still be read. It
    // holds the full 100, which shows that the child was updated before it was removed.
    EXPECT_FLOAT_EQ(mortal->GetLifeCounter(), 100);
    parent->Update(Pointer(), 100000);
    EXPECT_EQ(parent->EnumChilds(), 1u);
    // Under this strategy the parent lives as long as it has a child, however high its own counter
    // climbs. Removing the eternal child ends it at once, without another update.
    EXPECT_FALSE(parent->IsDead());
    parent->RemoveChild(eternal);
    EXPECT_TRUE(parent->IsDead());
}

TEST(ParticleTest, DestroyOnlyResetsTheCounter)
{
    Pointer p = Make(CParticle::die_after_lifetime_expires);
    p->SetLifeTime(1000);
    p->Update(Pointer(), 2000);
    EXPECT_TRUE(p->IsDead());
    p->Destroy();
    EXPECT_FLOAT_EQ(p->GetLifeCounter(), -1);
    EXPECT_FALSE(p->IsDead());
    // Destroy puts the counter at -1 and not at 0, so 1001 milliseconds are needed to reach the
    // life time of 1000 again.
    p->Update(Pointer(), 1001);
    EXPECT_TRUE(p->IsDead());
}

TEST(ParticleTest, RelativeParticlesFollowTheirOwner)
{
    Pointer relative = Make(CParticle::life_eternal);
    Pointer plain = Make(CParticle::life_eternal);
    for (Pointer const& p : { relative, plain }) {
        p->SetOwnerPos(Vector2(100, 100));
        p->SetPosition(Vector2(5, 5));
    }
    relative->SetRelative(true);
    // Set again because the owner position is added when a relative particle is placed: 100 + 5 =
    // 105. The earlier call came before the flag.
    relative->SetPosition(Vector2(5, 5));
    ExpectAt(relative->GetPosition(), 105, 105);
    ExpectAt(plain->GetPosition(), 5, 5);
    // Moving the owner by 10 carries the relative particle along from 105 to 115. The plain one
    // only stores the new owner position.
    relative->SetOwnerPos(Vector2(110, 100));
    plain->SetOwnerPos(Vector2(110, 100));
    ExpectAt(relative->GetPosition(), 115, 105);
    ExpectAt(plain->GetPosition(), 5, 5);
    ExpectAt(plain->GetOwnerPos(), 110, 100);
}

TEST(ParticleTest, PlacementReachesTheChildrenAsOwnerPosition)
{
    Pointer parent = Make(CParticle::life_eternal);
    Pointer child = Make(CParticle::life_eternal);
    Pointer grandchild = Make(CParticle::life_eternal);
    // The flag is passed down when it is set, and the parent has no children yet at this point.
    parent->SetRelative(true);
    parent->AddChild(child);
    // A child added later keeps its own flag and owner position.
    EXPECT_FALSE(child->IsRelative());
    ExpectAt(child->GetOwnerPos(), 0, 0);
    child->AddChild(grandchild);
    parent->SetOwnerPos(Vector2(10, 20));
    // The parent lands on owner plus offset, (10 + 1, 20 + 2), and hands that sum to its child as
    // the owner position.
    parent->SetPosition(Vector2(1, 2));
    ExpectAt(parent->GetPosition(), 11, 22);
    ExpectAt(child->GetOwnerPos(), 11, 22);
    // The child is not relative: it hands on the owner position unchanged.
    ExpectAt(grandchild->GetOwnerPos(), 11, 22);
    // Here the children receive the new owner position itself, (50, 60), and not the parent's own
    // place, which would be (51, 62).
    parent->SetOwnerPos(Vector2(50, 60));
    ExpectAt(child->GetOwnerPos(), 50, 60);
    ExpectAt(grandchild->GetOwnerPos(), 50, 60);
    parent->SetRelative(false);
    // Child and grandchild both joined after the first call, so it takes a new one to reach them.
    // It goes down through all levels.
    parent->SetRelative(true);
    EXPECT_TRUE(grandchild->IsRelative());
}

TEST(ParticleTest, ListsFindByIndexAndByFirstName)
{
    Pointer parent = Make(CParticle::life_eternal);
    Pointer a = Make(CParticle::life_eternal, "twin");
    Pointer b = Make(CParticle::life_eternal, "twin");
    Pointer c = Make(CParticle::life_eternal, "Twin");
    for (Pointer const& child : { a, b, c })
        parent->AddChild(child);
    // The unsigned suffix picks the lookup by index. An index past the end gives an empty pointer,
    // as does an unknown name.
    EXPECT_EQ(parent->GetChild(2u), c);
    EXPECT_EQ(parent->GetChild(3u), Pointer());
    // Two children share this name and the first one added is returned. Names must match in full
    // and in case, so neither "twi" nor "Twin" finds it.
    EXPECT_EQ(parent->GetChild("twin"), a);
    EXPECT_EQ(parent->GetChild("Twin"), c);
    EXPECT_EQ(parent->GetChild("twi"), Pointer());
    parent->RemoveChild(b);
    // Removal compares the particles and not their names: this new "twin" is not in the list, so
    // nothing is taken out. After b has gone, c moves up to index 1.
    parent->RemoveChild(Make(CParticle::life_eternal, "twin"));
    ASSERT_EQ(parent->EnumChilds(), 2u);
    EXPECT_EQ(parent->GetChild(1u), c);

    auto action = boost::shared_ptr<gk::graphics::CAction>(new gk::graphics::CAction(nullptr, 0, false, "fade"));
    parent->AddAction(action);
    parent->AddAction(action);
    EXPECT_EQ(parent->GetAction("fade"), action);
    // The same action was added twice, and one removal takes out just one of the two entries.
    parent->RemoveAction(action);
    EXPECT_EQ(parent->EnumActions(), 1u);
}

// A tree that holds itself would send every recursive walk round forever.
TEST(ParticleTest, AddChildRefusesACycle)
{
    Pointer root = Make(CParticle::life_eternal, "root");
    Pointer child = Make(CParticle::life_eternal, "child");
    Pointer grandchild = Make(CParticle::life_eternal, "grandchild");
    root->AddChild(child);
    child->AddChild(grandchild);
    // Three loops of different length: a particle in itself, the root under its grandchild, and a
    // parent under its own child. Each call is refused without an error, and the lists stay as
    // they were.
    root->AddChild(root);
    grandchild->AddChild(root);
    grandchild->AddChild(child);
    EXPECT_EQ(root->EnumChilds(), 1u);
    EXPECT_EQ(grandchild->EnumChilds(), 0u);
    // The same particle may still sit in two branches.
    root->AddChild(grandchild);
    EXPECT_EQ(root->EnumChilds(), 2u);
    // Placement walks the whole tree, now with the grandchild reachable by two paths, and has to
    // come to an end.
    root->SetPosition(Vector2(1, 1));
}

std::vector<std::string> HandedOver()
{
    std::vector<std::string> images;
    for (auto const& quad : gk::graphics::CParticleHost::Instance().m_RenderList)
        images.push_back(quad.m_Image);
    // Empties the list after the names have been copied, so that the next call sees only what is
    // drawn after this one.
    gk::graphics::CParticleHost::Instance().Render();
    return images;
}

TEST(ParticleTest, DrawHandsOverTheTreeInPreOrder)
{
    Pointer root = Make(CParticle::life_eternal);
    Pointer a = Make(CParticle::life_eternal);
    Pointer a1 = Make(CParticle::life_eternal);
    Pointer b = Make(CParticle::life_eternal);
    root->SetImage("root");
    a->SetImage("A");
    a1->SetImage("A1");
    b->SetImage("B");
    a->AddChild(a1);
    root->AddChild(a);
    root->AddChild(b);
    // An empty child must not disturb the drawing; no entry for it may appear in the results.
    root->AddChild(Pointer());
    // Other tests in the process share the host, so quads they left behind are dropped first.
    gk::graphics::CParticleHost::Instance().Render();
    root->Draw();
    EXPECT_EQ(HandedOver(), (std::vector<std::string>{ "root", "A", "A1", "B" }));
    // Goes only one level down, where Draw walks the whole tree: the root and its direct children
    // appear, but A1 does not.
    root->AddToRenderList();
    EXPECT_EQ(HandedOver(), (std::vector<std::string>{ "root", "A", "B" }));
}

// The roots carry no actions in the game, but one updated with an empty self
// must not fail.
TEST(ParticleTest, ActionsOfARootUpdatedWithoutSelfDoNothing)
{
    Pointer root = Make(CParticle::life_eternal);
    root->SetPosition(Vector2(3, 4));
    root->AddAction(boost::shared_ptr<gk::graphics::CAction>(
        new gk::graphics::CMoveAction(boost::shared_ptr<gk::graphics::CStrategy>(new gk::graphics::CTimeStrategy(0, 1)),
            0, Vector2(0, 0), Vector2(10, 10), false, "move")));
    // The strategy ends at 1, so at counter 100 the action would already move the particle to (10,
    // 10). Only the empty self pointer holds it back, as the second update shows.
    root->Update(Pointer(), 100);
    ExpectAt(root->GetPosition(), 3, 4);
    root->Update(root, 100);
    ExpectAt(root->GetPosition(), 10, 10);
}

}
