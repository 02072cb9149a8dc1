#pragma once

#include <functional>

#include "game/core/app/GameWiring.h"

namespace kelvo {

class CApplication;

// The program: reads the log switch of game.ini (standard output then goes to
// "output.txt" in the user's data folder), seeds the game's random generator,
// builds the application (which checks the data files), plugs in the program's
// wiring (its states, transition and start-up hooks), runs the engine's
// initialisation and main loop, deletes the last application state and shuts the
// engine down. A fatal error is shown in a message box titled "Error".
// beforeStart runs between the initialisation and the main loop; test drivers
// use it to watch the running game. Returns 0, or 1 after a fatal error.
int WinMain(CGameWiring wiring, std::function<void(CApplication& application)> const& beforeStart = {});

}
