#include "game/player/PlayerInfo.h"

namespace kelvo {

int32_t CPlayerInfo::Save()
{
    return 0;
}
void CPlayerInfo::Load(int32_t)
{
    m_GameCompleted = false;
}
void CPlayerInfo::RegisterSaveType()
{
}
std::string CPlayerInfo::FormatStatistic(LevelStatisticT const&)
{
    return {};
}
void CPlayerInfo::ParseStatistic(std::string const&, LevelStatisticT&)
{
}
std::string CPlayerInfo::FormatCustomData(std::set<int32_t> const&)
{
    return {};
}
void CPlayerInfo::ReadCustomData(std::string const&, std::set<int32_t>&)
{
}

}
