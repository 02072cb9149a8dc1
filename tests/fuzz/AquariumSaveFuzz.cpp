// Reads arbitrary bytes as a saved game and loads its first aquarium row over
// one prototype of every kind, then runs the animals for a while; neither may
// crash, the aquarium never holds more than its limit, and every animal's
// state names one of its three actions. An input of odd length is read as a
// bonus level's, whose aquarium makes the bonus kinds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/sprites/Image.h"
#include "game/creatures/AnimalSave.h"
#include "game/creatures/Aquarium.h"
#include "game/creatures/ConcreteAnimal.h"
#include "game/player/PlayerInfo.h"

namespace {

template <typename Kind>
void AddPrototype(std::string const& id, char const* behavior, char const* move, bool bonus)
{
    auto prototype = std::make_unique<Kind>(behavior, move, "TURN", "THINK 300 600 2 1");
    prototype->m_Id = id;
    prototype->m_MinY = 480;
    prototype->m_MaxY = 560;
    (bonus ? kelvo::CAnimal::s_BonusPrototypes : kelvo::CAnimal::s_Prototypes)[id] = std::move(prototype);
    if (bonus)
        kelvo::CAnimal::s_BonusNames.push_back(id);
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static bool const registered = [] {
        kelvo::CImage::RegisterSaveType();
        kelvo::RegisterAnimalSaveTypes();
        kelvo::CAquarium::RegisterSaveType();
        AddPrototype<kelvo::CCreeperAnimal>("crab", "50 20 30", "CRAWL 30 1 3 1", false);
        AddPrototype<kelvo::CFishAnimal>("fish", "60 20 20 4 0.002", "SWIM 40 2 4 1", false);
        AddPrototype<kelvo::COctopusAnimal>("octopus", "50 20 30", "STROKE HOVER 40 -20 2 4 10", false);
        AddPrototype<kelvo::CSharkAnimal>("shark", "70 20 10 3 0.001", "SWIM EAT 60 2 4", false);
        AddPrototype<kelvo::CBonusCreeperAnimal>("bonus_crab", "50 20 30", "CRAWL 30 1 3 1", true);
        AddPrototype<kelvo::CBonusFishAnimal>("bonus_fish", "60 20 20 4 0.002", "SWIM 40 2 4 1", true);
        AddPrototype<kelvo::CBonusOctopusAnimal>("bonus_octopus", "50 20 30", "STROKE HOVER 40 -20 2 4 10", true);
        return true;
    }();
    (void)registered;
    kelvo::CPlayerInfo::Instance().m_IsBonusLevel = size % 2 == 1;
    kelvo::CAquarium aquarium(nullptr);
    try {
        kelvo::save::g_Reader->LoadText(std::string(reinterpret_cast<char const*>(data), size), "fuzz.sav");
        aquarium.Load(0);
    } catch (kelvo::CDataError const&) {
        return 0;
    }
    if (aquarium.GetCount() > kelvo::CAquarium::kMostAnimals)
        std::abort();
    for (auto const& animal : aquarium.m_Animals)
        if (animal->m_State < kelvo::CAnimal::MOVE || animal->m_State > kelvo::CAnimal::THINK)
            std::abort();
    for (int frame = 0; frame < 20; ++frame)
        aquarium.Update(50.0f);
    return 0;
}
