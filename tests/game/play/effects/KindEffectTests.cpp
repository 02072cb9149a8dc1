// The water and fire pieces' scripted particles: the clocks the scripts see,
// the reports of a missing script, and the game's own effect scripts.
#include "game/play/effects/KindEffects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/play/element/Element.h"
#include "particles/library/Particle.h"
#include "tests/game/play/ElementFixture.h"

namespace {

using kelvo::CElement;
using kelvo::element_effects::CKindEffect;

// Gives each test one element type, number 0. A test that needs a script writes it to the scratch
// folder before it creates its pieces.
class KindEffectTest : public ElementFixture {
protected:
    void SetUp() override
    {
        Load();
        ReadTypes(Row("11"));
    }

    static CKindEffect& EffectOf(CElement& element)
    {
        // EXPECT only records a failure, as ASSERT cannot be used in a function that returns a
        // value. The test still stops on a bad list: at() throws when it is empty and the
        // reference cast throws on another effect type.
        EXPECT_EQ(element.m_Effects.size(), 1u);
        return dynamic_cast<CKindEffect&>(*element.m_Effects.at(0));
    }
};

TEST_F(KindEffectTest, TimeRestartsOnlyWhenTheScriptChangesTheCount)
{
    // The first particle comes after 100 ms; from then on each frame swaps it
    // for a new one, which leaves the count alone.
    m_Scratch.Write("scripts/effects/water_elements.lua", R"(
        function water_element_update(time_a, time_b, tree_a, tree_b, position)
            if time_a >= 100 then
                if held then tree_a:RemoveChild(held) end
                held = CParticle(CParticle.life_eternal, "")
                tree_a:AddChild(held)
            end
        end
    )");
    testing::internal::CaptureStdout();
    CElement water(0, 0, CElement::WATER);
    CKindEffect& effect = EffectOf(water);
    // At 60 ms the script adds nothing. At 120 ms it adds the first particle, the count goes from
    // 0 to 1 and the clock restarts at 0. The swap at the next 120 ms leaves the count at 1, so
    // time runs on to 180.
    float const expected[] = { 60, 0, 60, 120, 180 };
    for (float time : expected) {
        effect.Update(60, water);
        EXPECT_EQ(effect.GetTime(0), time);
    }
    // The second tree never changes, so its clock adds up all five frames: 5 * 60 = 300.
    EXPECT_EQ(effect.GetTime(1), 300);
    EXPECT_EQ(effect.GetTree(0)->EnumChilds(), 1u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(KindEffectTest, AMissingScriptIsReportedOnceForAllItsPieces)
{
    testing::internal::CaptureStdout();
    CElement first(0, 0, CElement::FIRE);
    CElement second(0, 0, CElement::FIRE);
    for (int frame = 0; frame < 3; ++frame) {
        first.Update(16, 16);
        second.Update(16, 16);
    }
    std::string const printed = testing::internal::GetCapturedStdout();
    // Six updates by two pieces try the script, yet one line is printed, so the report is shared
    // between pieces and not kept by each effect.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find("fire_elements.lua"), std::string::npos) << printed;
    // The effects go on and still finish with a change of kind.
    first.m_TypeElement = CElement::PLAIN;
    first.Update(16, 16);
    EXPECT_TRUE(first.m_Effects.at(0)->IsFinished());
}

TEST_F(KindEffectTest, TheGamesScriptsEmitAroundTheirPieces)
{
    std::string const data = std::string(FLOEWARD_TEST_DATA) + "/../../data/";
    // The scripts are copied before the pieces exist, so the effects run the game's own files from
    // the scratch folder.
    for (char const* script : { "scripts/effects/water_elements.lua", "scripts/effects/fire_elements.lua" })
        m_Scratch.Write(script, Engine::Testing::ReadFile(data + script));
    testing::internal::CaptureStdout();
    CElement water(0, 0, CElement::WATER);
    CElement fire(0, 0, CElement::FIRE);
    water.m_Pos = Engine::Vector2(300, 200);
    fire.m_Pos = Engine::Vector2(500, 400);
    for (int frame = 0; frame < 60; ++frame) {
        EffectOf(water).Update(16, water);
        EffectOf(fire).Update(16, fire);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (CElement* element : { &water, &fire }) {
        gk::graphics::CParticle const& tree = *EffectOf(*element).GetTree(0);
        ASSERT_GT(tree.EnumChilds(), 0u);
        Engine::Vector2 const at = tree.GetChild(0u)->GetPosition();
        // Particles carry stage coordinates, not offsets from their piece. The pieces stand 200
        // pixels apart on both axes, so a particle emitted around the wrong one falls outside
        // these limits.
        EXPECT_NEAR(at.m_X, element->m_Pos.m_X, 40);
        EXPECT_NEAR(at.m_Y, element->m_Pos.m_Y, 60);
    }
}

}
