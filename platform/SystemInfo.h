#pragma once

#include <string>

namespace plat {

// The kernel as uname tells it: system name, release, version and machine.
std::string GetKernelDescription();
// The SDL library the program runs with, as "major.minor.patch".
std::string GetSDLVersion();

}
