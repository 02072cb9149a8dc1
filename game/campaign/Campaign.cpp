#include "game/campaign/Campaign.h"

#include <string>

#include "game/core/data/Conversions.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"

namespace kelvo {

std::vector<BonusInfo> CCampaign::m_Bonuses;
std::vector<CCampaign::CLevelInfo> CCampaign::m_Levels;
CCampaign::CLevelInfo CCampaign::m_TutorialLevel;
std::vector<CCampaign::CCreationConfig> CCampaign::m_CreationConfigs;
CCampaign::CCreationConfig CCampaign::m_TutorialCreationConfig;
std::deque<CCampaign::CLocationInfo> CCampaign::m_Locations;

namespace {

    char const kCondition[] = "condition";

    std::vector<std::string> Split(std::string const& text, char separator)
    {
        std::vector<std::string> pieces(1);
        for (char const character : text) {
            if (character == separator)
                pieces.emplace_back();
            else
                pieces.back() += character;
        }
        return pieces;
    }

    int32_t TokenInt(std::vector<std::string> const& tokens, size_t index)
    {
        int32_t value = 0;
        if (index < tokens.size())
            StringToInt(tokens[index], value);
        return value;
    }

    // The list test comes first, so with more than 1000 levels index 1000 is a
    // campaign level. The creation list is tested against the level count:
    // a level record is built only together with its creation record.
    template <typename Record>
    Record* At(std::vector<Record>& records, Record& tutorial, int32_t index)
    {
        if (index >= 0 && index < CCampaign::GetLevelCount() && static_cast<size_t>(index) < records.size())
            return &records[static_cast<size_t>(index)];
        return index == CCampaign::kTutorialIndex ? &tutorial : nullptr;
    }

}

CCampaign::CLevelInfo* CCampaign::GetLevelInfo(int32_t level)
{
    return At(m_Levels, m_TutorialLevel, level);
}

CCampaign::CCreationConfig* CCampaign::GetCreationConfig(int32_t level)
{
    return At(m_CreationConfigs, m_TutorialCreationConfig, level);
}

std::vector<CCampaign::CLevelInfo::LayerT> CCampaign::ParseLayers(std::string const& text)
{
    std::vector<CLevelInfo::LayerT> layers;
    for (std::string const& layerText : Split(text, '+')) {
        std::vector<std::string> const tokens = Split(layerText, ' ');
        CLevelInfo::LayerT layer;
        layer.x = TokenInt(tokens, 0);
        layer.y = TokenInt(tokens, 1);
        if (tokens.size() > 2) {
            size_t flag = 0;
            for (char const character : tokens[2]) {
                if (flag == 800)
                    break;
                if (character != '0' && character != '1')
                    continue;
                layer.cells[flag % 40][flag / 40] = character == '1';
                ++flag;
            }
        }
        for (size_t token = 3; token < tokens.size(); token += 2)
            layer.conditions.emplace_back(TokenInt(tokens, token), TokenInt(tokens, token + 1));
        layers.push_back(std::move(layer));
    }
    return layers;
}

int32_t CCampaign::GetLevelCount()
{
    return static_cast<int32_t>(m_Levels.size());
}

int32_t CCampaign::CLevelInfo::ConditionT::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    return save::g_Writer->WriteRow(kCondition, m_Layer, m_Percent);
}

void CCampaign::CLevelInfo::ConditionT::Load(int32_t row)
{
    if (!save::g_Reader || !save::g_Reader->IsLoaded() || row < 0 || row >= save::g_Reader->GetRowCount(kCondition))
        throw CDataError("The saved game names condition row " + std::to_string(row) + ", which it does not hold");
    save::g_Reader->GetRow(kCondition, row, m_Layer, m_Percent);
}

void CCampaign::CLevelInfo::ConditionT::RegisterSaveType()
{
    save::RegisterType(
        kTypeId, nullptr,
        [](CXmlDataReader& reader) {
            reader.DefineTable(kCondition);
            reader.DefineColumn(kCondition, "layer", "");
            reader.DefineColumn(kCondition, "percent", "");
        },
        [](CXmlDataWriter& writer) {
            writer.DefineElement(kCondition);
            writer.DefineAttribute(kCondition, "layer");
            writer.DefineAttribute(kCondition, "percent");
        });
}

}
