// The widget manager's input state: hover, pressed buttons, focus, modality, keys.
#include "engine/graphics/MemoryImage.h"
#include "tests/engine/widgets/LogWidget.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

using Names = std::vector<std::string>;

// Feeds mouse, key and focus calls straight into a WidgetManager and compares the lines its
// LogWidgets write, which pins down both who receives an event and in which order. Add puts a
// widget into the tree at once, and Take hands over the log and empties it, so each comparison
// covers only the steps since the previous Take. Positions in the log are relative to the
// receiving widget, while those passed to the manager are absolute. Both mouse rectangles are the
// same, so no scaling interferes.
class WidgetManagerTest : public ::testing::Test {
protected:
    WidgetManagerTest() { m_Manager.SetMouseRects(Rect(0, 0, 200, 200), Rect(0, 0, 200, 200)); }

    // Later widgets lie in front of earlier ones of equal z-order. Adding can write to the log by
    // itself when the widget appears under the mouse.
    LogWidget* Add(std::string const& name, int x, int y, int width, int height)
    {
        m_Widgets.push_back(std::make_unique<LogWidget>(&m_Log, name, x, y, width, height));
        m_Manager.AddWidget(m_Widgets.back().get());
        return m_Widgets.back().get();
    }

    // The log since the last call.
    Names Take()
    {
        Names taken;
        // Swapping the contents keeps the log object in place, so the address held by the widgets
        // stays valid.
        taken.swap(m_Log);
        return taken;
    }

    std::vector<std::string> m_Log;
    WidgetManager m_Manager{ nullptr };
    std::vector<std::unique_ptr<LogWidget>> m_Widgets;
};

TEST_F(WidgetManagerTest, TheWidgetUnderTheMouseGetsEnterMovesAndLeave)
{
    LogWidget* a = Add("a", 10, 10, 20, 20);
    LogWidget* b = Add("b", 50, 10, 20, 20);
    m_Manager.MouseMove(15, 12);
    // The same position again logs nothing, so a Move line stands for a real change.
    m_Manager.MouseMove(15, 12);
    m_Manager.MouseMove(16, 12);
    // Leaving a comes before entering b, and an Enter is followed by a Move with the position: 55
    // - 50 and 15 - 10 give 5,5.
    m_Manager.MouseMove(55, 15);
    m_Manager.MouseMove(100, 100);
    EXPECT_EQ(Take(), (Names{ "a Enter", "a Move 5,2", "a Move 6,2", "a Leave", "b Enter", "b Move 5,5", "b Leave" }));
    EXPECT_FALSE(a->m_IsOver);
    EXPECT_FALSE(b->m_IsOver);

    // A widget appearing under a still mouse is entered at once.
    m_Manager.MouseMove(120, 120);
    Take();
    Add("late", 110, 110, 20, 20);
    EXPECT_EQ(Take(), (Names{ "late Enter", "late Move 10,10" }));
    // The position given here does not matter to the hover: late is left although the mouse never
    // moved off it.
    m_Manager.MouseExit(0, 0);
    EXPECT_EQ(Take(), (Names{ "late Leave" }));
}

TEST_F(WidgetManagerTest, ClickCodesBecomeButtonsAndClickCounts)
{
    Add("w", 0, 0, 100, 100);
    struct Case {
        int m_Code;
        char const* m_Down;
        char const* m_Up;
    };
    // A Down or Up line ends with the button and the click count. The sign and size of the code
    // give both: -2 is button 1 clicked twice, while 3 is button 2 clicked once.
    for (Case const& c : { Case{ 1, "w Down 5,5 0 1", "w Up 5,5 0 1" }, Case{ 2, "w Down 5,5 0 2", "w Up 5,5 0 2" },
             Case{ -1, "w Down 5,5 1 1", "w Up 5,5 1 1" }, Case{ -2, "w Down 5,5 1 2", "w Up 5,5 1 2" },
             Case{ 3, "w Down 5,5 2 1", "w Up 5,5 2 1" } }) {
        m_Manager.MouseMove(5, 5);
        Take();
        m_Manager.MouseDown(5, 5, c.m_Code);
        // Releasing with the same code leaves no button held, so the cases do not affect one
        // another.
        m_Manager.MouseUp(5, 5, c.m_Code);
        EXPECT_EQ(Take(), (Names{ c.m_Down, c.m_Up })) << c.m_Code;
    }
}

