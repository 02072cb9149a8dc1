// The layered controller under a script: the keys it hands out, the systems
// the script finds and removes, and removals while the systems update.
#include "particles/game/LayerParticleSystemController.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

extern "C" {
#include <lua.h>
}

#include "engine/graphics/Graphics.h"
#include "tests/game/core/RecordingImage.h"
#include "tests/support/ScratchFolder.h"

namespace {

using kelvo::CLayerParticleSystemController;

// add_system has two uses here: with two function names and a layer it adds a system and returns
// its key, while with a key or a system alone it removes that system. remover_update removes the
// victim, then itself twice, so the second time meets a system already gone. The controller is
// kept in a global because the functions called later by name get no arguments.
char const kScript[] = R"(
function noop() end
function controller_init(controller)
    the_controller = controller
    first = controller:add_system("emit_one", "noop", 5)
    first_particles = controller:get_system(first):enum_particles()
end
function controller_update(controller, dt) end
function emit_one(system)
    system:emit(1, particle_class("NO_SUCH_IMAGE", vector2(1, 2), 0, 0))
end
victim_updates = 0
function victim_update(system, dt) victim_updates = victim_updates + 1 end
function remover_update(system, dt)
    the_controller:add_system(victim)
    the_controller:add_system(system)
    the_controller:add_system(system)
end
function add_pair()
    remover = the_controller:add_system("noop", "remover_update", 1)
    victim = the_controller:add_system("noop", "victim_update", 2)
end
function remove_first()
    removed_once = the_controller:add_system(first)
    removed_twice = the_controller:add_system(first)
    after_removal = the_controller:get_system(first)
end
)";

// A global that is nil reads as 0. The pop leaves the Lua stack as it was found.
double Number(CLayerParticleSystemController& controller, char const* name)
{
    lua_State* state = controller.GetScript().GetState();
    lua_getglobal(state, name);
    double const value = lua_tonumber(state, -1);
    lua_pop(state, 1);
    return value;
}

// The global's type and truth.
std::pair<int, bool> Global(CLayerParticleSystemController& controller, char const* name)
{
    // The type is needed beside the truth, since nil and false are both untrue.
    lua_State* state = controller.GetScript().GetState();
    lua_getglobal(state, name);
    std::pair<int, bool> const value{ lua_type(state, -1), lua_toboolean(state, -1) != 0 };
    lua_pop(state, 1);
    return value;
}

class ParticleControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script must be on disk before the controller is made from its path. Output is
        // captured before the init script runs, so anything printed from there to the end of the
        // test fails it in TearDown.
        m_Controller = std::make_unique<CLayerParticleSystemController>(
            m_Folder.Write("feedback.lua", kScript), "controller_init", "controller_update");
        testing::internal::CaptureStdout();
        m_Controller->CallInitScript();
    }
    void TearDown() override { EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); }

    // Declared before the controller, so the folder is destroyed after it.
    Engine::Testing::ScratchFolder m_Folder;
    std::unique_ptr<CLayerParticleSystemController> m_Controller;
};

TEST_F(ParticleControllerTest, InitSeesTheKeptSystemAndRemovalByKeyForgetsIt)
{
    CLayerParticleSystemController& c = *m_Controller;
    EXPECT_EQ(Number(c, "first"), 0);
    // Counted inside the init script: the new system's own init function had already emitted its
    // particle when add_system returned, and its key could already be looked up.
    EXPECT_EQ(Number(c, "first_particles"), 1);
    ASSERT_NE(c.get_system(0), nullptr);
    EXPECT_EQ(c.get_system(0)->enum_particles(1), 1);
    c.GetScript().CallFunction("remove_first");
    EXPECT_EQ(Global(c, "removed_once"), std::make_pair(LUA_TBOOLEAN, true));
    EXPECT_EQ(Global(c, "removed_twice"), std::make_pair(LUA_TBOOLEAN, false));
    EXPECT_EQ(Global(c, "after_removal").first, LUA_TNIL);
    EXPECT_EQ(c.get_system(0), nullptr);
}

