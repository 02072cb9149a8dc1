// Reads arbitrary bytes as a property file of animal rows, builds their
// prototypes, clones each and runs the clones for a few updates without
// pictures, water or stream; the text is also read and evaluated as a path.
// Nothing may crash, read out of bounds or overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/creatures/Animal.h"
#include "game/creatures/Aquarium.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static kelvo::CXmlDataReader* const reader = [] {
        auto* declared = new kelvo::CXmlDataReader;
        kelvo::CAnimal::DeclareProperties(*declared);
        return declared;
    }();
    std::string const text(reinterpret_cast<char const*>(data), size);
    kelvo::CAnimal::Path const path = kelvo::CAnimal::Path::Parse(text);
    for (int32_t x : { INT32_MIN, -1, 0, 450, 900, INT32_MAX })
        path.Evaluate(x);
    try {
        reader->LoadText(text, "fuzz input");
        kelvo::CAnimal::LoadPrototypes(*reader, nullptr);
    } catch (kelvo::CDataError const&) {
    }
    reader->Clear();
    {
        kelvo::CAquarium aquarium(nullptr);
        for (auto const* prototypes : { &kelvo::CAnimal::s_Prototypes, &kelvo::CAnimal::s_BonusPrototypes }) {
            for (auto const& [id, prototype] : *prototypes) {
                kelvo::CAnimal* animal = prototypes == &kelvo::CAnimal::s_Prototypes
                    ? kelvo::CAnimal::CreateByName(id)
                    : kelvo::CAnimal::CreateBonusByName(id);
                for (int step = 0; animal && step < 50; ++step) {
                    animal->m_IsUnderMouse = step % 7 == 0;
                    if (step % 5 == 0)
                        animal->SetClicked();
                    animal->Update(step % 3 == 0 ? 1000.0f : 16.0f);
                }
            }
        }
    }
    kelvo::CAnimal::ClearPrototypes();
    return 0;
}
