#include "game/player/Profile.h"

namespace kelvo {

int32_t CProfile::CProfileLevelInfo::Save()
{
    return 0;
}
void CProfile::CProfileLevelInfo::Load(int32_t)
{
}
void CProfile::CProfileLevelInfo::RegisterSaveType()
{
}
int32_t CProfile::CLevelLog::Save()
{
    return 0;
}
void CProfile::CLevelLog::Load(int32_t)
{
}
void CProfile::CLevelLog::RegisterSaveType()
{
}
int32_t CProfile::Save()
{
    return 0;
}
void CProfile::Load(int32_t)
{
}
void CProfile::RegisterSaveType()
{
}
bool CProfile::SaveGame(save::CSaveObject&)
{
    return false;
}
bool CProfile::LoadGame(save::CSaveObject&)
{
    return false;
}
void CProfile::ResetSavedGame()
{
}
std::string CProfile::GetSaveFilePath() const
{
    return {};
}

}
