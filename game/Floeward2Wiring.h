#pragma once

#include "game/core/app/GameWiring.h"

namespace floeward2 {

// The program's composition: the application states by id, the freeze that
// covers every change of screen, and the particle host's start-up. The program
// and its test drivers run the game with it.
kelvo::CGameWiring MakeWiring();

}
