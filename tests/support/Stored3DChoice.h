#pragma once

#include <string>

namespace Engine {
class AppBase;
}

namespace Engine::Testing {

// Leaves the application's settings (in the test's own config folder) as a
// player who chose the 3D path leaves them: the 3D test's results for this
// machine, as a first run in the current folder stores them, and "Is3D" on.
// The application's next display then draws through the renderer, also where
// the test warns about the card (the game's list refuses Mesa's llvmpipe), and
// the game itself decides nothing differently. The application's settings key
// must be set.
void StoreThe3DChoice(AppBase& application);

// Leaves the 3D test's results for this machine stored, as a first run in the
// current folder stores them, with the warning given in place of the test's
// own; "Is3D" stays as it was.
void StoreThe3DTestResults(AppBase& application, std::string const& warning);

}
