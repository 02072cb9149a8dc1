#include "game/core/WinMain.h"

// Floeward 2: run from the game's data folder.
int main()
{
    return kelvo::WinMain();
}
