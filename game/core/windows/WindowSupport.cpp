#include "game/core/windows/WindowSupport.h"

#include "engine/app/AppBase.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/data/Constants.h"

namespace kelvo {

Engine::Font* FindFontResource(std::string const& id)
{
    if (!Engine::gAppBase || !Engine::gAppBase->m_ResourceManager || id.empty())
        return nullptr;
    return Engine::gAppBase->m_ResourceManager->GetFont(id);
}

Engine::Font* FindButtonFont()
{
    std::string id;
    CConstants::Instance().GetString("dialog_button", "font", id);
    return FindFontResource(id);
}

void PlaySoundResource(std::string const& id)
{
    if (!Engine::gAppBase || !Engine::gAppBase->m_ResourceManager)
        return;
    int sound = Engine::gAppBase->m_ResourceManager->GetSound(id);
    if (sound >= 0)
        Engine::gAppBase->PlaySample(sound);
}

}
