/*
 * Turns the level table and the creation spreadsheet into the records that the running level uses.
 * ReadCreationConfigs reads the sheet row by row and checks its sums, and BuildLevelInfo joins one
 * of those records with a row of the level table, whose layer text ParseLayers takes apart. The
 * results live in static lists, and levels point into the list of locations. Faulty data mostly
 * gives a warning and is left out, but weights too large for 32 bits and a missing condition row
 * in a saved game throw CDataError.
 */
#include "game/campaign/Campaign.h"

#include <climits>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/support/DebugPrint.h"
#include "engine/support/StringHelpers.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/data/XmlSpreadsheet.h"

namespace kelvo {

// The position in this list is the bonus type; the bonus loaders append to it in table order.
std::vector<BonusInfo> CCampaign::m_Bonuses;
std::vector<CCampaign::CLevelInfo> CCampaign::m_Levels;
CCampaign::CLevelInfo CCampaign::m_TutorialLevel;
std::vector<CCampaign::CCreationConfig> CCampaign::m_CreationConfigs;
CCampaign::CCreationConfig CCampaign::m_TutorialCreationConfig;
// Levels keep pointers to these entries. Appending to a deque leaves existing elements where they
// are, while a vector could move them and leave the pointers dangling.
std::deque<CCampaign::CLocationInfo> CCampaign::m_Locations;

namespace {

    char const kCondition[] = "condition";
    char const kLevelTable[] = "level";
    // Columns are counted from 0 in the code, so the last one is 32; warnings count them from 1.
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
        // The sum is kept in 64 bits and tested after each number, because the 32-bit additions
        // later run in the same order. 2147483647, 1, -1 is refused although its total would fit.
        int64_t sum = 0;
        for (; first != last; ++first) {
            sum += *first;
            if (sum > INT32_MAX || sum < INT32_MIN)
                return false;
        }
        return true;
    }

    // Empty pieces are kept: "a++b" gives three, and an empty text gives one. Two spaces in a row
    // therefore shift the tokens after them by one place.
    std::vector<std::string> Split(std::string const& text, char separator)
    {
        std::vector<std::string> pieces;
        for (size_t start = 0;;) {
            size_t const end = text.find(separator, start);
            if (end == std::string::npos) {
                pieces.emplace_back(text, start);
                return pieces;
            }
            pieces.emplace_back(text, start, end - start);
            start = end + 1;
        }
    }

