// A program that crashes the way the tests ask, with the crash handler installed
// and an application registered:
//   CrashChild <how> <folder> <report program>
// how: raise (the -crash switch), thread (a write near address 0 on another
// thread), overflow (endless recursion), exception (one nothing catches),
// recording (raise while a demo is recorded into <folder>/crash.dmo), later
// (raise an hour after the crash report was prepared, in full screen by then).
#include "engine/app/AppBase.h"
#include "platform/CrashHandler.h"

#include <csignal>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

__attribute__((noinline, no_sanitize("address", "undefined"))) void CrashChildWriteNearNull()
{
    *reinterpret_cast<int volatile*>(16) = 1;
}

__attribute__((noinline)) int CrashChildRecurse(int depth)
{
    // The depth never runs below 0: the stack runs out first.
    if (depth < 0)
        return 0;
    char volatile page[4096];
    page[depth % sizeof(page)] = static_cast<char>(depth);
    return CrashChildRecurse(depth + 1) + page[0];
}

__attribute__((noinline)) void CrashChildThrow()
{
    throw std::runtime_error("the board was lost");
}

}

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    std::string how = argv[1];
    std::string folder = argv[2];
    Engine::InstallCrashHandler(argv[3]);
    plat::SetCrashFolder(folder);

    Engine::AppBase app;
    app.m_ProdName = "Crash Child";
    app.m_ProductVersion = "2.0";
    app.m_CrashShowWindow = false;
    if (how == "recording") {
        app.m_RecordingDemoBuffer = true;
        app.m_DemoFileName = folder + "/crash.dmo";
        app.m_RandSeed = 99;
        app.m_UpdateCount = 5;
        app.WriteDemoCommand(false, Engine::DEMO_MOUSE_ENTER);
        app.m_UpdateCount = 40;
        std::raise(SIGSEGV);
    } else if (how == "later") {
        app.PrepareCrashReport();
        // As if the game had run for an hour, two minutes and three seconds
        // and switched to full screen since.
        app.m_StartTickCount -= 3723 * 1000;
        app.m_IsWindowed = false;
        std::raise(SIGSEGV);
    } else if (how == "raise") {
        std::raise(SIGSEGV);
    } else if (how == "thread") {
        std::thread([] {
            plat::PrepareThreadForCrashes();
            CrashChildWriteNearNull();
        }).join();
    } else if (how == "overflow") {
        return CrashChildRecurse(0);
    } else if (how == "exception") {
        CrashChildThrow();
    }
    return 0;
}
