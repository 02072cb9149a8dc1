/*
 * Checks the order in which the shared CLayerRenderableList draws its entries. A renderable enters
 * the list when it is constructed or copied and leaves it when destroyed, and DrawAll calls Draw
 * on the active ones. CNamed notes its name in g_Drawn, so DrawScene returns the order as a list
 * of names. The list outlives a test, so the renderables are locals that are gone before the next
 * one starts.
 */
#include "game/core/sprites/LayerRenderable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"

using kelvo::CLayerRenderable;
using kelvo::CLayerRenderableList;

namespace {

std::vector<std::string> g_Drawn;

// Notes its name when drawn.
class CNamed : public CLayerRenderable {
public:
    CNamed(std::string name, int32_t layer, bool active = true)
        : CLayerRenderable(active, layer)
        , m_Name(std::move(name))
    {
    }

    void Draw(Engine::Graphics&) override { g_Drawn.push_back(m_Name); }

    std::string m_Name;
};

std::vector<std::string> DrawScene()
{
    g_Drawn.clear();
    // A context without a target is enough, as CNamed does not draw into it.
    Engine::Graphics g;
    CLayerRenderableList::Instance().DrawAll(g);
    return g_Drawn;
}

using Names = std::vector<std::string>;

}

TEST(LayerRenderable, AscendingLayersEqualLayersInOrderOfCreation)
{
    CNamed first("first 5", 5);
    CNamed low("1", 1);
    CNamed second("second 5", 5);
    EXPECT_EQ(DrawScene(), (Names{ "1", "first 5", "second 5" }));

    // Re-entering on the same layer goes behind the others of that layer.
    first.SetLayer(5);
    EXPECT_EQ(DrawScene(), (Names{ "1", "second 5", "first 5" }));
    low.SetLayer(9);
    EXPECT_EQ(DrawScene(), (Names{ "second 5", "first 5", "1" }));

    // Changing the field alone does not move the entry.
    second.m_Layer = 100;
    EXPECT_EQ(DrawScene(), (Names{ "second 5", "first 5", "1" }));
}

TEST(LayerRenderable, InactiveKeepsItsPlace)
{
    CNamed a("a", 1);
    CNamed b("b", 2);
    CNamed c("c", 3);
    // Activity is looked up at each draw and does not touch the entry, so b returns between a and
    // c.
    b.m_Active = false;
    EXPECT_EQ(DrawScene(), (Names{ "a", "c" }));
    b.m_Active = true;
    EXPECT_EQ(DrawScene(), (Names{ "a", "b", "c" }));
}

TEST(LayerRenderable, CopiesAreEntriesOfTheirOwn)
{
    CNamed original("original", 2);
    CNamed front("front", 3);
    {
        CNamed copy(original);
        copy.m_Name = "copy";
        // The copy enters layer 2 behind its original and still comes before layer 3.
        EXPECT_EQ(DrawScene(), (Names{ "original", "copy", "front" }));
    }
    EXPECT_EQ(DrawScene(), (Names{ "original", "front" }));
}

TEST(LayerRenderable, DestroyedRenderablesLeaveTheList)
{
    {
        CNamed gone("gone", 1);
    }
    EXPECT_TRUE(DrawScene().empty());
}
