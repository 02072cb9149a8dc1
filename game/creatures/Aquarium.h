#pragma once

#include <vector>

#include "game/creatures/Animal.h"

namespace kelvo {

// The animals in the water of the running level.
//
// FIXME: the aquarium's animals come with the creatures issue; until then it
// holds none, so a won level keeps no animal records.
class CAquarium {
public:
    // One record per animal, in the aquarium's order.
    std::vector<CAnimal::AnimalInfoT> GetAnimalInfos() const { return {}; }

    // The aquarium of the running level, or none.
    static CAquarium* s_Current;
};

}
