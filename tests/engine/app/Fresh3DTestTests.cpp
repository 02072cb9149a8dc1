// A 3D test that takes no stored results erases the stored "Is3D": the choice
// is made again from the new results, and a card the test refuses draws the
// same way on every start.
#include "engine/app/AppBase.h"
#include "engine/graphics/d3d/D3DTester.h"
#include "engine/graphics/display/DDInterface.h"
#include "platform/gl/GLContext.h"
#include "tests/engine/app/StartApp.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;
using namespace Engine::Testing;

namespace {

class Fresh3DTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string reason;
        if (!plat::GLContext::CreateHeadless(reason))
            GTEST_SKIP() << "no OpenGL here: " << reason;
        m_Folder = std::filesystem::current_path();
        std::filesystem::current_path(m_Cards.Root());
    }
    void TearDown() override
    {
        if (!m_Folder.empty())
            std::filesystem::current_path(m_Folder);
        UserFoldersTest::TearDown();
    }

    // Whether a start draws in 3D, and the "Is3D" it leaves stored (-1: none).
    std::pair<bool, int> Start()
    {
        StartApp app;
        app.MakeWindow();
        bool value = false;
        int stored = app.RegistryReadBoolean("Is3D", &value) ? int(value) : -1;
        return { app.Is3DAccelerated(), stored };
    }

    ScratchFolder m_Cards;
    std::filesystem::path m_Folder;
};

}

TEST_F(Fresh3DTest, AStoredOnForACardTheListRefusesGivesSoftwareOnEveryStart)
{
    m_Cards.Write("vhwb.dat", "llvmpipe\nsoftpipe\n");
    StartApp().RegistryWriteBoolean("Is3D", true);
    EXPECT_EQ(Start(), std::make_pair(false, -1));
    EXPECT_EQ(Start(), std::make_pair(false, -1));
}

TEST_F(Fresh3DTest, ACardTheTestRecommendsDrawsIn3DByItselfAndAStoredOffHolds)
{
    EXPECT_EQ(Start(), std::make_pair(true, -1));
    StartApp().RegistryWriteBoolean("Is3D", false);
    EXPECT_EQ(Start(), std::make_pair(false, 0));
    // Stored on, after the test's results: the renderer draws.
    StartApp().RegistryWriteBoolean("Is3D", true);
    EXPECT_EQ(Start(), std::make_pair(true, 1));
}
