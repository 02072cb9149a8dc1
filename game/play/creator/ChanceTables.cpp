/*
 * Builds and adjusts the weighted tables from which elements are drawn, and logs the results. A
 * table is a row of ranges laid end to end from 0, with a water weight and a fire weight stacked
 * above its total. BuildDynamicChances lays it out, ReduceChances narrows entries by group,
 * ApplyChanceBoost favours the first two, and FindDrawnType turns a random number into a type. The
 * changes are made in place, and m_Total has to follow the ranges each time.
 */
#include "game/play/creator/ChanceTables.h"

#include <cstdarg>

#include "engine/support/DebugPrint.h"
#include "engine/support/PathHelpers.h"
#include "game/core/data/Constants.h"
#include "game/core/data/Conversions.h"
#include "platform/ShellFolders.h"

namespace kelvo {

namespace {

    constexpr int32_t kWaterType = 18;
    constexpr int32_t kFireType = 19;
    // The largest value of the game's random source; a draw range must stay within it.
    constexpr int32_t kRandomMax = 32767;

    // Every run of digits of the text, the last one included.
    std::vector<int32_t> Numbers(std::string const& text)
    {
        std::vector<int32_t> numbers;
        ParseIntList(text + " ", numbers);
        return numbers;
    }

    // Lays the widths out from 0, each entry ending where the next begins.
    template <typename Width>
    int32_t LayOut(ElementChances& table, Width width, CChancesLog& log, bool withRange)
    {
        int32_t sum = 0;
        for (size_t i = 0; i < table.m_Ranges.size(); ++i) {
            ElementChance& entry = table.m_Ranges[i];
            int32_t const w = width(i);
            // Widths 10, 20 and 5 become 0-10, 10-30 and 30-35 with a total of 35. A shared end
            // goes to the earlier entry, as FindDrawnType takes the first match: a draw of 10
            // gives the first.
            entry.m_First = sum;
            entry.m_Last = sum + w;
            sum += w;
            if (withRange)
                log.Write("Льдинка%d - %d (%d - %d)\n", entry.m_Type + 1, w, entry.m_First, entry.m_Last);
            else
                log.Write("Льдинка%d - %d\n", entry.m_Type + 1, w);
        }
        table.m_Total = sum;
        return sum;
    }

}

// Widens the first two entries by fractions of the total and shrinks the others to make room.
// Widths 20, 30 and 50 with a boost of (0.25, 0) become 45, 30 and 25, laid out as 0-44, 45-74 and
// 75-99.
void ApplyChanceBoost(ElementChances& table, Engine::Vector2 const& boost)
{
    size_t const count = table.m_Ranges.size();
    // Without a boost the table stays as it is, also a computed one, whose
    // shared range ends would otherwise each widen an entry by one.
    if (count < 2 || (boost.m_X == 0.0f && boost.m_Y == 0.0f))
        return;
    std::vector<int32_t> widths;
    // Counts both ends as part of the entry, matching the ranges written at the end of this
    // function.
    for (ElementChance const& entry : table.m_Ranges)
        widths.push_back(entry.m_Last - entry.m_First + 1);
    int32_t const total = table.m_Total;
    int32_t const rest = total - widths[0] - widths[1];
    int32_t const gain0 = static_cast<int32_t>(boost.m_X * static_cast<float>(total));
    int32_t const gain1 = static_cast<int32_t>(boost.m_Y * static_cast<float>(total));
    widths[0] += gain0;
    widths[1] += gain1;
    // With nothing left beyond the first two entries there is nothing to shrink.
    if (rest > 0) {
        // The remaining entries give up exactly what the first two gained, each in proportion to
        // its width.
        float const scale = static_cast<float>(rest - gain0 - gain1) / static_cast<float>(rest);
        for (size_t i = 2; i < count; ++i)
            widths[i] = static_cast<int32_t>(static_cast<float>(widths[i]) * scale);
    }
    int32_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        table.m_Ranges[i].m_First = sum;
        sum += widths[i];
        table.m_Ranges[i].m_Last = sum - 1;
    }
    // Taken from the new widths: rounding down can leave it slightly below the old total, and with
    // nothing to shrink it grows by the gains.
    table.m_Total = sum;
}

