// The game's own help script on the game's data: every page builds without a
// script error, its pictures move, and each page after three seconds equals
// its golden picture.
#include <gtest/gtest.h>

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/ResourceManager.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/data/Constants.h"
#include "game/screens/HelpWindow.h"
#include "tests/support/FakeSound.h"
#include "tests/support/SceneCapture.h"
#include "tests/support/ScratchFolder.h"

using kelvo::CHelpWindow;

namespace {

// The fixture builds an application with a fake sound manager and loads the game's own resource
// list and constants. Only "MainMenu" and "General" are loaded here; the help pictures are left
// for the window to load.
class HelpScript : public ::testing::Test {
protected:
    HelpScript()
    {
        m_App.m_SoundManager = std::make_unique<Engine::Testing::FakeSoundManager>();
        m_App.m_Width = 1024;
        m_App.m_Height = 768;
        Engine::ResourceManager& resources = *m_App.m_ResourceManager;
        EXPECT_TRUE(resources.ParseResourcesFile("properties/resources.xml")) << resources.GetErrorText();
        for (char const* group : { "MainMenu", "General" })
            EXPECT_TRUE(resources.LoadResources(group)) << resources.GetErrorText();
        EXPECT_TRUE(kelvo::CConstants::Instance().Load("properties/constants.xml"));
    }

    // Three seconds of fractional updates at 100 frames a second.
    static void Run(CHelpWindow& window)
    {
        for (int frame = 0; frame < 300; ++frame)
            window.UpdateF(1.0f);
    }

    // The image reference leads to no picture while its group is not loaded, so a null here tells
    // that the help pictures are not in memory.
    bool HelpPicturesLoaded() { return m_App.m_ResourceManager->GetImage("IMAGE_HELP_FLOE").GetImage() != nullptr; }

    // Declared before m_App, so the data folder is entered before the application is built and
    // left after it is gone. The relative paths in the constructor depend on it.
    Engine::Testing::WorkingFolder m_Data{ std::string(FLOEWARD_TEST_DATA) + "/../../data" };
    Engine::AppBase m_App;
};

}

TEST_F(HelpScript, EveryPageBuildsAndMovesWithoutScriptErrors)
{
    // Script errors are printed to standard output, so an empty capture proves that none occurred.
    // The inner block deletes the window before the text is read, so whatever closing prints
    // counts too.
    testing::internal::CaptureStdout();
    {
        CHelpWindow window(nullptr, 0);
        EXPECT_TRUE(HelpPicturesLoaded());
        for (int page = 0; page < 3; ++page) {
            window.SwitchPage(page);
            ASSERT_FALSE(window.m_Images.empty()) << page;
            ASSERT_FALSE(window.m_Texts.empty()) << page;
            // Both values are copies taken before the run; a reference would follow the image and
            // always compare equal.
            Engine::Vector2 const start = window.m_Images.begin()->second.GetPos();
            float const angle = window.m_Images.begin()->second.GetAngle();
            Run(window);
            kelvo::CEventImage const& first = window.m_Images.begin()->second;
            // Moving or turning is enough, since a page may only rotate its first image.
            EXPECT_TRUE(first.GetPos() != start || first.GetAngle() != angle) << page;
            EXPECT_TRUE(first.m_Image) << page;
            for (auto const& [id, text] : window.m_Texts)
                EXPECT_NE(text.GetFont(), nullptr) << page;
        }
        EXPECT_EQ(window.m_Flashes.size(), 0u);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(HelpPicturesLoaded());
}

// Drawn into a memory image, whose stretched draws (those of the sprites) do
// not apply the sprite's alpha; the display's images do.
TEST_F(HelpScript, EachPageAfterThreeSecondsMatchesItsGolden)
{
    CHelpWindow window(nullptr, 0);
    for (int page = 0; page < 3; ++page) {
        window.SwitchPage(page);
        Run(window);
        Engine::MemoryImage picture;
        picture.Create(CHelpWindow::kWidth, CHelpWindow::kHeight);
        Engine::Graphics g(&picture);
        Engine::ModalFlags flags;
        // The window hangs in no widget manager here, so the test itself supplies the flags that
        // let it draw.
        flags.m_UnderFlags = Engine::WIDGETFLAGS_DRAW;
        window.DrawAll(&flags, &g);
        // Pages count from 0 and the pictures from 1: page 0 is compared with help_page1.png.
        EXPECT_TRUE(Engine::Testing::MatchesGolden(
            *Engine::Testing::CaptureImage(picture), "frontend/help_page" + std::to_string(page + 1) + ".png"));
    }
}
