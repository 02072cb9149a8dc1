// The passes over a list of level effects: who is updated, drawn and dropped
// when effects finish, join the list during a pass or leave it with the list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/play/effects/LevelEffects.h"

namespace {

using kelvo::level_effects::CLevelEffect;
using kelvo::level_effects::LevelEffectList;

// An effect that writes what happens to it into a shared journal and runs an
// optional action in its update and in its destructor.
class Probe : public CLevelEffect {
public:
    Probe(std::string name, std::vector<std::string>& journal)
        : m_Name(std::move(name))
        , m_Journal(journal)
    {
    }
    ~Probe() override
    {
        m_Journal.push_back("~" + m_Name);
        if (m_OnDestroy)
            m_OnDestroy();
    }
    void Update(float elapsed) override
    {
        m_Journal.push_back(m_Name + "@" + std::to_string(static_cast<int>(elapsed)));
        if (m_OnUpdate)
            m_OnUpdate();
    }
    void Draw(Engine::Graphics&) override { m_Journal.push_back("draw " + m_Name); }

    std::string m_Name;
    std::vector<std::string>& m_Journal;
    std::function<void()> m_OnUpdate;
    std::function<void()> m_OnDestroy;
};

class LevelEffectLists : public ::testing::Test {
protected:
    std::shared_ptr<Probe> Add(std::string const& name)
    {
        auto probe = std::make_shared<Probe>(name, m_Journal);
        m_List.push_back(probe);
        return probe;
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (auto const& effect : m_List)
            names.push_back(static_cast<Probe&>(*effect).m_Name);
        return names;
    }

    std::vector<std::string> m_Journal;
    LevelEffectList m_List;
};

using Journal = std::vector<std::string>;

TEST_F(LevelEffectLists, FinishedEffectsLeaveAfterThePassAndTheOthersKeepTheirOrder)
{
    Add("a");
    std::shared_ptr<Probe> b = Add("b");
    Add("c");
    Add("d")->m_Finished = true; // finished before the pass: still updated once
    b->m_OnUpdate = [b = b.get()] { b->m_Finished = true; };
    b.reset();
    kelvo::level_effects::UpdateAll(m_List, 16.0f);
    EXPECT_EQ(m_Journal, (Journal{ "a@16", "b@16", "c@16", "d@16", "~b", "~d" }));
    EXPECT_EQ(Names(), (Journal{ "a", "c" }));
}

TEST_F(LevelEffectLists, AnEffectAddedDuringThePassRunsInItWithTheSameTimeAndIsDrawnNext)
{
    std::shared_ptr<Probe> a = Add("a");
    Add("b");
    a->m_OnUpdate = [this, a = a.get()] {
        a->m_OnUpdate = nullptr;
        auto late = std::make_shared<Probe>("late", m_Journal);
        // The newcomer adds one more: the walk reaches both.
        late->m_OnUpdate = [this, late = late.get()] {
            late->m_OnUpdate = nullptr;
            m_List.push_back(std::make_shared<Probe>("later", m_Journal));
        };
        m_List.push_back(late);
    };
    kelvo::level_effects::UpdateAll(m_List, 7.0f);
    EXPECT_EQ(m_Journal, (Journal{ "a@7", "b@7", "late@7", "later@7" }));

    m_Journal.clear();
    Engine::MemoryImage canvas;
    canvas.Create(4, 4);
    Engine::Graphics g(&canvas);
    kelvo::level_effects::DrawAll(m_List, g);
    EXPECT_EQ(m_Journal, (Journal{ "draw a", "draw b", "draw late", "draw later" }));
}

TEST_F(LevelEffectLists, AnEffectThatEmptiesItsOwnListSurvivesItsUpdate)
{
    std::shared_ptr<Probe> a = Add("a");
    Add("b");
    a->m_OnUpdate = [this] { kelvo::level_effects::Clear(m_List); };
    a.reset();
    kelvo::level_effects::UpdateAll(m_List, 1.0f);
    EXPECT_EQ(m_Journal, (Journal{ "a@1", "~b", "~a" }));
    EXPECT_TRUE(m_List.empty());
}

TEST_F(LevelEffectLists, AnEffectMadeByALeavingOneLandsAfterTheStayersAndRunsFromTheNextPass)
{
    auto const leaveWithHeir = [this](std::shared_ptr<Probe> const& probe, std::string const& heir) {
        probe->m_OnDestroy = [this, heir] { m_List.push_back(std::make_shared<Probe>(heir, m_Journal)); };
    };
    std::shared_ptr<Probe> a = Add("a");
    Add("b");
    leaveWithHeir(a, "heir");
    a->m_Finished = true;
    a.reset();
    kelvo::level_effects::UpdateAll(m_List, 1.0f);
    EXPECT_EQ(Names(), (Journal{ "b", "heir" }));
    EXPECT_EQ(m_Journal, (Journal{ "a@1", "b@1", "~a" })) << "the heir is not updated in the pass that made it";

    // Emptying the list destroys every effect without updating it; what their
    // destructors add stays for the next pass.
    m_Journal.clear();
    leaveWithHeir(std::static_pointer_cast<Probe>(m_List[0]), "orphan");
    kelvo::level_effects::Clear(m_List);
    EXPECT_EQ(m_Journal, (Journal{ "~b", "~heir" }));
    EXPECT_EQ(Names(), (Journal{ "orphan" }));
}

}
