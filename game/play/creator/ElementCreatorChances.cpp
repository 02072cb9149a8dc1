/*
 * Prepares the weighted tables that creation draws from. ComputeDynamicChances writes fresh
 * weights into the level's record and hands its table to SetChances, which copies it into the
 * normal and the critical table and adds the loss boosts. ApplyFillReduction later cuts those
 * copies, so boosts and cuts never reach the record.
 */
#include <string>
#include <vector>

#include "game/core/data/Constants.h"
#include "game/play/creator/CreatorRecords.h"
#include "game/play/creator/ElementCreator.h"
#include "game/play/creator/ElementCreatorSettings.h"
#include "game/play/element/Element.h"
#include "game/play/grid/GridContainer.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    // Bit 0 of the player data's flags: the lose boost applies from now on.
    constexpr uint32_t kLoseBoostFlag = 0x1;

}

void CElementCreator::SetChances(ElementChances const& levelChances)
{
    ElementCreatorSettings const& settings = ElementCreatorSettings::s_Current;
    CPlayerInfo& player = CPlayerInfo::Instance();
    m_MaxRepeat = levelChances.m_MaxRepeat;
    m_Chances = levelChances;
    if (player.m_LostLevelCount >= settings.must_lose_levels || (player.m_Flags & kLoseBoostFlag) != 0) {
        player.m_Flags |= kLoseBoostFlag;
        ApplyChanceBoost(m_Chances, settings.lose_chance_boost);
    }
    // Copied after the lose boost so that both tables carry it; the retry boosts below come on
    // top.
    m_CriticalChances = m_Chances;
    if (player.m_LastLostLevel == player.m_LevelNumber) {
        if (player.m_LostCount >= 2) {
            ApplyChanceBoost(m_Chances, settings.chance_boost_2);
            m_CriticalChances = m_Chances;
        } else if (player.m_LostCount == 1) {
            ApplyChanceBoost(m_CriticalChances, settings.chance_boost);
        }
    }
}

void CElementCreator::ComputeDynamicChances(CCampaign::CLevelInfo& level)
{
    CChancesLog log(CChancesLog::s_LogEnabled);
    int32_t const levelNumber = m_LevelIndex + 1;
    log.StartLevel(levelNumber);
    ElementChances& table = level.m_Chances;
    std::string const group = "element_chance_koef_loc" + std::to_string(LocationNumberOf(level));
    std::vector<int32_t> weights;
    // The weights must stay in table order, one per entry, because BuildDynamicChances matches
    // them by position.
    for (ElementChance const& entry : table.m_Ranges) {
        CElement const element(entry.m_Type, 0, CElement::PLAIN);
        int32_t const placement = m_GridContainer->GetPlacementPercent(element);
        // The constants count types from 1, so type 0 reads the name "1".
        float const koef = CConstants::Instance().GetFloatValue(group, std::to_string(entry.m_Type + 1));
        // The fraction is dropped: a placement of 33 with a coefficient of 0.5 gives 16.
        weights.push_back(static_cast<int32_t>(static_cast<float>(placement) * koef));
    }
    CreationPercents const percents = CreationPercentsOf(m_LevelIndex);
    BuildDynamicChances(table, weights, percents.m_Water, percents.m_Fire, levelNumber, log);
    SetChances(table);
}

void CElementCreator::ApplyFillReduction(ElementChances& table)
{
    float const fill = m_GridContainer->GetCompletePercent();
    if (fill < 0.85f)
        return;
    // Only the band reached now is cut. A fill of 0.92 gives band 1, and a jump from 0.80 to 0.96
    // applies band 2 alone, without the two lower ones.
    int32_t const band = fill < 0.90f ? 0 : fill < 0.95f ? 1 : 2;
    bool* const applied[] = { &m_Was85Percent, &m_Was90Percent, &m_Was95Percent };
    if (*applied[band])
        return;
    *applied[band] = true;
    CChancesLog log(CChancesLog::s_LogEnabled);
    ReduceChances(table, m_Groups, band, log);
}

}