    // A missing token reads as 0, so callers needn't check the length of a short layer text first.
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

// Gives nullptr for an index that is neither a level nor the tutorial's. The pointer goes into a
// vector, so it doesn't outlast a change in the number of levels.
CCampaign::CLevelInfo* CCampaign::GetLevelInfo(int32_t level)
{
    return At(m_Levels, m_TutorialLevel, level);
}

CCampaign::CCreationConfig* CCampaign::GetCreationConfig(int32_t level)
{
    return At(m_CreationConfigs, m_TutorialCreationConfig, level);
}

// Layers are separated by '+', and each holds x, y, the cell flags and then pairs of a layer index
// and a percentage, separated by spaces. "10 20 0110 0 50" is a layer at 10, 20 with four flags
// that waits for layer 0 at 50 percent. Faults go to the problems list if there is one, and what
// could be read is kept either way.
std::vector<CCampaign::CLevelInfo::LayerT> CCampaign::ParseLayers(
    std::string const& text, std::vector<std::string>* problems)
{
    std::vector<CLevelInfo::LayerT> layers;
    auto const report = [&](size_t layer, std::string const& what) {
        if (problems)
            problems->push_back("layer " + std::to_string(layer) + " " + what);
    };
    for (std::string const& layerText : Split(text, '+')) {
        std::vector<std::string> const tokens = Split(layerText, ' ');
        CLevelInfo::LayerT layer;
        layer.x = TokenInt(tokens, 0);
        layer.y = TokenInt(tokens, 1);
        size_t flag = 0;
        if (tokens.size() > 2) {
            for (char const character : tokens[2]) {
                // The grid has 40 columns and 20 rows, so flags past 800 would write outside it.
                if (flag == 800)
                    break;
                // Other characters are skipped without being counted, so they don't shift the
                // flags that follow.
                if (character != '0' && character != '1')
                    continue;
                // Flags run row by row: flag 85 goes to column 5 of row 2.
                layer.cells[flag % 40][flag / 40] = character == '1';
                ++flag;
            }
        }
        // The cells without a flag stay closed.
        if (tokens.size() < 3)
            report(layers.size(), "lacks its position or its cell flags");
        else if (flag < 800)
            report(layers.size(), "has " + std::to_string(flag) + " cell flags, 800 expected");
        // Three fixed tokens and complete pairs make an odd number, so an even one means the last
        // pair is cut short. The loop below leaves that single token out.
        if (tokens.size() > 3 && tokens.size() % 2 == 0)
            report(layers.size(), "has a condition layer without its percentage");
        for (size_t token = 3; token + 1 < tokens.size(); token += 2)
            layer.conditions.emplace_back(TokenInt(tokens, token), TokenInt(tokens, token + 1));
        layers.push_back(std::move(layer));
    }
    // A condition can only wait for a layer of the same level.
    for (size_t index = 0; index < layers.size(); ++index) {
        // This check waits until all layers are read, because a condition may name a layer that
        // comes later in the text.
        auto& conditions = layers[index].conditions;
        for (auto condition = conditions.begin(); condition != conditions.end();) {
            if (condition->m_Layer >= 0 && static_cast<size_t>(condition->m_Layer) < layers.size()) {
                ++condition;
                continue;
            }
            report(index, "waits for layer " + std::to_string(condition->m_Layer) + ", which the level does not have");
            // Erasing moves the rest down, so the loop goes on from the iterator that erase
            // returns.
            condition = conditions.erase(condition);
        }
    }
    return layers;
}

// Writes one cell into the record. An empty text changes nothing, which lets the value from an
// earlier row stand.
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
        // The sheet counts element types from 1 and the records from 0, so "3 5" is stored as 2
        // and 4. The list for "all" is already counted from 0.
        for (int32_t const type : IntList(text))
            record.m_Elements.push_back(type - 1);
        return;
    case 2:
        // The chances belong to the types by position, and for "all" the resize needs the types
        // column to be stored already: a single 10 becomes fourteen chances of 10.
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
    // The single columns have returned above, which leaves three blocks: 6 to 15 for the bonus
    // weights, 20 to 23 for the birds and 28 to 32 for the flashes. Column 9 is thus bonus weight
    // 3.
    if (column <= 15)
        record.m_BonusChances[static_cast<size_t>(column - 6)] = Int(text);
    else if (column <= 23)
        record.m_BirdSettings[static_cast<size_t>(column - 20)] = Int(text);
    else
        record.m_FlashSettings[static_cast<size_t>(column - 28)] = Int(text);
}

