// The widget tree: ordering, the update pass under changes, dirty marking.
#include "engine/graphics/MemoryImage.h"
#include "tests/engine/widgets/LogWidget.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;

namespace {

// Builds small trees of LogWidgets under a WidgetManager and checks them through three views: the
// order of a container's children, the names of dirty widgets, and the log the widgets write when
// they are updated or drawn. The fixture owns what Make returns, while containers hold raw
// pointers to it. A test builds its tree, usually wipes the flags and the log left by the setup,
// performs one change and compares the names. Expected orders run from back to front.
class WidgetTreeTest : public ::testing::Test {
protected:
    WidgetTreeTest() { m_Manager.SetMouseRects(Rect(0, 0, 100, 100), Rect(0, 0, 100, 100)); }

    // The z-order is set before the widget joins a container, so AddWidget can sort by it. The
    // returned pointer stays valid as m_Widgets grows, because only the unique_ptrs move. The
    // index in m_Widgets is the order of the Make calls, which some tests rely on.
    LogWidget* Make(std::string const& name, int x, int y, int width, int height, int z = 0)
    {
        m_Widgets.push_back(std::make_unique<LogWidget>(&m_Log, name, x, y, width, height));
        m_Widgets.back()->m_ZOrder = z;
        return m_Widgets.back().get();
    }

    // Lists the direct children only, back to front. The cast is unchecked, so the container may
    // hold nothing but LogWidgets.
    std::vector<std::string> Order(WidgetContainer& container)
    {
        std::vector<std::string> names;
        for (Widget* w : container.m_Widgets)
            names.push_back(static_cast<LogWidget*>(w)->m_Name);
        return names;
    }

    // Writes the flags directly, the manager's included, so that marks left by building the tree
    // do not show up in the next Dirty().
    void CleanAll()
    {
        m_Manager.m_Dirty = false;
        for (auto& w : m_Widgets)
            w->m_Dirty = false;
    }

    // Names come in the order of the Make calls, not in z-order or in the order of marking, and
    // the manager's own flag is not reported.
    std::vector<std::string> Dirty()
    {
        std::vector<std::string> names;
        for (auto& w : m_Widgets) {
            if (w->m_Dirty)
                names.push_back(w->m_Name);
        }
        return names;
    }