// With a total of 100, water 10 and fire 5, a draw of 105 gives water, 110 gives fire and 115
// gives -1, no type.
int32_t FindDrawnType(ElementChances const& table, int32_t r, int32_t water, int32_t fire)
{
    for (ElementChance const& entry : table.m_Ranges) {
        if (entry.m_First <= r && r <= entry.m_Last) {
            // An entry of type -1 names no element: the search stops there and the draw goes on to
            // the water and fire tests.
            if (entry.m_Type != -1)
                return entry.m_Type;
            break;
        }
    }
    // The water weight lies just above the entries, the fire weight above it;
    // each range ends before its upper bound.
    if (r < table.m_Total + water)
        return kWaterType;
    if (r < table.m_Total + water + fire)
        return kFireType;
    return -1;
}

// Reads the groups in two passes: first which types belong to each group, then each group's
// percentage per band.
ChanceReductionGroups ChanceReductionGroups::FromConstants()
{
    ChanceReductionGroups groups;
    CConstants& constants = CConstants::Instance();
    std::string text;
    for (int32_t group = 0; group < kGroups; ++group) {
        std::string const key = "group_" + std::to_string(group + 1);
        constants.GetString("dynamic_chances", key, text);
        for (int32_t number : Numbers(text)) {
            if (number < 1 || number > kTypes) {
                Engine::DebugPrint("dynamic_chances/%s: the type number %d is outside 1..%d and is ignored\n",
                    key.c_str(), static_cast<int>(number), static_cast<int>(kTypes));
                continue;
            }
            // The configured numbers count from 1 and the types from 0, so number 3 sets index 2.
            // A type listed in several groups stays in the last of them.
            groups.m_TypeGroups[static_cast<size_t>(number - 1)] = group;
        }
    }
    for (int32_t group = 0; group < kGroups; ++group) {
        std::string const key = "percent_group_" + std::to_string(group + 1);
        constants.GetString("dynamic_chances", key, text);
        std::vector<int32_t> const percents = Numbers(text);
        if (!text.empty() && percents.size() < static_cast<size_t>(kBands))
            Engine::DebugPrint("dynamic_chances/%s: \"%s\" gives fewer than three percentages; the others are 0\n",
                key.c_str(), text.c_str());
        // Percentages beyond the number of bands are ignored.
        for (size_t band = 0; band < percents.size() && band < static_cast<size_t>(kBands); ++band)
            groups.m_GroupPercents[static_cast<size_t>(group)][band] = percents[band];
    }
    return groups;
}

int32_t ChanceReductionGroups::PercentOf(int32_t type, int32_t band) const
{
    if (type < 0 || type >= kTypes || band < 0 || band >= kBands)
        return 0;
    int32_t const group = m_TypeGroups[static_cast<size_t>(type)];
    // A negative group marks a type that belongs to none, which is not reduced.
    return group < 0 ? 0 : m_GroupPercents[static_cast<size_t>(group)][static_cast<size_t>(band)];
}

bool CChancesLog::s_LogEnabled = false;

std::string CChancesLog::Path()
{
    std::string const folder = Engine::GetAppDataFolder();
    // An empty path tells Open that there is no place for the log.
    return folder.empty() ? std::string() : folder + "chances.txt";
}

void CChancesLog::Open(Mode mode)
{
    // Closes the previous file even when logging is off, so a handle is not lost and m_File is
    // null unless the opening below succeeds.
    Close();
    if (!m_Enabled)
        return;
    std::string const path = Path();
    // The order matters: the folder has to exist before the file in it can be opened.
    if (path.empty() || !plat::MakePrivateFolders(Engine::GetAppDataFolder())
        || !(m_File = std::fopen(path.c_str(), mode == Mode::Append ? "a" : "w")))
        Engine::DebugPrint("The chance log \"%s\" could not be opened; the chances are not logged\n",
            path.empty() ? "chances.txt" : path.c_str());
}

