/*
 * Turns the rows of the "animal" property table into prototype animals, which CAnimal keeps by id
 * to clone from later. LoadPrototypes matches each row's type against a fixed list of kinds,
 * builds an animal through that kind's builder, fills in its image, scales and ranges, and files
 * it in the ordinary or the bonus map. A row that can't be used is reported and skipped, and
 * loading goes on with the next one.
 */
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/support/DebugPrint.h"
#include "game/core/data/PropertyTables.h"
#include "game/core/data/XmlDataReader.h"
#include "game/creatures/Animal.h"
#include "game/creatures/ConcreteAnimal.h"
#include "game/play/element/Bonus.h"

// The prototypes of the animals, one per row of the "animal" property table.

namespace kelvo {

namespace {

    constexpr char const* kTable = "animal";

    using Texts = std::string const&;
    using Build = std::function<CAnimal*(Texts behavior, Texts move, Texts rotate, Texts think)>;

    // Hides the concrete class behind one function type, so the kind list can hold a builder for
    // each class. The builder returns a bare new object, which its caller has to own.
    template <typename Kind>
    Build Builder()
    {
        return [](Texts behavior, Texts move, Texts rotate, Texts think) {
            return new Kind(behavior, move, rotate, think);
        };
    }

    struct KindInfo {
        char const* m_Type;
        bool m_IsBonus;
        Build m_Build;
    };

    // The match is exact and case-sensitive: "fish" finds its entry, "Fish" gives null. The list
    // is static, so the returned pointer stays valid after the call. A new kind needs an entry
    // here before rows can use its type.
    KindInfo const* FindKind(std::string const& type)
    {
        static KindInfo const kinds[] = {
            { "creeper", false, Builder<CCreeperAnimal>() },
            { "bonus_creeper", true, Builder<CBonusCreeperAnimal>() },
            { "fish", false, Builder<CFishAnimal>() },
            { "bonus_fish", true, Builder<CBonusFishAnimal>() },
            { "octopus", false, Builder<COctopusAnimal>() },
            { "bonus_octopus", true, Builder<CBonusOctopusAnimal>() },
            { "shark", false, Builder<CSharkAnimal>() },
        };
        for (KindInfo const& kind : kinds) {
            if (type == kind.m_Type)
                return &kind;
        }
        return nullptr;
    }

    void Warn(CXmlDataReader const& reader, int32_t row, std::string const& id, std::string const& problem)
    {
        Engine::DebugPrint("%s, table \"animal\", row %d (\"%s\"): %s\n", reader.GetSourceName().c_str(), row,
            id.c_str(), problem.c_str());
    }

    // Without a position the new animal stays where CreateByName put it; a name that makes no
    // animal is ignored.
    void ReleaseBonusAnimal(std::string const& name, Engine::Vector2 const* pos)
    {
        if (CAnimal* animal = CAnimal::CreateByName(name); animal && pos)
            animal->m_Pos = *pos;
    }

}

void CAnimal::DeclareProperties(CXmlDataReader& reader)
{
    DeclareBuiltInTablesOnce(PropertyTables::Animals, reader);
}

void CAnimal::LoadPrototypes(CXmlDataReader& reader, CApplication*)
{
    // A taken bonus frees its animal from here on: there are prototypes to
    // clone it from.
    CBonus::s_ReleaseAnimal = &ReleaseBonusAnimal;
    int32_t const rows = reader.GetRowCount(kTable);
    for (int32_t row = 0; row < rows; ++row) {
        std::string id;
        std::string type;
        std::string behavior;
        std::string move;
        std::string rotate;
        std::string think;
        std::string logo;
        std::string scale;
        int32_t minZ = 0;
        int32_t maxZ = 0;
        int32_t minY = 0;
        int32_t maxY = 0;
        reader.GetRow(kTable, row, id, type, behavior, move, rotate, think, logo, scale, minZ, maxZ, minY, maxY);
        KindInfo const* kind = FindKind(type);
        if (!kind) {
            Warn(reader, row, id, "the type \"" + type + "\" is none of the animal kinds; the row is skipped");
            continue;
        }
        // The saved aquarium quotes ids with apostrophes; scripts quote them
        // with double quotes.
        if (id.find_first_of("'\"") != std::string::npos) {
            Warn(reader, row, id, "an id holding a quote is refused; the row is skipped");
            continue;
        }
        // The two maps are separate id spaces: a "creeper" row and a "bonus_creeper" row may share
        // an id, and both are kept.
        auto& prototypes = kind->m_IsBonus ? s_BonusPrototypes : s_Prototypes;
        if (kind->m_IsBonus)
            s_BonusNames.push_back(id);
        if (prototypes.count(id)) {
            Warn(reader, row, id, "the id is taken by an earlier row, which stays");
            continue;
        }
        // The pointer owns the animal until the map takes it over at the end of the loop body.
        std::unique_ptr<CAnimal> animal(kind->m_Build(behavior, move, rotate, think));
        animal->m_LogoImage.ResetImageId(logo);
        animal->m_LogoImage.AddFlags(CImage::STOP_ANIMATION);
        animal->m_Id = id;
        // Both scales start at 1, and sscanf fills only what it can read: "0.5 0.8" gives 0.5 and
        // 0.8, "0.5" gives 0.5 and 1, an empty text leaves 1 and 1. The finite checks below also
        // turn a parsed "nan" or "inf" back into 1.
        float scales[2] = { 1.0f, 1.0f };
        std::sscanf(scale.c_str(), "%f %f", &scales[0], &scales[1]);
        animal->m_MinScale = std::isfinite(scales[0]) ? scales[0] : 1.0f;
        animal->m_MaxScale = std::isfinite(scales[1]) ? scales[1] : 1.0f;
        animal->m_MinZ = minZ;
        animal->m_MaxZ = maxZ;
        animal->m_MinY = minY;
        animal->m_MaxY = maxY;
        // A reversed range is only reported; the prototype is still filed with the bounds as
        // given.
        for (std::string const& problem : animal->RangeProblems())
            Warn(reader, row, id, problem + "; its draws take the low end");
        prototypes.emplace(id, std::move(animal));
    }
}

// Equal bounds are in order: 3 and 3 pass, a minimum of 5 with a maximum of 3 is reported. Both
// ranges are checked, so the list holds up to two texts.
std::vector<std::string> CAnimal::RangeProblems() const
{
    std::vector<std::string> problems;
    if (m_MaxZ < m_MinZ)
        problems.push_back("\"max_z\" lies below \"min_z\"");
    if (m_MaxY < m_MinY)
        problems.push_back("\"max_y\" lies below \"min_y\"");
    return problems;
}

}
