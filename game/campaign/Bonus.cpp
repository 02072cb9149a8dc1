/*
 * Gives an element its bonus type and animal, and reads the table both come from. LoadAll appends
 * the table's rows to CCampaign::m_Bonuses, where a row's position is its bonus type, so it has to
 * run before a bonus is built or a score or cost is asked for. The constructor settles the type
 * first, by ChooseRandomType when asked to, and then picks an animal from that type's row. The
 * random choice also depends on the player's current level and on how full the current stream is.
 */
#include "game/campaign/Bonus.h"

#include <cctype>

#include "game/campaign/Campaign.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/data/XmlDataReader.h"
#include "game/play/element/Element.h"
#include "game/play/stream/Pipeline.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    char const kTable[] = "bonus";
    char const* const kColumns[] = { "animals", "chance", "cost", "count", "score", "from_level", "min_percent" };

    // The pointer goes into a vector that LoadAll grows, so use it at once and don't keep it.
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
        // The added space closes a name that ends with the text: "crab_a, crab_b" gives both
        // names, where the second would otherwise be lost.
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

CBonus::CBonus(CElement* owner, int32_t type)
    : m_Owner(owner)
    , m_Type(type)
{
    // This return comes before any draw, so such an element uses up no random number and its
    // animal stays empty.
    if (owner && owner->m_Type == 0) {
        m_Type = NONE;
        return;
    }
    if (m_Type == kRandom)
        m_Type = ChooseRandomType();
    if (m_Type >= 0 && static_cast<size_t>(m_Type) < CCampaign::m_Bonuses.size())
        m_Animal = PickAnimal(CCampaign::m_Bonuses[static_cast<size_t>(m_Type)]);
}

CBonus& CBonus::operator=(CBonus const& other)
{
    m_Animal = other.m_Animal;
    m_Type = other.m_Type;
    return *this;
}

void CBonus::Award()
{
    if (m_Type == NONE)
        return;
    // FIXME: the level statistics, the freed-animal count, the animal released
    // into the aquarium and the info panel's stock come with the campaign data
    // and the creatures.
    CPlayerInfo::Instance().AddScore(GetScore(m_Type), 1);
}

int32_t CBonus::GetScore(int32_t type)
{
    BonusInfo const* row = FindRow(type);
    return row ? row->m_Score : 0;
}

int32_t CBonus::GetCost(int32_t type)
{
    BonusInfo const* row = FindRow(type);
    return row ? row->m_Cost : 0;
}

int32_t CBonus::TypeToSlot(int32_t type)
{
    switch (type) {
    case PUFFERFISH: return 0;
    case SNAIL: return 1;
    case MEDUSA: return 2;
    case CRAB: return 4;
    default: return 5;
    }
}

// Draws a type in proportion to the level's ten weights. The result is NONE when the player's
// level has no record or its weights add up to nothing.
int32_t CBonus::ChooseRandomType()
{
    CCampaign::CLevelInfo const* level = CCampaign::GetLevelInfo(CPlayerInfo::Instance().GetLevelIndex());
    if (!level)
        return NONE;
    // Between levels there is no stream, which counts as full.
    float const fill = CPipeline::s_Current ? CPipeline::s_Current->get_full_percents() : 1.0f;
    auto const& weights = level->m_BonusChances;
    int32_t total = 0;
    for (int i = 0; i < 10; ++i)
        total += weights[i];
    if (total <= 0)
        return NONE;
    // With the total above 0, the remainder picks one unit of weight. Weights 50, 10, 5, 20 at the
    // start of the list give NONE 0 to 49, PUFFERFISH 50 to 59, SNAIL 60 to 79 (weight 3) and
    // MEDUSA 80 to 84 (weight 2).
    int32_t const r = Rand() % total;
    // The weights stand in the spreadsheet's order, which swaps snail and medusa.
    struct Range {
        int m_Weight;
        int32_t m_Type;
    };
    Range const ranges[] = { { 0, NONE }, { 1, PUFFERFISH }, { 3, SNAIL }, { 2, MEDUSA }, { 4, CRAB }, { 5, SHARK },
        { 6, GOLDY }, { 7, 7 }, { 8, 8 }, { 9, 9 } };
    int32_t start = 0;
    for (Range const& range : ranges) {
        int32_t const end = start + weights[range.m_Weight];
        if (r >= start && r < end) {
            // A shark drawn while the stream is emptier than the constant becomes no bonus.
            // Nothing is drawn again, so the other types don't grow more likely.
            if (range.m_Type == SHARK
                && CConstants::Instance().GetFloatValue("bonus_piranhas", "water_condition") > fill)
                return NONE;
            return range.m_Type;
        }
        start = end;
    }
    return NONE;
}

std::string CBonus::PickAnimal(BonusInfo const& info)
{
    // Returning early keeps the remainder below from dividing by zero.
    if (info.m_Animals.empty())
        return std::string();
    return info.m_Animals[static_cast<size_t>(Rand()) % info.m_Animals.size()];
}

void CBonus::DeclareProperties(CXmlDataReader& reader)
{
    reader.DefineTable(kTable);
    for (char const* column : kColumns)
        reader.DefineColumn(kTable, column, "");
}

void CBonus::LoadAll(CXmlDataReader& reader, CApplication*)
{
    int32_t const rows = reader.GetRowCount(kTable);
    for (int32_t row = 0; row < rows; ++row) {
        // A fresh record for each row keeps one row's values out of the next.
        BonusInfo info;
        std::string animals;
        reader.GetRow(kTable, row, animals, info.m_Chance, info.m_Cost, info.m_Count, info.m_Score, info.m_FromLevel,
            info.m_MinPercent);
        info.m_Animals = SplitNames(animals);
        CCampaign::m_Bonuses.push_back(info);
    }
}

}
