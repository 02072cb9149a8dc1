#pragma once

// The system version questions the engine asks. On Linux the answers are fixed:
// the engine takes the paths meant for current systems.

namespace Engine {

// False: no system of the Windows 95 family runs this code.
bool IsWindows9x();
// True: the code paths of Windows 2000 and later (the application-data folder
// among them) are the ones taken.
bool IsWindows2000OrLater();

}
