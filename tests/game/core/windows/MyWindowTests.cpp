// The game's framed windows: placement from the description, control ids,
// the ornament, images, moving with the window, sounds and closing.
#include "game/core/windows/MyWindow.h"

#include "engine/widgets/WidgetManager.h"
#include "game/core/windows/MyDialogButton.h"
#include "tests/game/core/windows/WindowFixture.h"

using kelvo::CMyDialogButton;
using kelvo::CMyWindow;
using kelvo::CWindowDesc;

namespace {

// A window of 400 x 300 centred on the game area, with a plain and a centred
// button (the reader puts a centred control's x at the window's middle), a
// list taking its size as it stands, and two images with alpha out of range.
class CTestWindow : public CMyWindow {
public:
    // The order of the calls matters: control ids are handed out as controls are added, so the
    // plain button gets 0 and the centred one 1, or 1 and 2 when the ornament comes first.
    CTestWindow(bool decorated)
        : CMyWindow(100, "test_window", decorated)
    {
        AddDialogButton(m_Plain, "plain");
        AddDialogButton(m_Centred, "centred");
        AddList(m_List, "list");
    }

    void ButtonRelease(int id) override
    {
        // The id is noted before the base class handles the release, so it is recorded whatever
        // that handling does.
        m_Released.push_back(id);
        CMyWindow::ButtonRelease(id);
    }

    // Filled in by the constructor's Add calls. The window holds the controls in m_Controls; these
    // are plain pointers for the tests to look through.
    CMyDialogButton* m_Plain = nullptr;
    CMyDialogButton* m_Centred = nullptr;
    Engine::ListWidget* m_List = nullptr;
    std::vector<int> m_Released;
};

// Describes the test window. The values are chosen to reach special cases: a position of -1
// centres the window, the list has a size of -1, and both images have an alpha outside 0 to 255.
class GameWindow : public WindowFixture {
protected:
    GameWindow()
    {
        CWindowDesc desc;
        desc.m_Id = "test_window";
        desc.m_Width = 400;
        desc.m_Height = 300;
        desc.m_X = -1;
        desc.m_Y = -1;
        desc.m_Controls = { Button("plain", 10, 20), Button("centred", 200, 100, true) };
        CWindowDesc::CControlDesc list;
        list.m_Id = "list";
        list.m_X = 30;
        list.m_Y = 150;
        list.m_Width = -1;
        list.m_Height = -1;
        desc.m_Controls.push_back(list);
        desc.m_Images = { { "IMAGE_BUTTON", 5.7f, 6.2f, 300 }, { "IMAGE_BUTTON", 0, 0, -5 } };
        Describe(desc);
        Load();
    }
};

TEST_F(GameWindow, IsPlacedFromItsDescriptionWithControlsRelativeToIt)
{
    auto window = std::make_unique<CTestWindow>(false);
    // Centred on 1024 x 768: (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234.
    EXPECT_EQ(window->GetRect(), Engine::Rect(312, 234, 400, 300));
    EXPECT_EQ(window->m_Plain->m_Id, 0);
    EXPECT_EQ(window->m_Centred->m_Id, 1);
    EXPECT_EQ(window->m_Plain->GetRect(), Engine::Rect(10, 20, 120, 40));
    // The described x of 200 is the button's middle, so its left edge is 200 - 120 / 2 = 140.
    EXPECT_EQ(window->m_Centred->GetRect(), Engine::Rect(140, 100, 120, 40));
    EXPECT_EQ(window->m_List->GetRect(), Engine::Rect(30, 150, -1, -1));
    ASSERT_EQ(window->m_Images.size(), 2u);
    // Fractions are cut off, 5.7 to 5, and alpha is clamped, 300 to 255 and -5 to 0.
    EXPECT_EQ(window->m_Images[0].m_Pos, Engine::Vector2(5, 6));
    EXPECT_EQ(window->m_Images[0].m_Alpha, 255);
    EXPECT_EQ(window->m_Images[1].m_Alpha, 0);

    // Starts at a real button to show that a failed add sets the pointer to null.
    CMyDialogButton* missing = window->m_Plain;
    EXPECT_FALSE(window->AddDialogButton(missing, "nothing"));
    EXPECT_EQ(missing, nullptr);
}

TEST_F(GameWindow, DecoratedWindowsCarryTheOrnamentAsControlZero)
{
    auto window = std::make_unique<CTestWindow>(true);
    ASSERT_EQ(window->m_Controls.size(), 4u);
    Engine::Widget* ornament = window->m_Controls[0].get();
    // The ornament is centred on the window's width, (400 - 100) / 2 = 150, and rises 20 pixels
    // above its top edge. It takes the first id, which moves the buttons' ids up by one.
    EXPECT_EQ(ornament->GetRect(), Engine::Rect(150, -20, 100, 48));
    EXPECT_TRUE(ornament->m_Disabled);
    EXPECT_EQ(window->m_Plain->m_Id, 1);
    EXPECT_EQ(window->m_Centred->m_Id, 2);
}

TEST_F(GameWindow, ShownItsControlsMoveWithItAndEveryClickSoundsOnce)
{
    auto* window = new CTestWindow(false);
    // The sound belongs to construction; the window has not been added to the application yet.
    EXPECT_EQ(Played("SOUND_WINDOW_OPEN"), 1);
    m_App.AddDialog(window);
    // Once the window is shown, its controls are placed in screen coordinates and no longer
    // relative to it.
    EXPECT_EQ(window->m_Centred->GetRect(), Engine::Rect(312 + 140, 234 + 100, 120, 40));
    EXPECT_EQ(m_App.m_WidgetManager->m_FocusWidget, window);

    window->Resize(window->m_X + 10, window->m_Y, window->m_Width, window->m_Height);
    EXPECT_EQ(window->m_Plain->GetRect(), Engine::Rect(312 + 10 + 10, 234 + 20, 120, 40));

    Engine::WidgetManager& manager = *m_App.m_WidgetManager;
    // After the move the plain button starts at (332, 254), so the click lands 5 pixels inside it.
    manager.MouseMove(332 + 5, 254 + 5);
    manager.MouseDown(337, 259, 1);
    manager.MouseUp(337, 259, 1);
    EXPECT_EQ(window->m_Released, std::vector<int>{ 0 });
    EXPECT_EQ(Played("SOUND_BUTTON_CLICK"), 1);

    window->Close(7);
    EXPECT_EQ(window->m_Result, 7);
    EXPECT_EQ(m_App.GetDialog(100), nullptr);
    // Closing must take the controls out of the widget manager along with the window.
    EXPECT_FALSE(manager.HasWidget(window->m_Plain));
}

TEST_F(GameWindow, WithoutDescriptionItHasNothingAndCreatesNothing)
{
    // The base class is used directly, because the test window would try to add controls in its
    // constructor.
    auto window = std::make_unique<CMyWindow>(100, "no_such_window", false);
    CMyDialogButton* button = nullptr;
    EXPECT_FALSE(window->AddDialogButton(button, "plain"));
    EXPECT_EQ(button, nullptr);
    EXPECT_TRUE(window->m_Controls.empty());
    EXPECT_TRUE(window->m_Images.empty());
    // Even a window without a description plays the closing sound when it is destroyed.
    window.reset();
    EXPECT_EQ(Played("SOUND_WINDOW_CLOSE"), 1);
}

}
