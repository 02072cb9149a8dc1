/*
 * Answers what a bonus type scores, costs and starts with, and converts between types and stock
 * slots. All figures come from CCampaign::m_Bonuses, which LoadAll fills by appending one record
 * per table row, so a type is simply a row's position. DeclareProperties names the table and its
 * columns to the reader, and LoadAll then reads them through ReadRow. Until the rows are loaded,
 * the lookups answer 0.
 */
#include "game/campaign/BonusTable.h"

#include <cctype>
#include <vector>

#include "game/campaign/Campaign.h"
#include "game/core/app/Random.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/save/SaveObject.h"

namespace kelvo {

namespace {

    char const kTable[] = "bonus";
    char const* const kColumns[] = { "animals", "chance", "cost", "count", "score", "from_level", "min_percent" };

    // Types end at 9 even if the table has more rows. The pointer goes stale when LoadAll adds
    // rows, so callers read from it at once.
    BonusInfo const* FindRow(int32_t type)
    {
        if (type < 0 || type > 9 || static_cast<size_t>(type) >= CCampaign::m_Bonuses.size())
            return nullptr;
        return &CCampaign::m_Bonuses[static_cast<size_t>(type)];
    }

    // A name is a run of letters, digits and '_'; everything else separates.
    std::vector<std::string> SplitNames(std::string const& text)
    {
        std::vector<std::string> names;
        std::string name;
        // The space added at the end makes the last name get stored too, since a name is only kept
        // once a separator follows it.
        for (char const character : text + " ") {
            if (std::isalnum(static_cast<unsigned char>(character)) || character == '_') {
                name += character;
            } else if (!name.empty()) {
                names.push_back(name);
                name.clear();
            }
        }
        return names;
    }

}

int32_t CBonusTable::GetScore(int32_t type)
{
    BonusInfo const* row = FindRow(type);
    return row ? row->m_Score : 0;
}

int32_t CBonusTable::GetCost(int32_t type)
{
    BonusInfo const* row = FindRow(type);
    return row ? row->m_Cost : 0;
}

int32_t CBonusTable::GetCount(int32_t type)
{
    BonusInfo const* row = FindRow(type);
    return row ? row->m_Count : 0;
}

// SlotToType reverses this for types 1 to 4 only: GOLDY goes to slot 5, which comes back as NONE.
int32_t CBonusTable::TypeToSlot(int32_t type)
{
    switch (type) {
    case PUFFERFISH: return 0;
    case SNAIL: return 1;
    case MEDUSA: return 2;
    case CRAB: return 4;
    default: return 5;
    }
}

int32_t CBonusTable::SlotToType(int32_t slot)
{
    switch (slot) {
    case 0: return PUFFERFISH;
    case 1: return SNAIL;
    case 2: return MEDUSA;
    case 4: return CRAB;
    default: return NONE;
    }
}

std::string CBonusTable::PickAnimal(BonusInfo const& info)
{
    // An empty list returns before the draw, which avoids a remainder by 0 and leaves the random
    // sequence untouched.
    if (info.m_Animals.empty())
        return std::string();
    return info.m_Animals[static_cast<size_t>(Rand()) % info.m_Animals.size()];
}

void CBonusTable::DeclareProperties(CXmlDataReader& reader)
{
    save::DeclareColumns(reader, kTable, kColumns);
}

int CBonusTable::ReadRow(CXmlDataReader const& reader, std::string const& table, int32_t row, std::string& animals,
    int32_t& chance, int32_t& cost, int32_t& count, int32_t& score, int32_t& fromLevel, float& minPercent)
{
    // The arguments have to stay in the order of kColumns, since the values are handed over by
    // position.
    return reader.GetRow(table, row, animals, chance, cost, count, score, fromLevel, minPercent);
}

void CBonusTable::LoadAll(CXmlDataReader& reader, CApplication*)
{
    int32_t const rows = reader.GetRowCount(kTable);
    for (int32_t row = 0; row < rows; ++row) {
        // The record is new for each row and is appended whatever ReadRow returned, so a short row
        // still takes its place and the types after it don't shift.
        BonusInfo info;
        std::string animals;
        ReadRow(reader, kTable, row, animals, info.m_Chance, info.m_Cost, info.m_Count, info.m_Score, info.m_FromLevel,
            info.m_MinPercent);
        info.m_Animals = SplitNames(animals);
        CCampaign::m_Bonuses.push_back(info);
    }
}

}