// The search starts at the smallest key in use, not at 0: {3} gives 4, while {0, 2} gives 1. With
// no keys it gives 0.
TEST_F(ParticleControllerTest, KeysFillTheFirstGapAboveTheSmallest)
{
    CLayerParticleSystemController& c = *m_Controller;
    c.clear();
    struct Case {
        std::set<int32_t> m_InUse;
        int32_t m_Next;
    } const cases[] = {
        { {}, 0 },
        { { 0 }, 1 },
        { { 0, 2 }, 1 },
        { { 3 }, 4 },
        { { 0, 1, 2 }, 3 },
    };
    for (Case const& c0 : cases) {
        c.clear();
        int32_t const top = c0.m_InUse.empty() ? -1 : *c0.m_InUse.rbegin();
        // Keys cannot be chosen, so a set is built by filling 0 to the top and removing what it
        // lacks: for {3}, four systems are added and 0, 1 and 2 removed. An empty set has top -1
        // and skips both loops.
        for (int32_t key = 0; key <= top; ++key)
            EXPECT_EQ(c.add_system("noop", "noop", 0), key);
        for (int32_t key = 0; key <= top; ++key) {
            if (!c0.m_InUse.count(key)) {
                EXPECT_TRUE(c.add_system(key));
            }
        }
        EXPECT_EQ(c.NextKey(), c0.m_Next);
    }
    // {0, 1, 2} after removing 1, removed by the system itself this time.
    c.add_system(c.get_system(1));
    EXPECT_EQ(c.NextKey(), 1);
    // Key 1 is already gone, so this passes a null system, which must change nothing.
    c.add_system(c.get_system(1));
    EXPECT_FALSE(c.add_system(1));
    EXPECT_EQ(c.add_system("noop", "noop", 0), 1);
}

// The init script's system holds key 0, so the pair gets 1 and 2. The remover's turn comes first:
// it takes out the victim before the victim's turn, and itself while its own update is still
// running.
TEST_F(ParticleControllerTest, SystemsRemovedWhileUpdatingAreNotRunAndOutliveTheWalk)
{
    CLayerParticleSystemController& c = *m_Controller;
    c.GetScript().CallFunction("add_pair");
    ASSERT_EQ(Number(c, "remover"), 1);
    ASSERT_EQ(Number(c, "victim"), 2);
    c.Update(16);
    EXPECT_EQ(Number(c, "victim_updates"), 0);
    EXPECT_EQ(c.get_system(1), nullptr);
    EXPECT_EQ(c.get_system(2), nullptr);
    ASSERT_NE(c.get_system(0), nullptr);
    c.Update(16);
    // Both keys are free again after the second walk, and the first gap above 0 is 1.
    EXPECT_EQ(c.NextKey(), 1);
}

TEST_F(ParticleControllerTest, SystemsAreDrawnInLayerOrderWhateverTheirKeys)
{
    CLayerParticleSystemController& c = *m_Controller;
    // The layer list is shared by the whole process, so the init script's system goes first and
    // only the two made here can draw.
    c.clear();
    auto sprite = SolidImage(4, 4);
    // Key 0 on layer 5 draws at x 50, key 1 on layer 2 at x 20.
    for (auto [layer, x] : { std::pair<int32_t, float>{ 5, 50 }, { 2, 20 } }) {
        int32_t const key = c.add_system("noop", "noop", layer);
        c.get_system(key)->emit(0, kelvo::CParticle(kelvo::CImage(sprite.get(), 0, 0), Engine::Vector2(x, 0), 0, 0));
    }
    RecordingImage target;
    Engine::Graphics g(&target);
    kelvo::CLayerRenderableList::Instance().DrawAll(g);
    ASSERT_EQ(target.m_Calls.size(), 2u);
    // The lower layer draws first, although its system has the higher key.
    EXPECT_EQ(target.m_Calls[0].m_Destination.m_X, 20);
    EXPECT_EQ(target.m_Calls[1].m_Destination.m_X, 50);
    // A removed system leaves its layer at once.
    c.add_system(0);
    // Emptied so that the calls of the second drawing are counted alone.
    target.m_Calls.clear();
    kelvo::CLayerRenderableList::Instance().DrawAll(g);
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_EQ(target.m_Calls[0].m_Destination.m_X, 20);
}

}
