#include "game/player/ProfileManager.h"

#include <loki/Singleton.h>

namespace kelvo {

CProfileManager& CProfileManager::Instance()
{
    return Loki::SingletonHolder<CProfileManager>::Instance();
}

CProfileManager::CProfileManager()
{
}
CProfile* CProfileManager::GetProfile(int32_t)
{
    return nullptr;
}
void CProfileManager::SetCurrentIndex(int32_t)
{
}
CProfile* CProfileManager::FindProfile(std::string const&)
{
    return nullptr;
}
void CProfileManager::SelectProfile(std::string const&)
{
}
void CProfileManager::AddProfile(std::string const& name, bool select)
{
}
void CProfileManager::DeleteProfile(std::string const&)
{
}
void CProfileManager::UpdateMaxLevel(int32_t)
{
}
void CProfileManager::SaveCurrentGame(save::CSaveObject&)
{
}
bool CProfileManager::LoadCurrentGame(save::CSaveObject&)
{
    return false;
}
int32_t CProfileManager::GetFreeSaveFileNumber() const
{
    return 0;
}
int32_t CProfileManager::Save()
{
    return -1;
}
void CProfileManager::Load(int32_t)
{
}
void CProfileManager::RegisterSaveType()
{
}
std::string CProfileManager::GetFilePath()
{
    return {};
}

}
