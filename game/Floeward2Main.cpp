#include "engine/app/AppBase.h"
#include "game/Floeward2Wiring.h"
#include "game/core/app/WinMain.h"

// Floeward 2: run from the game's data folder.
int main()
{
    // First of all, so that a crash anywhere later is reported.
    Engine::InstallCrashHandler();
    return kelvo::WinMain(floeward2::MakeWiring());
}
