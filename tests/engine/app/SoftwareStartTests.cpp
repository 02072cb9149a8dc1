// A start that draws in software on a machine whose 3D test results are kept
// loads no OpenGL driver: without 3D switched on by itself the test waits until
// its answer is asked for, and with it the stored results are found without
// asking the driver. The results are stored by a child process, so this one
// has loaded nothing.
#include "engine/app/AppBase.h"
#include "engine/graphics/d3d/D3DTester.h"
#include "engine/graphics/display/DDInterface.h"
#include "tests/engine/app/StartApp.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Stored3DChoice.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// The lines of this process's memory map that name a library of an OpenGL
// driver (the dispatch libraries of libglvnd are no driver).
std::string DriverLines()
{
    std::istringstream maps(ReadFile("/proc/self/maps"));
    std::string found;
    for (std::string line; std::getline(maps, line);) {
        for (char const* name : { "mesa", "_dri.so", "gallium", "libglapi", "libLLVM" }) {
            if (line.find(name) != std::string::npos) {
                found += line + "\n";
                break;
            }
        }
    }
    return found;
}

class SoftwareStart : public UserFoldersTest {
protected:
    // Runs the settings' set-up in a child process, which ends with it.
    void StoreInAChild(void (*store)(StartApp& setup))
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(DriverLines(), "");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StartApp setup;
            store(setup);
            std::_Exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
};

}

TEST_F(SoftwareStart, WithTheChoiceStoredOffItMapsNoGLDriverUntilTheTestIsAskedFor)
{
    StoreInAChild([](StartApp& setup) {
        StoreThe3DChoice(setup);
        setup.RegistryWriteBoolean("Is3D", false);
    });
    if (HasFatalFailure())
        return;

    StartApp app;
    app.MakeWindow();
    ASSERT_TRUE(app.m_DDInterface && app.m_DDInterface->m_Initialized);
    EXPECT_FALSE(app.Is3DAccelerated());
    EXPECT_FALSE(app.Has3DTestPassed());
    EXPECT_EQ(DriverLines(), "");

    // Asked, the test runs on its stored results: the choice stays stored
    // and the display in software.
    app.Is3DAccelerationSupported();
    EXPECT_NE(app.m_DDInterface->m_D3DTester, nullptr);
    EXPECT_FALSE(app.m_DDInterface->m_D3DTester->m_NoStoredResults);
    EXPECT_FALSE(app.Is3DAccelerated());
    bool stored = true;
    EXPECT_TRUE(app.RegistryReadBoolean("Is3D", &stored));
    EXPECT_FALSE(stored);
}

TEST_F(SoftwareStart, WithStoredResultsThatWarnTheTestAtTheStartMapsNoGLDriver)
{
    // No choice stored: the start tests by itself and takes the results.
    StoreInAChild([](StartApp& setup) { StoreThe3DTestResults(setup, "Unsupported video card: stored"); });
    if (HasFatalFailure())
        return;

    StartApp app;
    app.MakeWindow();
    ASSERT_TRUE(app.m_DDInterface && app.m_DDInterface->m_Initialized);
    ASSERT_NE(app.m_DDInterface->m_D3DTester, nullptr);
    EXPECT_FALSE(app.m_DDInterface->m_D3DTester->m_NoStoredResults);
    EXPECT_EQ(app.m_DDInterface->m_D3DTester->m_Warning, "Unsupported video card: stored");
    EXPECT_FALSE(app.Is3DAccelerated());
    EXPECT_TRUE(app.Has3DTestPassed());
    bool stored = false;
    EXPECT_FALSE(app.RegistryReadBoolean("Is3D", &stored));
    EXPECT_EQ(DriverLines(), "");
}
