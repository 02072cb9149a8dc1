#pragma once

#include <string>

#include "engine/support/Vector2.h"

namespace kelvo {

// A sea animal swimming in a level's aquarium, cloned from a prototype of the
// property table "animal".
//
// FIXME: the prototypes, the aquarium and the animals' behaviour come with the
// creatures; until then no name makes an animal, so a taken bonus frees none
// (its score and stock are still granted).
class CAnimal {
public:
    // A new animal cloned from the plain prototype with that id ("random": any
    // plain prototype), appended to the current aquarium; null without one.
    static CAnimal* CreateByName(std::string const& id);
    // The same with the bonus prototypes, at a random position.
    static CAnimal* CreateBonusByName(std::string const& id);

    Engine::Vector2 m_Pos;
};

}
