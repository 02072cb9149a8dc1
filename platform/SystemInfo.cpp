/*
 * Turns what uname and SDL report into one-line texts; the kernel's is empty when uname fails.
 */
#include "platform/SystemInfo.h"

#include <SDL.h>
#include <sys/utsname.h>

namespace plat {

std::string GetKernelDescription()
{
    utsname name{};
    if (uname(&name) != 0)
        return std::string();
    return std::string(name.sysname) + " " + name.release + " " + name.version + " " + name.machine;
}

std::string GetSDLVersion()
{
    SDL_version version{};
    // SDL_GetVersion reports the linked library, not the headers.
    SDL_GetVersion(&version);
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
}

}
