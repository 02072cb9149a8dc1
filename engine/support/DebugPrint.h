#pragma once

namespace Engine {

// A printf-style line for the developer's console (the debugger output).
void DebugPrint(char const* format, ...) __attribute__((format(printf, 1, 2)));

// A printf-style line for the player's log (output.txt) and the developer's
// console: what went wrong with a user's file or a data file, and what the game
// does instead.
void LogPrint(char const* format, ...) __attribute__((format(printf, 1, 2)));

}
