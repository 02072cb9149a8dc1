#include "engine/graphics/BlitRows.h"

namespace Engine::BlitRows {

Kernels const& Fast()
{
    return Plain();
}

}