    // Declared before the widgets, so it is destroyed after them: each one made here keeps its
    // address to write to.
    std::vector<std::string> m_Log;
    WidgetManager m_Manager{ nullptr };
    std::vector<std::unique_ptr<LogWidget>> m_Widgets;
};

using Names = std::vector<std::string>;

TEST_F(WidgetTreeTest, ChildrenStaySortedByZOrderAndTheLaterOfEqualOnesLiesInFront)
{
    // Indices into m_Widgets used below: 0 is a, 1 is high, 2 is b, 3 is low.
    m_Manager.AddWidget(Make("a", 0, 0, 10, 10, 0));
    m_Manager.AddWidget(Make("high", 0, 0, 10, 10, 5));
    m_Manager.AddWidget(Make("b", 0, 0, 10, 10, 0));
    m_Manager.AddWidget(Make("low", 0, 0, 10, 10, -1));
    m_Manager.AddWidget(m_Widgets[0].get()); // already a child: nothing happens
    EXPECT_EQ(Order(m_Manager), (Names{ "low", "a", "b", "high" }));

    // Behind every child of its own z-order, never behind a lower one.
    m_Manager.BringToBack(m_Widgets[2].get());
    EXPECT_EQ(Order(m_Manager), (Names{ "low", "b", "a", "high" }));
    m_Manager.BringToFront(m_Widgets[2].get());
    EXPECT_EQ(Order(m_Manager), (Names{ "low", "a", "b", "high" }));
    m_Manager.PutBehind(m_Widgets[2].get(), m_Widgets[0].get());
    EXPECT_EQ(Order(m_Manager), (Names{ "low", "b", "a", "high" }));
    m_Manager.PutInFront(m_Widgets[2].get(), m_Widgets[0].get());
    EXPECT_EQ(Order(m_Manager), (Names{ "low", "a", "b", "high" }));
    // A reference that is not a child, or a wish against the z-order, lands at the nearest sorted place.
    m_Manager.PutInFront(m_Widgets[3].get(), m_Widgets[1].get());
    // low (-1) was asked to lie in front of high (5), but its only sorted place is still the
    // start.
    EXPECT_EQ(Order(m_Manager), (Names{ "low", "a", "b", "high" }));
    LogWidget outsider(nullptr, "outsider");
    m_Manager.PutBehind(m_Widgets[0].get(), &outsider);
    // With no usable reference, a goes in front of its equal b, although the call asked for a
    // place behind something.
    EXPECT_EQ(Order(m_Manager), (Names{ "low", "b", "a", "high" }));
}

// The list goes from a b c d to b c d when a leaves, to c d b when b comes to the front, and to c
// b when c removes d. The pass then meets b a second time and must know that it was already
// updated.
TEST_F(WidgetTreeTest, TheUpdatePassNeitherSkipsNorRepeatsWhenChildrenChangeUnderIt)
{
    LogWidget* a = Make("a", 0, 0, 10, 10);
    LogWidget* b = Make("b", 0, 0, 10, 10);
    LogWidget* c = Make("c", 0, 0, 10, 10);
    LogWidget* d = Make("d", 0, 0, 10, 10);
    for (LogWidget* w : { a, b, c, d })
        m_Manager.AddWidget(w);
    a->m_OnUpdate = [&] { m_Manager.RemoveWidget(a); }; // removes itself
    b->m_OnUpdate = [&] { m_Manager.BringToFront(b); }; // reached again later
    c->m_OnUpdate = [&] { m_Manager.RemoveWidget(d); }; // removes the next one
    m_Log.clear();
    m_Manager.UpdateFrame();
    EXPECT_EQ(m_Log, (Names{ "a Update", "b Update", "c Update" }));
    EXPECT_EQ(Order(m_Manager), (Names{ "c", "b" }));
}

TEST_F(WidgetTreeTest, AWidgetWithoutTheUpdateFlagAndItsChildrenAreNotUpdated)
{
    LogWidget* parent = Make("parent", 0, 0, 50, 50);
    LogWidget* child = Make("child", 0, 0, 10, 10);
    LogWidget* marked = Make("marked", 60, 60, 10, 10);
    parent->AddWidget(child);
    m_Manager.AddWidget(parent);
    m_Manager.AddWidget(marked);
    // Taking the flag away from the parent also silences the child, whose own flags are untouched.
    parent->m_FlagsRemove = WIDGETFLAGS_UPDATE;
    // The update pass itself sets the dirty flag here, which is why CleanAll has to run before
    // UpdateFrame.
    marked->m_FlagsAdd = WIDGETFLAGS_MARK_DIRTY;
    CleanAll();
    m_Log.clear();
    m_Manager.UpdateFrame();
    EXPECT_EQ(m_Log, (Names{ "marked Update" }));
    EXPECT_TRUE(marked->m_Dirty);
    EXPECT_FALSE(parent->m_Dirty);
}

TEST_F(WidgetTreeTest, DirtyMarkingGoesUpToTheTopLevelWidgetWhichIsRedrawnWhole)
{
    MemoryImage screen(nullptr);
    screen.Create(100, 100);
    m_Manager.m_ScreenImage = &screen;
    LogWidget* panel = Make("panel", 10, 10, 50, 50);
    LogWidget* inner = Make("inner", 5, 5, 10, 10);
    LogWidget* sibling = Make("sibling", 5, 30, 10, 10);
    LogWidget* hidden = Make("hidden", 0, 0, 10, 10);
    LogWidget* elsewhere = Make("elsewhere", 70, 70, 10, 10);
    panel->AddWidget(inner);
    panel->AddWidget(sibling);
    panel->AddWidget(hidden);
    inner->m_FillColor = Color(0, 255, 0, 255);
    hidden->m_Visible = false;
    m_Manager.AddWidget(panel);
    m_Manager.AddWidget(elsewhere);
    m_Manager.DrawScreen();
    CleanAll();

    inner->MarkDirty();
    // The mark climbs from inner to panel but does not spread down to sibling, which is still
    // drawn below because panel is redrawn with its visible children.
    EXPECT_EQ(Dirty(), (Names{ "panel", "inner" }));
    m_Log.clear();
    EXPECT_TRUE(m_Manager.DrawScreen());
    EXPECT_EQ(m_Log, (Names{ "panel Draw", "inner Draw", "sibling Draw" }));
    EXPECT_FALSE(panel->m_Dirty);
    // Each at its absolute place.
    EXPECT_EQ(screen.GetBits()[12 * 100 + 12], 0xFFFF0000u);
    // Row 15, column 15 is the first pixel of inner: 10 from panel plus 5 of its own. The pixel at
    // 12, 12 lies in panel only.
    EXPECT_EQ(screen.GetBits()[15 * 100 + 15], 0xFF00FF00u);
    m_Log.clear();
    // The previous DrawScreen used up the dirty state, so nothing is drawn and the result is
    // false.
    EXPECT_FALSE(m_Manager.DrawScreen());
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(WidgetTreeTest, ATranslucentWidgetRedrawsWhatLiesBehindItDownToAWidgetThatCoversIt)
{
    LogWidget* far = Make("far", 0, 0, 100, 100);
    LogWidget* cover = Make("cover", 10, 10, 50, 50);
    LogWidget* seeThrough = Make("seeThrough", 10, 10, 50, 50);
    LogWidget* glass = Make("glass", 20, 20, 20, 20);
    LogWidget* apart = Make("apart", 80, 80, 10, 10);
    LogWidget* front = Make("front", 30, 30, 40, 40);
    for (LogWidget* w : { far, cover, seeThrough, glass, apart, front })
        m_Manager.AddWidget(w);
    // The two flags act differently: m_Translucent makes glass pull in what lies behind it, while
    // m_SeeThrough keeps a widget from ending that search even though it spans the whole
    // rectangle.
    seeThrough->m_SeeThrough = true;
    glass->m_Translucent = true;
    CleanAll();

    glass->MarkDirty();
    // Behind: the see-through one and the covering one, not what the cover hides; in front: what overlaps.
    EXPECT_EQ(Dirty(), (Names{ "cover", "seeThrough", "glass", "front" }));

    CleanAll();
    cover->MarkDirty();
    // cover is opaque, so nothing behind it is needed. The widgets in front that overlap it
    // follow, and the search behind glass ends at cover, leaving far clean.
    EXPECT_EQ(Dirty(), (Names{ "cover", "seeThrough", "glass", "front" }));
}

TEST_F(WidgetTreeTest, HidingAWidgetRedrawsWhatLayUnderItShowingItOnlyItself)
{
    LogWidget* back = Make("back", 0, 0, 60, 60);
    // Begins at x = 60, exactly where back (0 + 60) and item (10 + 50) end.
    LogWidget* touching = Make("touching", 60, 0, 10, 10);
    LogWidget* item = Make("item", 10, 10, 50, 50);
    for (LogWidget* w : { back, touching, item })
        m_Manager.AddWidget(w);
    CleanAll();
    item->SetVisible(false);
    // The hidden item is flagged too, although it will not be drawn.
    EXPECT_EQ(Dirty(), (Names{ "back", "item" }));
    CleanAll();
    item->SetVisible(true);
    EXPECT_EQ(Dirty(), (Names{ "item" }));

    // Rectangles that only touch do not intersect.
    EXPECT_FALSE(item->Intersects(touching));
    EXPECT_TRUE(item->Intersects(back));
}

TEST_F(WidgetTreeTest, MovingAWidgetRedrawsWhatItLeftUncovered)
{
    LogWidget* left = Make("left", 0, 0, 20, 20);
    LogWidget* right = Make("right", 50, 0, 20, 20);
    LogWidget* mover = Make("mover", 5, 5, 10, 10);
    for (LogWidget* w : { left, right, mover })
        m_Manager.AddWidget(w);
    CleanAll();
    // The old place is redrawn; at the new one the mover lies in front of what it covers.
    mover->Move(55, 5);
    // right stays clean although the mover now covers part of it: an opaque widget in front needs
    // nothing redrawn beneath it.
    EXPECT_EQ(Dirty(), (Names{ "left", "mover" }));
    CleanAll();
    // Moving to the current position must not mark anything.
    mover->Move(55, 5);
    EXPECT_TRUE(Dirty().empty());
}

TEST_F(WidgetTreeTest, TreeQueriesAndRemovalOfAWholeSubtree)
{
    LogWidget* panel = Make("panel", 10, 20, 50, 50);
    LogWidget* inner = Make("inner", 5, 6, 10, 10);
    LogWidget* later = Make("later", 0, 0, 10, 10);
    panel->AddWidget(inner);
    m_Manager.AddWidget(panel);
    m_Manager.AddWidget(later);
    EXPECT_EQ(inner->GetAbsPos(), Point(15, 26));
    // Compares widgets at different depths: inner counts as below later because its parent panel
    // was added first.
    EXPECT_TRUE(m_Manager.IsBelow(inner, later));
    EXPECT_FALSE(m_Manager.IsBelow(later, inner));
    EXPECT_EQ(inner->m_WidgetManager, &m_Manager);

    // Only the link between panel and the manager is cut. inner keeps its parent but loses its
    // manager pointer, and gets it back when panel is added again.
    m_Manager.RemoveWidget(panel);
    EXPECT_EQ(inner->m_WidgetManager, nullptr);
    EXPECT_EQ(panel->m_Parent, nullptr);
    EXPECT_EQ(inner->m_Parent, panel);
    m_Manager.AddWidget(panel);
    EXPECT_EQ(inner->m_WidgetManager, &m_Manager);

    // Deleting removal: the owner gives the widgets up.
    auto* owned = new LogWidget(nullptr, "owned");
    owned->AddWidget(new LogWidget(nullptr, "ownedChild"));
    m_Manager.AddWidget(owned);
    // The fixture's widgets must leave before the deleting call, or their unique_ptrs would free
    // them a second time. Only owned and its child remain.
    for (auto& w : m_Widgets)
        m_Manager.RemoveWidget(w.get());
    m_Manager.RemoveAllWidgets(true, true);
    EXPECT_TRUE(m_Manager.m_Widgets.empty());
}

TEST_F(WidgetTreeTest, ColoursGrowOnDemandAndUnknownOnesFallBack)
{
    LogWidget* w = Make("w", 0, 0, 10, 10);
    int const rows[2][3] = { { 1, 2, 3 }, { 4, 5, 6 } };
    w->SetColorsRGB(rows, 2);
    EXPECT_EQ(w->GetColor(1), Color(4, 5, 6, 255));
    w->SetColor(4, Color(9, 9, 9, 9));
    // Index 4 needs five entries. Index 3 was never set and reads as opaque black, the same as an
    // index past the end when no default is given.
    EXPECT_EQ(w->m_Colors.size(), 5u);
    EXPECT_EQ(w->GetColor(3), Color(0, 0, 0, 255));
    EXPECT_EQ(w->GetColor(7), Color(0, 0, 0, 255));
    EXPECT_EQ(w->GetColor(7, Color(1, 1, 1, 1)), Color(1, 1, 1, 1));

    // A copy shares the children and copies the colours.
    LogWidget child(nullptr, "child");
    w->AddWidget(&child);
    LogWidget copy(*w);
    EXPECT_EQ(copy.m_Widgets, w->m_Widgets);
    EXPECT_EQ(copy.m_Colors, w->m_Colors);
    // child is a local while w lives on in the fixture, so w would be left pointing at a destroyed
    // widget.
    w->RemoveWidget(&child);
}

}
