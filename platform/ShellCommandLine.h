#pragma once

#include <string>

namespace plat {

// The program's command line as one text in the form the game's parser reads:
// the program path in double quotes, then each argument after a space, an
// argument holding a space wrapped in double quotes ("-changedir=/a folder").

// Records the arguments main received; without this the process's own
// arguments (/proc/self/cmdline) are used.
void SetCommandLine(int argc, char const* const* argv);
std::string GetCommandLine();

// The running program's file (/proc/self/exe); empty when it cannot be told.
std::string GetExecutablePath();

}
