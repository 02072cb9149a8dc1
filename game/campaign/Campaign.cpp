#include "game/campaign/Campaign.h"

#include <climits>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/support/DebugPrint.h"
#include "engine/support/StringHelpers.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/DataError.h"
#include "game/core/data/PropertyTables.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/data/XmlSpreadsheet.h"

namespace kelvo {

std::vector<BonusInfo> CCampaign::m_Bonuses;
std::vector<CCampaign::CLevelInfo> CCampaign::m_Levels;
CCampaign::CLevelInfo CCampaign::m_TutorialLevel;
std::vector<CCampaign::CCreationConfig> CCampaign::m_CreationConfigs;
CCampaign::CCreationConfig CCampaign::m_TutorialCreationConfig;
std::deque<CCampaign::CLocationInfo> CCampaign::m_Locations;

namespace {

    char const kCondition[] = "condition";
    char const kLevelTable[] = "level";
    char const kGameplaySheet[] = "properties\\gameplay.xml";
    constexpr int32_t kSheetColumns = 33;

    // What "all" in the types column stands for: every type but 7.
    int32_t const kAllTypes[] = { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14 };

    // Every run of digits in the text, a run at its very end included.
    std::vector<int32_t> IntList(std::string const& text)
    {
        std::vector<int32_t> numbers;
        ParseIntList(text + " ", numbers);
        return numbers;
    }

    int32_t Int(std::string const& text)
    {
        int32_t value = 0;
        StringToInt(text, value);
        return value;
    }

