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

int32_t CAnimal::AnimalInfoT::Save()
{
    return 0;
}
void CAnimal::AnimalInfoT::Load(int32_t)
{
}
void CAnimal::AnimalInfoT::RegisterSaveType()
{
}

}