// Builds one record per keyed row and replaces the earlier list. elementTypes is the size of the
// element table; types outside it are dropped.
void CCampaign::ReadCreationConfigs(XmlSpreadsheet const& sheet, int32_t elementTypes)
{
    m_CreationConfigs.clear();
    // Rows and columns as the spreadsheet program counts them, from 1.
    auto const where = [&](size_t row, char const* columns) {
        return Engine::FormatString(
            "%s, table \"%s\", row %zu, %s: ", sheet.m_SourceName.c_str(), sheet.m_SheetName.c_str(), row + 1, columns);
    };
    // One working record for all rows: a cell that a row leaves out repeats
    // the value of the row above, except for the key and the chances.
    CCreationConfig record;
    // Row 0 is passed over, so the records start with the sheet's second row.
    for (size_t row = 1; row < sheet.m_Rows.size(); ++row) {
        // The key is cleared so that a row without one can be recognised, and the chances because
        // an empty list has a meaning of its own: BuildLevelInfo marks them as computed.
        record.m_Level = 0;
        record.m_Chances.clear();
        int32_t column = 0;
        std::string typesText;
        for (XmlSpreadsheet::Cell const& cell : sheet.m_Rows[row]) {
            if (column >= kSheetColumns)
                break;
            // "ss:Index" counts from 1; outside the columns read it ends the row.
            if (cell.m_HasIndex) {
                if (cell.m_Index < 1 || cell.m_Index > kSheetColumns) {
                    Warn(where(row, "\"ss:Index\"") + std::to_string(cell.m_Index)
                        + " lies outside the columns 1 to 33; the rest of the row is not read");
                    break;
                }
                // An index of 7 makes this cell column 6; the cells after it count on from there.
                column = cell.m_Index - 1;
            }
            if (!cell.m_Text.empty()) {
                if (column == 1)
                    typesText = cell.m_Text;
                // Only a types cell in this same row counts as "all" here; a list carried over
                // from the row above doesn't repeat a single chance.
                SetCreationColumn(record, column, cell.m_Text, typesText == "all");
            }
            ++column;
            // The key has to come from the first cell. If that cell leaves it at 0, the rest of
            // the row must not overwrite the values carried over.
            if (record.m_Level == 0)
                break;
        }
        // A row that does not begin with its key ends the table.
        if (record.m_Level == 0 && !sheet.m_Rows[row].empty()) {
            // Empty rows after the end are not counted, so trailing blank rows give no warning.
            size_t following = 0;
            for (size_t next = row + 1; next < sheet.m_Rows.size(); ++next)
                following += !sheet.m_Rows[next].empty();
            if (following > 0)
                Warn(where(row, "column 1") + "the row's key is 0 or missing, which ends the table; the "
                    + std::to_string(following) + " rows after it are not read");
            return;
        }
        // A wholly empty row is only skipped; it doesn't end the table.
        if (record.m_Level == 0)
            continue;
        // The level's draws add the weights up in 32 bits.
        if (!FitsInt32(record.m_Chances.begin(), record.m_Chances.end()))
            throw CDataError(where(row, "column 3") + "the chances add up beyond 2147483647");
        if (!FitsInt32(record.m_BonusChances.begin(), record.m_BonusChances.end()))
            throw CDataError(where(row, "columns 7 to 16") + "the bonus weights add up beyond the 32-bit range");
        // The types are filtered in a copy, because the working record has to carry the full list
        // on to the next rows.
        CCreationConfig kept = record;
        // Types the element table does not hold are left out, with their chances.
        for (size_t k = kept.m_Elements.size(); k-- > 0;) {
            int32_t const type = kept.m_Elements[k];
            if (type >= 0 && type < elementTypes)
                continue;
            // The warning appears only where the row itself names the types, so a list taken over
            // from above isn't reported again for each level.
            if (!typesText.empty())
                Warn(where(row, "column 2") + "element type " + std::to_string(type + 1)
                    + " is not in the element table of " + std::to_string(elementTypes) + " types; it is left out");
            // The loop runs backwards, so erasing entry k doesn't move the ones still to be
            // tested. The chance at the same position goes too, or the later chances would belong
            // to the wrong types.
            kept.m_Elements.erase(kept.m_Elements.begin() + static_cast<std::ptrdiff_t>(k));
            if (k < kept.m_Chances.size())
                kept.m_Chances.erase(kept.m_Chances.begin() + static_cast<std::ptrdiff_t>(k));
        }
        // No chances at all is a valid row and gives no warning; only a list that is too short
        // does.
        if (!kept.m_Chances.empty() && kept.m_Chances.size() < kept.m_Elements.size())
            Warn(where(row, "column 3")
                + Engine::FormatString("%zu chances for %zu element types; the others read 0", kept.m_Chances.size(),
                    kept.m_Elements.size()));
        m_CreationConfigs.push_back(std::move(kept));
    }
}

