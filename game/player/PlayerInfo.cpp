#include "game/player/PlayerInfo.h"

#include <cstdio>

#include <loki/Singleton.h>

#include "game/core/data/Constants.h"

namespace kelvo {

CPlayerInfo& CPlayerInfo::Instance()
{
    return Loki::SingletonHolder<CPlayerInfo>::Instance();
}

void CPlayerInfo::AddScore(int32_t score, int32_t count)
{
    m_LevelScore += score;
    m_ScoredItems += count;
}

void CPlayerInfo::AddPoints(int32_t points)
{
    m_Points += points;
    if (points > 0)
        m_PearlsGained += points;
}

void CPlayerInfo::StatUpdateMaxCombo(int32_t combo)
{
    if (combo > m_BestCombo)
        m_BestCombo = combo;
}

int32_t CPlayerInfo::GetBonusCount(int32_t slot) const
{
    return slot >= 0 && slot < static_cast<int32_t>(m_BonusCount.size()) ? m_BonusCount[static_cast<size_t>(slot)] : 0;
}

void CPlayerInfo::AddBonusCount(int32_t slot, int32_t delta)
{
    if (slot < 0 || slot >= static_cast<int32_t>(m_BonusCount.size()))
        return;
    m_BonusCount[static_cast<size_t>(slot)] += delta;
    if (m_BonusCount[static_cast<size_t>(slot)] < 0)
        m_BonusCount[static_cast<size_t>(slot)] = 0;
}

void CPlayerInfo::SetBonusUsed(int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(m_BonusUsedFlags.size()))
        return;
    m_BonusUsedFlags[static_cast<size_t>(slot)] = true;
    m_AnyBonusUsed = true;
}

bool CPlayerInfo::AddPearlToShell()
{
    int32_t most = 0;
    CConstants::Instance().GetInt("pearl_shell", "max_pearls_count", most);
    if (m_ShellPearls >= most)
        return false;
    ++m_ShellPearls;
    return true;
}

void CPlayerInfo::SaveCurrentGame(CPlay* play)
{
    std::printf("The current game of level %d would be saved here (no profiles yet)\n", m_LevelNumber);
}

void CPlayerInfo::SaveProfilesAndRecords()
{
    std::printf("The profiles and the record table would be saved here (none yet)\n");
}

PlayerDataHost::CScriptValues CPlayerInfo::GetScriptValues()
{
    CScriptValues values;
    values.m_Points = m_Points;
    values.m_LevelNumber = m_LevelNumber;
    values.m_IsBonusLevel = m_IsBonusLevel;
    values.m_ElementsNum = m_ElementsNum;
    values.m_FreeSpace = m_FreeSpace;
    values.m_FireLevel = m_FireLevel;
    values.m_Flags = m_Flags;
    return values;
}

int CPlayerInfo::GetLevelMusicChannel()
{
    return -1;
}

bool CPlayerInfo::FadeLevelMusic(float speed, float lowest)
{
    return false;
}

void CPlayerInfo::SetLevelMusicVolume(float speed)
{
}

bool CPlayerInfo::GetShowHints(bool& showHints)
{
    return false;
}

void CPlayerInfo::SetShowHints(bool showHints)
{
}

}
