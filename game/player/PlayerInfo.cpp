#include "game/player/PlayerInfo.h"

#include <loki/Singleton.h>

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

int32_t CPlayerInfo::GetBonusCount(int32_t slot) const
{
    if (slot < 0 || slot >= static_cast<int32_t>(m_BonusCount.size()))
        return 0;
    return m_BonusCount[static_cast<size_t>(slot)];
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
