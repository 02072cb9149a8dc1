#include "game/player/PlayerInfo.h"

namespace kelvo {

CPlayerInfo& CPlayerInfo::Instance()
{
    static CPlayerInfo instance;
    return instance;
}

void CPlayerInfo::AddScore(int32_t score, int32_t count)
{
    m_LevelScore += score;
    m_ScoredItems += count;
}

}
