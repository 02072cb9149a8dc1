/*
 * Answers the engine's questions about the system version with constants.
 */
#include "engine/support/SystemHelpers.h"

namespace Engine {

bool IsWindows9x()
{
    return false;
}

bool IsWindows2000OrLater()
{
    return true;
}

}
