/*
 * Prepares logging and the random seed, runs the application inside one try block, then dismantles
 * the states and the engine in a fixed order. The teardown is shared by the normal end and the
 * caught exception, and a pointer to the application tells it whether there is anything to
 * dismantle.
 */
#include "game/core/app/WinMain.h"

#include <exception>
#include <string>

#include "engine/support/PathHelpers.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/app/AppState.h"
#include "game/core/app/Application.h"
#include "game/core/app/Random.h"
#include "game/core/data/IniFile.h"
#include "game/core/text/StringTable.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ShellFolders.h"
#include "platform/StandardOutput.h"

namespace kelvo {

namespace {

    // The log goes where everything the game writes goes: the user's data folder.
    void SendOutputToLog()
    {
        std::string const folder = plat::GetUserDataFolder(kCompanyName, GetProductName());
        // Without a usable folder standard output stays where it was and the program goes on.
        if (folder.empty() || !plat::MakePrivateFolders(Engine::RemoveTrailingSlash(folder)))
            return;
        plat::RedirectStandardOutput(folder + "output.txt");
    }

}

int WinMain(CGameWiring wiring, std::function<void(CApplication& application)> const& beforeStart)
{
    CIniFile ini;
    ini.Load("game.ini");
    if (ini.GetInt("debug", "log", 0) != 0)
        SendOutputToLog();
    // The generator's state is per thread, so this seeds the calling thread's sequence only.
    SeedRandom(plat::GetTickCount());

    // Stays null when Instance() throws, and the teardown below is skipped then.
    CApplication* running = nullptr;
    int status = 0;
    try {
        CApplication& application = CApplication::Instance();
        running = &application;
        // The wiring carries the state factories and start-up hooks, so it has to be in place
        // before Init.
        application.SetWiring(std::move(wiring));
        application.Init();
        if (beforeStart)
            beforeStart(application);
        application.Start();
    } catch (std::exception const& error) {
        plat::ShowMessageBox(nullptr, error.what(), "Error", plat::MB_OK);
        status = 1;
    }
    if (running) {
        // The states go while the services they use still exist (the
        // application itself lives on until exit), also after a fatal error.
        CApplication::CAppStateController& states = running->m_StateController;
        // Widgets leave the manager before a state is deleted, so that it keeps no pointer to a
        // freed object.
        running->m_WidgetManager->RemoveWidget(&states);
        if (CAppState* state = states.m_CurrentState) {
            running->m_WidgetManager->RemoveWidget(state);
            delete state;
            states.m_CurrentState = nullptr;
        }
        delete states.m_NextState;
        states.m_NextState = nullptr;
        // The qualified name calls the base class's function directly, without virtual dispatch.
        running->Engine::AppBase::Shutdown();
        // An exception's status 1 takes precedence; otherwise the application's own exit status is
        // returned.
        if (status == 0)
            status = running->m_ExitStatus;
    }
    return status;
}

}
