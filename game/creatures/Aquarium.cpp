#include "game/creatures/Aquarium.h"

namespace kelvo {

CAquarium* CAquarium::s_Current = nullptr;

}
