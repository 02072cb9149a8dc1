#pragma once

#include <string>

namespace plat {

// Sends the process's standard output to the file at path, made anew (mode 0600,
// the user's own) and written from its start. False, leaving standard output as
// it was, when the file cannot be made.
bool RedirectStandardOutput(std::string const& path);

}