TEST_F(WidgetManagerTest, APressedWidgetKeepsTheMouseUntilTheLastButtonIsUp)
{
    LogWidget* button = Add("button", 10, 10, 20, 20);
    Add("other", 100, 10, 20, 20);
    m_Manager.MouseMove(15, 15);
    m_Manager.MouseDown(15, 15, 1);
    Take();
    // Dragged out: hover is lost, the drag follows outside the rectangle.
    m_Manager.MouseMove(105, 5);
    m_Manager.MouseMove(2, 2);
    // Drag positions stay relative to the button and may be negative or exceed its size: 105 - 10
    // is 95 and 5 - 10 is -5. The drag is reported before the change of hover, and Leave comes
    // only once.
    EXPECT_EQ(Take(), (Names{ "button Drag 95,-5", "button Leave", "button Drag -8,-8" }));
    EXPECT_TRUE(button->m_IsDown);
    // Back over it: hover returns. The right button goes to the same widget.
    m_Manager.MouseMove(20, 20);
    m_Manager.MouseDown(20, 20, -1);
    EXPECT_EQ(Take(), (Names{ "button Drag 10,10", "button Enter", "button Down 10,10 1 1" }));
    m_Manager.MouseUp(20, 20, 1);
    // The right button is still held, so the widget keeps the mouse after the left one is
    // released.
    EXPECT_EQ(m_Manager.m_LastDownWidget, button);
    EXPECT_FALSE(m_Manager.IsLeftButtonDown());
    // Releasing the last button delivers the Up to the pressed widget first, and only then looks
    // for what lies under the mouse, which is now other.
    m_Manager.MouseUp(105, 15, -1);
    EXPECT_EQ(m_Manager.m_LastDownWidget, nullptr);
    EXPECT_EQ(Take(),
        (Names{ "button Up 10,10 0 1", "button Up 95,5 1 1", "button Leave", "other Enter", "other Move 5,5" }));
}

TEST_F(WidgetManagerTest, DisabledWidgetsGetNoMouseButHoverReturnsWhenEnabled)
{
    LogWidget* w = Add("w", 0, 0, 50, 50);
    m_Manager.MouseMove(5, 5);
    Take();
    w->SetDisabled(true);
    m_Manager.MouseDown(6, 6, 1);
    EXPECT_EQ(Take(), (Names{ "w Leave" }));
    // The press is still recorded by the manager although no widget receives it, so the matching
    // MouseUp below is needed to clear it.
    EXPECT_EQ(m_Manager.m_DownButtons, 1);
    EXPECT_EQ(m_Manager.m_LastDownWidget, nullptr);
    m_Manager.MouseUp(6, 6, 1);
    // No mouse movement is needed: enabling looks up the hover again at the last position, 6,6.
    w->SetDisabled(false);
    EXPECT_EQ(Take(), (Names{ "w Enter", "w Move 6,6" }));
}

TEST_F(WidgetManagerTest, ARemovedWidgetDropsFocusHoverAndItsPressedButtons)
{
    LogWidget* w = Add("w", 0, 0, 50, 50);
    // Lets the press below give w the focus, so that removal has hover, button and focus to undo.
    w->m_WantsFocus = true;
    m_Manager.MouseMove(5, 5);
    m_Manager.MouseDown(5, 5, 1);
    EXPECT_EQ(m_Manager.m_FocusWidget, w);
    Take();
    // No MouseUp is fed in: removal itself sends the missing Up, at the last mouse position, so
    // the widget does not stay pressed.
    m_Manager.RemoveWidget(w);
    EXPECT_EQ(Take(), (Names{ "w Leave", "w Up 5,5 0 1", "w LostFocus" }));
    EXPECT_EQ(m_Manager.m_FocusWidget, nullptr);
    EXPECT_EQ(m_Manager.m_OverWidget, nullptr);
    EXPECT_EQ(m_Manager.m_LastDownWidget, nullptr);
}

TEST_F(WidgetManagerTest, KeysGoToTheFocusAndTabMovesItAlongTheNeighbours)
{
    LogWidget* first = Add("first", 0, 0, 10, 10);
    LogWidget* second = Add("second", 20, 0, 10, 10);
    LogWidget* defaultTab = Add("defaultTab", 40, 0, 10, 10);
    first->m_TabNext = second;
    second->m_TabPrev = first;
    m_Manager.m_DefaultTab = defaultTab;
    m_Manager.SetFocus(first);
    // first sees the Tab key itself before the focus moves on to its m_TabNext, and the character
    // that follows goes to second.
    m_Manager.KeyDown(9);
    m_Manager.KeyChar('x');
    EXPECT_EQ(m_Manager.m_FocusWidget, second);
    // While key 16 is held, Tab follows m_TabPrev instead. Its release reaches first, although
    // second saw it go down, because keys go to whichever widget has the focus at that moment.
    m_Manager.KeyDown(16);
    m_Manager.KeyDown(9);
    m_Manager.KeyUp(16);
    EXPECT_EQ(m_Manager.m_FocusWidget, first);
    EXPECT_EQ(Take(),
        (Names{ "first GotFocus", "first KeyDown 9", "first LostFocus", "second GotFocus", "second Char x",
            "second KeyDown 16", "second KeyDown 9", "second LostFocus", "first GotFocus", "first KeyUp 16" }));

    // Ctrl+Tab is swallowed on the way up and typed into the default tab widget.
    m_Manager.KeyDown(17);
    m_Manager.KeyUp(9);
    // With key 17 held, the tab character goes to m_DefaultTab while the focus remains on first.
    m_Manager.KeyChar(9);
    m_Manager.KeyUp(17);
    EXPECT_EQ(Take(), (Names{ "first KeyDown 17", "defaultTab Char \t", "first KeyUp 17" }));
    // Codes the key table has no room for still reach the focus.
    m_Manager.KeyDown(300);
    EXPECT_EQ(Take(), (Names{ "first KeyDown 300" }));
}

