#include "game/player/PlayerInfo.h"

namespace kelvo {

bool CPlayerInfo::CheckTrophies(int32_t, int32_t, int32_t, bool, bool)
{
    return false;
}
bool CPlayerInfo::CheckLevelTrophies(int32_t, int32_t)
{
    return false;
}

}