    // Whether the numbers and each of their partial sums fit into 32 bits.
    template <typename Iterator>
    bool FitsInt32(Iterator first, Iterator last)
    {
        int64_t sum = 0;
        for (; first != last; ++first) {
            sum += *first;
            if (sum > INT32_MAX || sum < INT32_MIN)
                return false;
        }
        return true;
    }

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

std::vector<CCampaign::CLevelInfo::LayerT> CCampaign::ParseLayers(std::string const& text, std::string* problem)
{
    std::vector<CLevelInfo::LayerT> layers;
    auto const report = [&](std::string const& what) {
        if (problem && problem->empty())
            *problem = "layer " + std::to_string(layers.size()) + " " + what;
    };
    for (std::string const& layerText : Split(text, '+')) {
        std::vector<std::string> const tokens = Split(layerText, ' ');
        CLevelInfo::LayerT layer;
        layer.x = TokenInt(tokens, 0);
        layer.y = TokenInt(tokens, 1);
        size_t flag = 0;
        if (tokens.size() > 2) {
            for (char const character : tokens[2]) {
                if (flag == 800)
                    break;
                if (character != '0' && character != '1')
                    continue;
                layer.cells[flag % 40][flag / 40] = character == '1';
                ++flag;
            }
        }
        if (tokens.size() < 3)
            report("lacks its position or its cell flags");
        else if (flag < 800)
            report("has " + std::to_string(flag) + " cell flags, 800 expected");
        else if (tokens.size() % 2 == 0)
            report("has a condition layer without its percentage");
        for (size_t token = 3; token < tokens.size(); token += 2)
            layer.conditions.emplace_back(TokenInt(tokens, token), TokenInt(tokens, token + 1));
        layers.push_back(std::move(layer));
    }
    return layers;
}

void CCampaign::SetCreationColumn(CCreationConfig& record, int32_t column, std::string const& text, bool allTypes)
{
    if (text.empty() || column < 0 || column >= kSheetColumns)
        return;
    switch (column) {
    case 0: record.m_Level = Int(text); return;
    case 1:
        record.m_Elements.clear();
        if (text == "all") {
            record.m_Elements.assign(std::begin(kAllTypes), std::end(kAllTypes));
            return;
        }
        for (int32_t const type : IntList(text))
            record.m_Elements.push_back(type - 1);
        return;
    case 2:
        record.m_Chances = IntList(text);
        // "all" with fewer chances than types repeats the first one.
        if (allTypes && !record.m_Chances.empty())
            record.m_Chances.resize(record.m_Elements.size(), record.m_Chances.front());
        return;
    case 3: StringToFloat(text, record.m_ElementVel); return;
    case 4: StringToFloat(text, record.m_ElementAcc); return;
    case 5: StringToFloat(text, record.m_CreateInterval); return;
    case 16: record.m_RainbowPercent = Int(text); return;
    case 17: record.m_ChangingPercent = Int(text); return;
    case 18: record.m_WaterWeight = Int(text); return;
    case 19: record.m_FireWeight = Int(text); return;
    case 24: record.m_ShellTime1 = Int(text); return;
    case 25: record.m_ShellTime2 = Int(text); return;
    case 26: record.m_ShellValues = IntList(text); return;
    case 27: record.m_ShellPlace = IntList(text); return;
    default: break;
    }
    if (column <= 15)
        record.m_BonusChances[static_cast<size_t>(column - 6)] = Int(text);
    else if (column <= 23)
        record.m_BirdSettings[static_cast<size_t>(column - 20)] = Int(text);
    else
        record.m_FlashSettings[static_cast<size_t>(column - 28)] = Int(text);
}

void CCampaign::ReadCreationConfigs(XmlSpreadsheet const& sheet)
{
    m_CreationConfigs.clear();
    // One working record for all rows: a cell that a row leaves out repeats
    // the value of the row above, except for the key and the chances.
    CCreationConfig record;
    for (size_t row = 1; row < sheet.m_Rows.size(); ++row) {
        record.m_Level = 0;
        record.m_Chances.clear();
        int32_t column = 0;
        std::string typesText;
        for (XmlSpreadsheet::Cell const& cell : sheet.m_Rows[row]) {
            if (column < 0 || column >= kSheetColumns)
                break;
            // "ss:Index" counts from 1; 0 and below stand before column 0.
            if (cell.m_HasIndex)
                column = cell.m_Index > INT32_MIN ? cell.m_Index - 1 : INT32_MIN;
            if (!cell.m_Text.empty()) {
                if (column == 1)
                    typesText = cell.m_Text;
                SetCreationColumn(record, column, cell.m_Text, typesText == "all");
            }
            ++column;
            // A row that does not begin with its key ends the table.
            if (record.m_Level == 0)
                return;
        }
        if (record.m_Level == 0)
            continue;
        // Rows and columns as the spreadsheet program counts them, from 1.
        auto const refuse = [&](char const* columns, std::string const& problem) {
            throw CDataError(Engine::FormatString("%s, table \"%s\", row %zu, %s: %s", sheet.m_SourceName.c_str(),
                sheet.m_SheetName.c_str(), row + 1, columns, problem.c_str()));
        };
        // Each type needs its chance, unless the chances are computed.
        if (!record.m_Chances.empty() && record.m_Chances.size() < record.m_Elements.size())
            refuse("column 3",
                Engine::FormatString(
                    "%zu chances for %zu element types", record.m_Chances.size(), record.m_Elements.size()));
        // The level's draws add the weights up in 32 bits.
        if (!FitsInt32(record.m_Chances.begin(), record.m_Chances.end()))
            refuse("column 3", "the chances add up beyond 2147483647");
        if (!FitsInt32(record.m_BonusChances.begin(), record.m_BonusChances.end()))
            refuse("columns 7 to 16", "the bonus weights add up beyond the 32-bit range");
        m_CreationConfigs.push_back(record);
    }
}

void CCampaign::BuildLevelInfo(CXmlDataReader const& reader, int32_t row, CCreationConfig const& creation,
    CLocationInfo*& location, CLevelInfo& record)
{
    std::string locationText;
    std::string name;
    std::string layersText;
    reader.GetRow(kLevelTable, row, locationText, name, record.m_IsBonus, record.m_Time, layersText);
    record.m_Name = name;

    std::string problem;
    record.m_Layers = ParseLayers(layersText, &problem);
    if (!problem.empty())
        throw CDataError(Engine::FormatString("%s, table \"%s\", row %d, column \"layers\": %s",
            reader.GetSourceName().c_str(), kLevelTable, row, problem.c_str()));

    // A run of levels with the same location text shares one location.
    CLocalizedText const locationName(locationText);
    if (!location || location->m_Name.GetResolved() != locationName.GetResolved()) {
        m_Locations.push_back({ locationName, static_cast<int32_t>(m_Locations.size()) });
        location = &m_Locations.back();
    }
    record.m_Location = location;

    ElementChances& chances = record.m_Chances;
    chances = ElementChances();
    chances.m_LevelIndex = creation.m_Level - 1;
    record.m_ChancesComputed = creation.m_Chances.empty();
    int32_t sum = 0;
    for (size_t k = 0; k < creation.m_Elements.size(); ++k) {
        ElementChance range{ creation.m_Elements[k], sum, 0 };
        if (!record.m_ChancesComputed && k < creation.m_Chances.size()) {
            range.m_Last = sum + creation.m_Chances[k] - 1;
            sum += creation.m_Chances[k];
        }
        chances.m_Ranges.push_back(range);
    }
    chances.m_Total = sum;
    chances.m_WaterWeight = creation.m_WaterWeight;
    chances.m_FireWeight = creation.m_FireWeight;

    record.m_Number = row;
    record.m_ElementVel = creation.m_ElementVel;
    record.m_ElementAcc = creation.m_ElementAcc;
    record.m_CreateInterval = creation.m_CreateInterval;
    record.m_BonusChances = creation.m_BonusChances;
    record.m_BonusChanceTotal = 0;
    for (int32_t const weight : record.m_BonusChances)
        record.m_BonusChanceTotal += weight;
    record.m_BirdSettings = creation.m_BirdSettings;
    record.m_ShellTime1 = creation.m_ShellTime1;
    record.m_ShellTime2 = creation.m_ShellTime2;
    record.m_ShellValues = creation.m_ShellValues;
    record.m_ShellPlace = creation.m_ShellPlace;
    record.m_FlashSettings = creation.m_FlashSettings;
}

void CCampaign::DeclareProperties(CXmlDataReader& reader)
{
    DeclareBuiltInTables(PropertyTables::Campaign, reader);
}

void CCampaign::Load(CXmlDataReader& reader, CApplication*)
{
    int32_t const rows = reader.GetRowCount(kLevelTable);
    if (rows > 0) {
        ReadCreationConfigs(ReadXmlSpreadsheetFile(kGameplaySheet));
        CLocationInfo* location = nullptr;
        if (!m_CreationConfigs.empty()) {
            m_TutorialCreationConfig = m_CreationConfigs.front();
            m_CreationConfigs.erase(m_CreationConfigs.begin());
            m_TutorialLevel = CLevelInfo();
            BuildLevelInfo(reader, 0, m_TutorialCreationConfig, location, m_TutorialLevel);
            m_TutorialLevel.m_Number = kTutorialNumber;
        }
        for (int32_t row = 1; row < rows && static_cast<size_t>(row) <= m_CreationConfigs.size(); ++row) {
            CLevelInfo record;
            BuildLevelInfo(reader, row, m_CreationConfigs[static_cast<size_t>(row - 1)], location, record);
            m_Levels.push_back(std::move(record));
        }
        if (static_cast<size_t>(rows) > m_CreationConfigs.size() + 1)
            Engine::DebugPrint("%s: %d level rows, but %s has creation rows for only %zu; the others are left out\n",
                reader.GetSourceName().c_str(), rows, kGameplaySheet, m_CreationConfigs.size() + 1);
    }
    for (size_t index = 0; index < m_Locations.size(); ++index)
        m_Locations[index].m_Index = static_cast<int32_t>(index);
}

int32_t CCampaign::GetLevelCount()
{
    return static_cast<int32_t>(m_Levels.size());
}

int32_t CCampaign::GetLocationCount()
{
    return static_cast<int32_t>(m_Locations.size());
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
