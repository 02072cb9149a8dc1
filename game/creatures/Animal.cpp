#include "game/creatures/Animal.h"

namespace kelvo {

CAnimal* CAnimal::CreateByName(std::string const&)
{
    return nullptr;
}

CAnimal* CAnimal::CreateBonusByName(std::string const&)
{
    return nullptr;
}

}