void CChancesLog::Close()
{
    if (m_File)
        std::fclose(m_File);
    m_File = nullptr;
}

void CChancesLog::Write(char const* format, ...)
{
    // Makes writing without an open file do nothing, so callers need not ask whether logging is
    // on.
    if (!m_File)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(m_File, format, arguments);
    va_end(arguments);
}

void CChancesLog::StartLevel(int32_t levelNumber)
{
    // Starts the log afresh and leaves it open for the table that follows; BuildDynamicChances
    // closes it when done.
    Open(Mode::Truncate);
    Write("Уровень: %d\n\n", levelNumber);
}

void BuildDynamicChances(ElementChances& table, std::vector<int32_t> const& weights, int32_t waterPercent,
    int32_t firePercent, int32_t levelNumber, CChancesLog& log)
{
    // Entries without a weight of their own get width 0.
    int32_t const sum = LayOut(
        table, [&](size_t i) { return i < weights.size() ? weights[i] : 0; }, log, true);
    // Multiplied in 64 bits, since the sum times a percentage can exceed 32. A sum of 1000 at 10
    // percent gives 100.
    table.m_WaterWeight = static_cast<int32_t>(static_cast<int64_t>(sum) * waterPercent / 100);
    table.m_FireWeight = static_cast<int32_t>(static_cast<int64_t>(sum) * firePercent / 100);
    int64_t const range = static_cast<int64_t>(table.m_WaterWeight) + table.m_FireWeight + sum;
    // Draws stop at kRandomMax, so a wider range would leave its top, where fire lies, out of
    // reach. A sum of 50000 with water 5000 and fire 2500 makes 57500; scaled by about 0.57, water
    // becomes 2849 and fire 1424.
    if (range > kRandomMax) {
        // Restarts the log so that it holds the scaled table in place of the one just written.
        log.StartLevel(levelNumber);
        float const scale = static_cast<float>(kRandomMax) / static_cast<float>(range);
        std::vector<int32_t> widths;
        // Last minus first is the full width here, because LayOut lets neighbours share an end.
        // The widths are collected before the next LayOut overwrites the ranges.
        for (ElementChance const& entry : table.m_Ranges)
            widths.push_back(static_cast<int32_t>(static_cast<float>(entry.m_Last - entry.m_First) * scale));
        LayOut(
            table, [&](size_t i) { return widths[i]; }, log, true);
        table.m_WaterWeight = static_cast<int32_t>(static_cast<float>(table.m_WaterWeight) * scale);
        table.m_FireWeight = static_cast<int32_t>(static_cast<float>(table.m_FireWeight) * scale);
    }
    log.Write("Водный элемент - %d\n", table.m_WaterWeight);
    log.Write("Огненный элемент - %d\n", table.m_FireWeight);
    log.Close();
}

// Narrows each entry by its group's percentage for the band: a width of 200 at 25 percent becomes
// 150. The water and fire weights stay as they are, so they grow relative to the total. The band
// must be 0, 1 or 2, as it also picks the percentage in the log heading.
void ReduceChances(ElementChances& table, ChanceReductionGroups const& groups, int32_t band, CChancesLog& log)
{
    static int32_t const kBandPercents[] = { 85, 90, 95 };
    std::vector<int32_t> widths;
    for (ElementChance const& entry : table.m_Ranges) {
        float const keep = static_cast<float>((100.0 - groups.PercentOf(entry.m_Type, band)) / 100.0);
        widths.push_back(static_cast<int32_t>(keep * static_cast<float>(entry.m_Last - entry.m_First)));
    }
    // Appends, so each reduction follows the tables already logged for the level.
    log.Open(CChancesLog::Mode::Append);
    log.Write("------- Узор заполнен на %d процентов ------\n", kBandPercents[band]);
    LayOut(
        table, [&](size_t i) { return widths[i]; }, log, false);
    log.Close();
}

}
