#include "game/Floeward2Wiring.h"
#include "game/core/app/WinMain.h"

// Floeward 2: run from the game's data folder.
int main()
{
    return kelvo::WinMain(floeward2::MakeWiring());
}
