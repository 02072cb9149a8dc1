/*
 * Gives the windows their shared fonts, standard buttons and sounds by resource id. The lookups go
 * through the global application object and its resource manager, and tolerate either being
 * absent. MakeStandardButton builds on FindButtonFont, which in turn reads the font's id from the
 * constants and hands it to FindFontResource.
 */
#include "game/core/windows/WindowSupport.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/Image.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/data/Constants.h"
#include "game/core/sprites/Image.h"
#include "game/core/windows/MyDialogButton.h"

namespace kelvo {

Engine::Font* FindFontResource(std::string const& id)
{
    if (!Engine::gAppBase || !Engine::gAppBase->m_ResourceManager || id.empty())
        return nullptr;
    return Engine::gAppBase->m_ResourceManager->GetFont(id);
}

Engine::Font* FindButtonFont()
{
    // Starts empty, and FindFontResource answers null for an empty id, so a constant that leaves
    // it untouched gives no font.
    std::string id;
    CConstants::Instance().GetString("dialog_button", "font", id);
    return FindFontResource(id);
}

std::unique_ptr<CMyDialogButton> MakeStandardButton(int id, Engine::ButtonListener* listener, std::string const& label)
{
    auto button = std::make_unique<CMyDialogButton>(id, listener);
    // Without a font the button keeps the one it was constructed with.
    if (Engine::Font* font = FindButtonFont())
        button->SetFont(font);
    button->SetColor(0, Engine::Color(0, 97, 146));
    button->SetColor(1, Engine::Color(0, 95, 202));
    button->SetColor(6, Engine::Color(0, 157, 206, 128));
    button->m_HandCursor = true;
    button->m_ButtonImage = FindImageResource("IMAGE_GUI_STANDARDBUTTON");
    button->m_OverImage = FindImageResource("IMAGE_GUI_STANDARDBUTTON_OVER");
    button->m_DownImage = FindImageResource("IMAGE_GUI_STANDARDBUTTON_PRESS");
    button->m_DisabledImage = FindImageResource("IMAGE_GUI_STANDARDBUTTON_OFF");
    button->m_Label = label;
    // The size comes from the normal look, so that image must be assigned before this.
    Engine::Image const* look = button->m_ButtonImage;
    button->Resize(0, 0, look ? look->GetWidth() : 0, look ? look->GetHeight() : 0);
    return button;
}

void PlaySoundResource(std::string const& id)
{
    if (!Engine::gAppBase || !Engine::gAppBase->m_ResourceManager)
        return;
    int sound = Engine::gAppBase->m_ResourceManager->GetSound(id);
    // Sound numbers start at 0; a negative one means that there is nothing to play.
    if (sound >= 0)
        Engine::gAppBase->PlaySample(sound);
}

}
