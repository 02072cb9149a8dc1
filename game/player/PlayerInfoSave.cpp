/*
 * Turns the player data into one "player" row and reads it back. Save writes the cells in the
 * order of the attribute names and Load fetches them by number, so a new column needs the same
 * place in the names, the written values and the cell numbers. The pearl creator saves itself
 * separately, and the row keeps only the number its Save returns. The level-start snapshot is
 * static, so loading a row replaces it for the whole program. Level numbers and fire levels are
 * clamped on the way in, because the file may hold values the campaign does not have.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "engine/support/StringHelpers.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/FireSettings.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveLists.h"
#include "game/player/PlayerInfo.h"
#include "game/player/SaveRows.h"

namespace kelvo {

namespace {

    constexpr char const* kElement = "player";
    // The position is the cell number used in Load: "statistic" is 0, "level" 8, "start_level" 25
    // and "bonus_lvl_percs" 31.
    constexpr char const* kAttributes[] = { "statistic", "consecutively_win_count", "flags", "lost_level_count",
        "pearl_creator", "name", "last_lost_level", "lost_count", "level", "is_bonus_level", "points", "fire_level",
        "free_space", "elements_num", "bonus_count", "bonus_used", "custom_data", "save_fire_level", "save_score",
        "save_level", "save_isbonus", "save_points", "save_freespace", "save_elementsnum", "save_bonus_count",
        "start_level", "is_destroy_element_in_fire", "is_buy_bonus", "is_in_water_elements", "is_no_caught_elements",
        "pearl_was", "bonus_lvl_percs" };
    constexpr size_t kAttributeCount = std::size(kAttributes);

    std::vector<int32_t> SlotList(std::array<int32_t, CPlayerInfo::kBonusSlots> const& slots)
    {
        return std::vector<int32_t>(slots.begin(), slots.end());
    }

    // A level index from a save: inside the campaign, or the tutorial's.
    int32_t ClampLevel(int32_t level)
    {
        // Without this test the tutorial's 1000 would be clamped to the campaign's last level.
        if (level == CPlayerInfo::kTutorialLevel)
            return level;
        // An empty campaign would give -1, and std::clamp needs an upper bound not below the lower
        // one. With 60 levels the last is 59, so a saved 75 becomes 59 and -4 becomes 0.
        int32_t const last = std::max(CCampaign::GetLevelCount() - 1, 0);
        return std::clamp(level, 0, last);
    }

    float FinitePlayTime(float milliseconds)
    {
        // Not-a-number, infinity and negative times become 0. AddPlayTime only adds to the value,
        // so a not-a-number would never leave it again.
        return std::isfinite(milliseconds) && milliseconds >= 0.0f ? milliseconds : 0.0f;
    }

    // A fire level from a save, within the levels the fireplace has.
    int32_t ClampFireLevel(int32_t level)
    {
        return std::clamp(level, 0, kMostFireLevel);
    }

}

std::string CPlayerInfo::FormatStatistic(LevelStatisticT const& statistic)
{
    // A score of 1200, 15 pearls, 90500 ms, 2 freed animals and a used bonus give "1200 15
    // 90500.000000 2 0 1 0 0 0".
    return Engine::FormatString("%i %i %f %i %i %i %i %i %i", statistic.m_Score, statistic.m_PearlsGained,
        static_cast<double>(statistic.m_PlayTime), statistic.m_AnimalsFreed, statistic.m_AnimalMissed ? 1 : 0,
        statistic.m_AnyBonusUsed ? 1 : 0, statistic.m_FeedbackOccurred ? 1 : 0, statistic.m_SpecialElementGiven ? 1 : 0,
        statistic.m_ShellPearls);
}

void CPlayerInfo::ParseStatistic(std::string const& text, LevelStatisticT& statistic)
{
    // The numbers start from the present values and the flags from 0, because sscanf stops at the
    // first field it cannot read. The text "500 3" sets score and pearls, keeps the freed animals
    // and shell pearls, and clears all four flags.
    int score = statistic.m_Score;
    int pearls = statistic.m_PearlsGained;
    float playTime = statistic.m_PlayTime;
    int freed = statistic.m_AnimalsFreed;
    int flags[4] = {};
    int shellPearls = statistic.m_ShellPearls;
    std::sscanf(text.c_str(), "%i %i %f %i %i %i %i %i %i", &score, &pearls, &playTime, &freed, &flags[0], &flags[1],
        &flags[2], &flags[3], &shellPearls);
    statistic.m_Score = score;
    statistic.m_PearlsGained = pearls;
    statistic.m_PlayTime = FinitePlayTime(playTime);
    statistic.m_AnimalsFreed = freed;
    statistic.m_AnimalMissed = flags[0] != 0;
    statistic.m_AnyBonusUsed = flags[1] != 0;
    statistic.m_FeedbackOccurred = flags[2] != 0;
    statistic.m_SpecialElementGiven = flags[3] != 0;
    statistic.m_ShellPearls = shellPearls;
}

std::string CPlayerInfo::FormatCustomData(std::set<int32_t> const& keys)
{
    return save::FormatIntSet(keys);
}

void CPlayerInfo::ReadCustomData(std::string const& text, std::set<int32_t>& keys)
{
    save::ReadIntSetField(text, keys);
}

int32_t CPlayerInfo::Save()
{
    // The result is 0 with or without a written row.
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    // Saved before the row is written, since the row has to carry the returned number; Load hands
    // it back to the pearl creator from cell 4.
    std::string const pearlCreator = IntToString(m_PearlCreator.Save());
    LevelStartStateT const& start = s_LevelStartState;
    save::g_Writer->WriteRow(kElement, FormatStatistic(m_Statistic), m_ConsecutivelyWinCount,
        static_cast<int32_t>(m_Flags), m_LostLevelCount, pearlCreator, m_Name, m_LastLostLevel, m_LostCount,
        m_LevelNumber, m_IsBonusLevel, m_Points, m_FireLevel, m_FreeSpace, m_ElementsNum, SlotList(m_BonusCount),
        std::deque<bool>(m_BonusUsedFlags.begin(), m_BonusUsedFlags.end()), FormatCustomData(m_CustomData),
        start.m_FireLevel, start.m_Score, start.m_LevelNumber, start.m_IsBonusLevel, start.m_Points, start.m_FreeSpace,
        start.m_ElementsNum, SlotList(start.m_BonusCount), m_StartLevel, m_IsDestroyElementInFire, m_IsBuyBonus,
        m_IsInWaterElements, m_IsNoCaughtElements, m_PearlWas, m_BonusLevelPercents);
    return 0;
}

void CPlayerInfo::Load(int32_t row)
{
    // This marker has no column, so it is cleared even when no row is found.
    m_GameCompleted = false;
    size_t count = 0;
    std::string const* cells = save::g_Reader ? save::g_Reader->FindRow(kElement, row, count) : nullptr;
    // A row with fewer than 32 cells is refused whole, so the rest of the player data stays as it
    // was instead of being half replaced.
    if (!cells || count < kAttributeCount)
        return;
    ParseStatistic(cells[0], m_Statistic);
    m_ConsecutivelyWinCount = save::IntCell(cells[1]);
    m_Flags = static_cast<uint32_t>(save::IntCell(cells[2]));
    m_LostLevelCount = save::IntCell(cells[3]);
    m_PearlCreator.Load(save::IntCell(cells[4]));
    m_Name = cells[5];
    // Taken unclamped: -1, the value before any loss, would otherwise become level 0.
    m_LastLostLevel = save::IntCell(cells[6]);
    m_LostCount = save::IntCell(cells[7]);
    m_LevelNumber = ClampLevel(save::IntCell(cells[8]));
    m_IsBonusLevel = save::BoolCell(cells[9]);
    m_Points = save::IntCell(cells[10]);
    m_FireLevel = ClampFireLevel(save::IntCell(cells[11]));
    m_FreeSpace = save::IntCell(cells[12]);
    m_ElementsNum = save::IntCell(cells[13]);
    save::ReadSlots(cells[14], m_BonusCount);
    save::ReadSlots(cells[15], m_BonusUsedFlags);
    ReadCustomData(cells[16], m_CustomData);
    LevelStartStateT& start = s_LevelStartState;
    start.m_FireLevel = ClampFireLevel(save::IntCell(cells[17]));
    start.m_Score = save::IntCell(cells[18]);
    start.m_LevelNumber = ClampLevel(save::IntCell(cells[19]));
    start.m_IsBonusLevel = save::BoolCell(cells[20]);
    start.m_Points = save::IntCell(cells[21]);
    start.m_FreeSpace = save::IntCell(cells[22]);
    start.m_ElementsNum = save::IntCell(cells[23]);
    save::ReadSlots(cells[24], start.m_BonusCount);
    m_StartLevel = ClampLevel(save::IntCell(cells[25]));
    // The order must match cells 26 to 30; the last entry, m_PearlWas, is read from cell 30.
    bool* const flags[]
        = { &m_IsDestroyElementInFire, &m_IsBuyBonus, &m_IsInWaterElements, &m_IsNoCaughtElements, &m_PearlWas };
    for (size_t i = 0; i < std::size(flags); ++i)
        *flags[i] = save::BoolCell(cells[26 + i]);
    save::ReadIntListField(cells[31], m_BonusLevelPercents);
}

void CPlayerInfo::RegisterSaveType()
{
    // Reader and writer declare the same name list, which keeps the cell numbers equal in both
    // directions.
    save::RegisterType(
        kTypeId, nullptr, [](CXmlDataReader& reader) { save::DeclareColumns(reader, kElement, kAttributes); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kElement, kAttributes); });
}

}