TEST_F(WidgetManagerTest, LosingTheApplicationFocusReleasesHeldKeysAndKeepsTheFocusWidget)
{
    LogWidget* w = Add("w", 0, 0, 10, 10);
    m_Manager.SetFocus(w);
    m_Manager.KeyDown('A');
    Take();
    m_Manager.LostFocus();
    // The held key is released before the focus is reported lost, so the widget is not left with a
    // key that seems down.
    EXPECT_EQ(Take(), (Names{ "w KeyUp 65", "w LostFocus" }));
    EXPECT_FALSE(m_Manager.m_KeyDown['A']);
    EXPECT_EQ(m_Manager.m_FocusWidget, w);
    // A new focus while the application is away is only taken on its return.
    LogWidget* other = Add("other", 20, 0, 10, 10);
    m_Manager.SetFocus(other);
    m_Manager.GotFocus();
    // w logs LostFocus a second time because it had stayed the focus widget while the application
    // was away.
    EXPECT_EQ(Take(), (Names{ "w LostFocus", "other GotFocus" }));
}

TEST_F(WidgetManagerTest, WidgetsBehindAModalOneGetNoMouseAndNoFocusButKeepUpdatingAndDrawing)
{
    MemoryImage screen(nullptr);
    screen.Create(200, 200);
    m_Manager.m_ScreenImage = &screen;
    LogWidget* back = Add("back", 0, 0, 50, 50);
    LogWidget* dialog = Add("dialog", 100, 100, 50, 50);
    // Added after dialog, so it lies in front of it and is not blocked by the modality.
    Add("front", 0, 100, 50, 50);
    m_Manager.SetFocus(back);
    m_Manager.MouseMove(5, 5);
    Take();
    // Hover and focus are taken from back at once, without waiting for the next mouse event.
    m_Manager.AddBaseModal(dialog);
    EXPECT_EQ(Take(), (Names{ "back Leave", "back LostFocus" }));

    m_Manager.MouseMove(6, 6);
    m_Manager.MouseDown(6, 6, 1);
    m_Manager.MouseUp(6, 6, 1);
    m_Manager.MouseMove(5, 105);
    m_Manager.MouseDown(5, 105, 1);
    m_Manager.MouseUp(5, 105, 1);
    // The move and click at 6,6 fall on back and leave no trace, while those at 5,105 reach front.
    EXPECT_EQ(Take(), (Names{ "front Enter", "front Move 5,5", "front Down 5,5 0 1", "front Up 5,5 0 1" }));

    m_Manager.UpdateFrame();
    m_Manager.MarkAllDirty();
    m_Manager.DrawScreen();
    EXPECT_EQ(
        Take(), (Names{ "back Update", "dialog Update", "front Update", "back Draw", "dialog Draw", "front Draw" }));

    // The focus that back had before the modal widget was added is given back here, while the
    // hover waits for the next MouseMove.
    m_Manager.RemoveBaseModal(dialog);
    EXPECT_EQ(m_Manager.m_FocusWidget, back);
    m_Manager.MouseMove(5, 5);
    EXPECT_EQ(Take(), (Names{ "back GotFocus", "front Leave", "back Enter", "back Move 5,5" }));
}

TEST_F(WidgetManagerTest, RemovingAnOlderModalWidgetWaitsForTheNewerOneThenBothUnwind)
{
    LogWidget* first = Add("first", 0, 0, 10, 10);
    LogWidget* second = Add("second", 20, 0, 10, 10);
    m_Manager.AddBaseModal(first);
    m_Manager.AddBaseModal(second);
    m_Manager.RemoveWidget(first);
    m_Manager.RemoveBaseModal(first);
    EXPECT_EQ(m_Manager.m_BaseModalWidget, second);
    // Each AddBaseModal saved one state. Removing first cannot unwind its state while second lies
    // on top, so both remain until second goes.
    EXPECT_EQ(m_Manager.m_SavedModalStates.size(), 2u);
    m_Manager.RemoveBaseModal(second);
    EXPECT_EQ(m_Manager.m_BaseModalWidget, nullptr);
    EXPECT_TRUE(m_Manager.m_SavedModalStates.empty());
}

