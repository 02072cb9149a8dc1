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
    SeedRandom(plat::GetTickCount());

    CApplication* started = nullptr;
    try {
        CApplication& application = CApplication::Instance();
        started = &application;
        application.SetWiring(std::move(wiring));
        application.Init();
        if (beforeStart)
            beforeStart(application);
        application.Start();
    } catch (std::exception const& error) {
        plat::ShowMessageBox(nullptr, error.what(), "Error", plat::MB_OK);
    }
    if (!started)
        return 0;

    // The states go while the services they use still exist (the application
    // itself lives on until exit), also when start-up failed on the way.
    CApplication& application = *started;
    CApplication::CAppStateController& states = application.m_StateController;
    if (application.m_WidgetManager) {
        application.m_WidgetManager->RemoveWidget(&states);
        if (states.m_CurrentState)
            application.m_WidgetManager->RemoveWidget(states.m_CurrentState);
    }
    delete states.m_CurrentState;
    states.m_CurrentState = nullptr;
    delete states.m_NextState;
    states.m_NextState = nullptr;
    application.Engine::AppBase::Shutdown();
    return 0;
}

}
