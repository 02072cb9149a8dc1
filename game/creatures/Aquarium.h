#pragma once

#include <list>
#include <vector>

#include "game/creatures/Animal.h"

namespace kelvo {

class CEnvironment;

// The animals in the water of the running level.
//
// FIXME: the aquarium's update, picking, trimming and saving come with the
// creatures issue; until then it only owns the animals the factory adds.
class CAquarium {
public:
    // Becomes the current aquarium.
    explicit CAquarium(CEnvironment* environment);
    CAquarium(CAquarium const&) = delete;
    CAquarium& operator=(CAquarium const&) = delete;
    // Deletes the animals; no aquarium is current afterwards when this one was.
    ~CAquarium();

    // Appends the animal; the aquarium owns it from then on.
    void AddAnimal(CAnimal* animal) { m_Animals.push_back(animal); }

    // One record per animal, in the aquarium's order.
    std::vector<CAnimal::AnimalInfoT> GetAnimalInfos() const { return {}; }

    std::list<CAnimal*> m_Animals;
    CEnvironment* m_Environment = nullptr;

    // The aquarium of the running level, or none.
    static CAquarium* s_Current;
};

}