TEST_F(WidgetManagerTest, APopupClosesOnAClickOutsideIt)
{
    LogWidget* popup = Add("popup", 10, 10, 20, 20);
    m_Manager.m_PopupWidget = popup;
    m_Manager.MouseDown(15, 15, 1);
    m_Manager.MouseUp(15, 15, 1);
    EXPECT_TRUE(m_Manager.HasWidget(popup));
    // The press alone closes the popup, and no release is needed.
    m_Manager.MouseDown(100, 100, 1);
    EXPECT_FALSE(m_Manager.HasWidget(popup));
    EXPECT_EQ(m_Manager.m_PopupWidget, nullptr);
}

TEST_F(WidgetManagerTest, TheWheelGoesToTheFocusNotToTheWidgetUnderTheMouse)
{
    LogWidget* under = Add("under", 0, 0, 10, 10);
    LogWidget* focus = Add("focus", 20, 0, 10, 10);
    m_Manager.SetFocus(focus);
    m_Manager.MouseMove(5, 5);
    Take();
    m_Manager.MouseWheel(-2);
    EXPECT_EQ(Take(), (Names{ "focus Wheel -2" }));
    EXPECT_TRUE(under->m_IsOver);
}

TEST_F(WidgetManagerTest, OverlaysOfALowerPriorityAreDrawnBeforeWidgetsOfAHigherOne)
{
    // A widget that asks for its overlay while it draws.
    struct Deferring : LogWidget {
        using LogWidget::LogWidget;
        void Draw(Graphics* g) override
        {
            LogWidget::Draw(g);
            // This only queues the request. The overlay is drawn later by the manager, at a point
            // that depends on its priority.
            m_WidgetManager->DeferOverlay(this, m_OverlayPriority);
        }
        int m_OverlayPriority = 0;
    };
    MemoryImage screen(nullptr);
    screen.Create(200, 200);
    m_Manager.m_ScreenImage = &screen;
    Deferring first(&m_Log, "first", 0, 0, 10, 10);
    first.m_OverlayPriority = 1;
    m_Manager.AddWidget(&first);
    // The overlay of first has priority 1 and must come before this widget of priority 2, while
    // the overlay of last, at 5, waits until after it.
    Add("high", 20, 0, 10, 10)->m_Priority = 2;
    Deferring last(&m_Log, "last", 40, 0, 10, 10);
    last.m_OverlayPriority = 5;
    m_Manager.AddWidget(&last);
    Take();
    m_Manager.DrawScreen();
    EXPECT_EQ(Take(), (Names{ "first Draw", "first Overlay 1", "high Draw", "last Draw", "last Overlay 5" }));
    // These two are locals, not owned by the fixture, so they have to leave the manager before
    // they are destroyed.
    m_Manager.RemoveWidget(&first);
    m_Manager.RemoveWidget(&last);
}

TEST_F(WidgetManagerTest, MousePositionsMapFromTheShownPictureOntoTheGameArea)
{
    m_Manager.SetMouseRects(Rect(10, 20, 640, 480), Rect(0, 0, 1280, 960));
    // The offset counts on both sides: 10 + 640 + 10 is 660, and 20 + 480 + 20 is 520.
    EXPECT_EQ(m_Manager.m_Width, 660);
    EXPECT_EQ(m_Manager.m_Height, 520);
    int x = 640;
    int y = 480;
    // Scaled from picture to game area, then shifted by its offset: 640 * 640 / 1280 + 10 is 330,
    // and 480 * 480 / 960 + 20 is 260.
    m_Manager.MapMouseToGame(&x, &y);
    EXPECT_EQ(x, 330);
    EXPECT_EQ(y, 260);
    // Before a display is up there is no picture: positions stay as they are.
    m_Manager.SetMouseRects(Rect(0, 0, 640, 480), Rect(0, 0, 0, 0));
    x = 7;
    y = 9;
    m_Manager.MapMouseToGame(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
}

TEST_F(WidgetManagerTest, TheUpdatePassReportsTheManagersDirtyFlagWhichStaysSet)
{
    Add("w", 0, 0, 10, 10);
    EXPECT_TRUE(m_Manager.UpdateFrame());
    // Nothing is drawn between the two passes, and an update does not clear the flag it reports.
    EXPECT_TRUE(m_Manager.UpdateFrame());
    EXPECT_EQ(m_Manager.m_UpdateCount, 2);
}

}
