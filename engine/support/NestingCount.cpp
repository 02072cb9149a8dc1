/*
 * Keeps one global depth counter that stops at zero when leaving.
 */
#include "engine/support/NestingCount.h"

namespace Engine {

int32_t gNestingCount = 0;

void ChangeNestingCount(bool leaving)
{
    if (!leaving)
        ++gNestingCount;
    else if (gNestingCount > 0)
        --gNestingCount;
}

}
