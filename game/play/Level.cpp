#include "game/play/Level.h"

#include "game/player/PlayerInfo.h"

namespace kelvo {

CLevel::CLevel(CPlay* play)
    : m_Play(play)
{
    CPlayerInfo::Instance().m_Level = this;
}

CLevel::~CLevel()
{
    if (CPlayerInfo::Instance().m_Level == this)
        CPlayerInfo::Instance().m_Level = nullptr;
}

}
