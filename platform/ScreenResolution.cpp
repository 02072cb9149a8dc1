/*
 * Rounds SDL's vertical DPI for display 0, e.g. 95.6 to 96; a failed, non-finite or out-of-range
 * (1 to 1000) reading gives 96.
 */
#include "platform/ScreenResolution.h"

#include <SDL.h>

#include <cmath>

namespace plat {

int GetScreenDotsPerInch()
{
    constexpr int kDefault = 96;
    float vertical = 0;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDisplayDPI(0, nullptr, nullptr, &vertical) != 0
        || !std::isfinite(vertical) || vertical < 1 || vertical > 1000)
        return kDefault;
    return static_cast<int>(std::lround(vertical));
}

}
