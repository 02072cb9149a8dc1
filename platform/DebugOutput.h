#pragma once

namespace plat {

// Sends a diagnostic text to the developer's console (standard error), as it is.
void OutputDebugString(char const* text);

// Sends a text the player's log must hold (a problem with one of the user's
// files, a data file the game cannot use) to the log, standard output, which the
// game sends to output.txt, and to the developer's console as well.
void OutputLogString(char const* text);

}
