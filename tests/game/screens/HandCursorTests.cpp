// The hand shows over the buttons of the game's windows: a pause dialog's
// buttons switch the cursor to the hand while the mouse is over them and back
// to the arrow when it leaves.
#include "game/screens/PauseDialog.h"

#include <gtest/gtest.h>

#include "game/core/windows/MyDialogButton.h"
#include "game/screens/GameState.h"
#include "tests/game/screens/FrontEndFixture.h"

namespace {

class CTestScreen : public kelvo::CGameState {
public:
    CTestScreen()
        : CGameState(nullptr)
    {
    }
};

class HandCursor : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        // The standard button's picture gives the pause dialog's buttons their height.
        ImageLib::WritePNG(m_Scratch.Path("button.png").c_str(),
            ImageTest::MakeImage(140, 40, [](int, int) { return 0xFF3080C0u; }).get());
        m_Scratch.Write("buttons.xml",
            "<ResourceManifest><Resources id=\"Buttons\">"
            "<Image id=\"IMAGE_GUI_STANDARDBUTTON\" path=\"button\"/></Resources></ResourceManifest>");
        ASSERT_TRUE(m_App->m_ResourceManager->ParseResourcesFile("buttons.xml"));
        ASSERT_TRUE(m_App->m_ResourceManager->LoadResources("Buttons"));
    }
};

constexpr int kArrow = 0;
constexpr int kHand = 1;

}

TEST_F(HandCursor, HoveringAPauseDialogButtonShowsTheHand)
{
    CTestScreen screen;
    kelvo::CPauseDialog paused(&screen, "paused");
    Widgets().AddWidget(&paused);
    for (Engine::Widget* button :
        { static_cast<Engine::Widget*>(paused.m_ContinueButton), static_cast<Engine::Widget*>(paused.m_MenuButton) }) {
        ASSERT_NE(button, nullptr);
        ASSERT_GT(button->m_Height, 0);
        Engine::Point const corner = button->GetAbsPos();
        Widgets().MouseMove(corner.m_X + button->m_Width / 2, corner.m_Y + button->m_Height / 2);
        EXPECT_EQ(m_App->GetCursor(), kHand);
        Widgets().MouseMove(corner.m_X - 1, corner.m_Y - 1);
        EXPECT_EQ(m_App->GetCursor(), kArrow);
    }
    Widgets().RemoveWidget(&paused);
}