// Fills the record from a level row and its creation record. The location pointer is both input
// and output: the caller passes the same variable for consecutive levels, starting from null, so
// that neighbours can share an entry.
void CCampaign::BuildLevelInfo(CXmlDataReader const& reader, int32_t row, CCreationConfig const& creation,
    CLocationInfo*& location, CLevelInfo& record)
{
    std::string locationText;
    std::string name;
    std::string layersText;
    reader.GetRow(kLevelTable, row, locationText, name, record.m_IsBonus, record.m_Time, layersText);
    record.m_Name = name;

    auto const where = [&](char const* column) {
        return Engine::FormatString(
            "%s, table \"%s\", row %d, column \"%s\": ", reader.GetSourceName().c_str(), kLevelTable, row, column);
    };
    std::vector<std::string> problems;
    record.m_Layers = ParseLayers(layersText, &problems);
    for (std::string const& problem : problems)
        Warn(where("layers") + problem);

    // A run of levels with the same location text shares one location.
    CLocalizedText const locationName(locationText);
    // Only the previous level's location is compared, so a name that returns after a different one
    // gets a second entry.
    if (!location || location->m_Name.GetResolved() != locationName.GetResolved()) {
        CLocationInfo& added = m_Locations.emplace_back();
        added.m_Name = locationName;
        // The index is the entry's place in m_Locations, taken after the append.
        added.m_Index = static_cast<int32_t>(m_Locations.size() - 1);
        location = &added;
    }
    record.m_Location = location;

    ElementChances& chances = record.m_Chances;
    chances = ElementChances();
    chances.m_LevelIndex = creation.m_Level - 1;
    // Without chances in the sheet each range below stays at 0 to 0 and the total at 0, and this
    // flag tells that state from real chances.
    record.m_ChancesComputed = creation.m_Chances.empty();
    int32_t sum = 0;
    for (size_t k = 0; k < creation.m_Elements.size(); ++k) {
        ElementChance range{ creation.m_Elements[k], sum, 0 };
        if (!record.m_ChancesComputed) {
            // A type without its chance has chance 0: it is never drawn.
            int32_t const chance = k < creation.m_Chances.size() ? creation.m_Chances[k] : 0;
            // Each range includes both its ends. Chances 50, 0, 30 give 0 to 49, 50 to 49 and 50
            // to 79 with a total of 80; the middle range is empty, so no number falls into it.
            range.m_Last = sum + chance - 1;
            sum += chance;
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
    // The total starts again from 0 in case the record was filled before. ReadCreationConfigs has
    // already refused rows whose weights would overflow this sum.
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

int32_t CCampaign::GetLevelCount()
{
    return static_cast<int32_t>(m_Levels.size());
}

int32_t CCampaign::GetLocationCount()
{
    return static_cast<int32_t>(m_Locations.size());
}

// Without an open writer nothing is written and the result is 0; otherwise it is what WriteRow
// returns.
int32_t CCampaign::CLevelInfo::ConditionT::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    return save::g_Writer->WriteRow(kCondition, m_Layer, m_Percent);
}

void CCampaign::CLevelInfo::ConditionT::Load(int32_t row)
{
    // The row is checked before reading, so a saved game that names a missing row stops with an
    // error instead of leaving the condition as it was.
    if (!save::g_Reader || !save::g_Reader->IsLoaded() || row < 0 || row >= save::g_Reader->GetRowCount(kCondition))
        throw CDataError("The saved game names condition row " + std::to_string(row) + ", which it does not hold");
    save::g_Reader->GetRow(kCondition, row, m_Layer, m_Percent);
}

// Declares the table to the reader and to the writer with the same two columns. Their order has to
// match the order in which Save and Load pass the layer and the percentage.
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
