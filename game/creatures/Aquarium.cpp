#include "game/creatures/Aquarium.h"

namespace kelvo {

CAquarium* CAquarium::s_Current = nullptr;

CAquarium::CAquarium(CEnvironment* environment)
    : m_Environment(environment)
{
    s_Current = this;
}

CAquarium::~CAquarium()
{
    for (CAnimal* animal : m_Animals)
        delete animal;
    if (s_Current == this)
        s_Current = nullptr;
}

}
