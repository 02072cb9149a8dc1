#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/widgets/WidgetManager.h"
#include "game/core/data/WindowDesc.h"
#include "tests/game/core/TestResources.h"
#include "tests/support/FakeSound.h"

// What the window tests share: the frame, ornament and button pictures and the
// window sounds under their resource ids, a game area of 1024 x 768, and a
// sound manager that notes which sound each played sample was.
class WindowFixture : public TestResources {
protected:
    struct LoggingSounds : Engine::Testing::FakeSoundManager {
        Engine::SoundInstance* GetSoundInstance(unsigned int id) override
        {
            m_Played.push_back(static_cast<int>(id));
            return FakeSoundManager::GetSoundInstance(id);
        }
        std::vector<int> m_Played;
    };

    WindowFixture()
    {
        auto sounds = std::make_unique<LoggingSounds>();
        m_Sounds = sounds.get();
        m_App.m_SoundManager = std::move(sounds);
        m_App.m_Width = 1024;
        m_App.m_Height = 768;
        m_App.m_WidgetManager->m_Width = 1024;
        m_App.m_WidgetManager->m_Height = 768;
        AddImage("IMAGE_GUI_FRAME", 32, 32, [](int, int) { return 0xFF204060u; });
        AddImage("IMAGE_GUI_DEKOR", 100, 48, [](int, int) { return 0xFFFFFFFFu; });
        AddImage("IMAGE_BUTTON", 120, 40, [](int, int) { return 0xFF808080u; });
        for (char const* sound : { "SOUND_WINDOW_OPEN", "SOUND_WINDOW_CLOSE", "SOUND_BUTTON_CLICK" })
            AddSound(sound);
    }

    // The hint's box and its arrows: the arrow is 29 pixels high, so box and
    // anchor overlap by 20 pixels.
    void AddHintPictures()
    {
        for (char const* id : { "IMAGE_GUI_HINTS_ARROW", "IMAGE_GUI_HINTS_ARROWUP", "IMAGE_GUI_HINTS_FLASH_ARROW",
                 "IMAGE_GUI_HINTS_FLASH_ARROWUP" })
            AddImage(id, 20, 29, [](int, int) { return 0xFFFFFFFFu; });
        AddImage("IMAGE_GUI_HINTS_BACK", 40, 40, [](int, int) { return 0xFFFFFFFFu; });
        for (char const* sound : { "SOUND_HINT_CREATED", "SOUND_PAUSE_HINT_CREATED" })
            AddSound(sound);
    }

    // How often the sound of the id was played.
    int Played(std::string const& id)
    {
        int const sound = m_App.m_ResourceManager->GetSound(id);
        return static_cast<int>(std::count(m_Sounds->m_Played.begin(), m_Sounds->m_Played.end(), sound));
    }

    // Enters the description into the registry once per test program (the
    // registry never forgets a window).
    static void Describe(kelvo::CWindowDesc const& desc)
    {
        kelvo::CWindowDescList& registry = kelvo::CWindowDescList::Instance();
        if (!kelvo::FindWindowDesc(registry, desc.m_Id))
            registry.m_Windows.push_back(desc);
    }

    static kelvo::CWindowDesc::CControlDesc Button(std::string const& id, float x, float y, bool centred = false)
    {
        kelvo::CWindowDesc::CControlDesc control;
        control.m_Id = id;
        control.m_X = x;
        control.m_Y = y;
        control.m_Width = -1;
        control.m_Height = -1;
        control.m_Image = "IMAGE_BUTTON";
        control.m_XCentered = centred;
        return control;
    }

    LoggingSounds* m_Sounds = nullptr;
};
