/*
 * Gives event scripts their global functions for sounds, hints, control positions and the player's
 * progress. RegisterGlobalInterface binds the small functions above it, which hold no state of
 * their own: hint calls go to CHintManager or to static members of CHint, and progress queries ask
 * PlayerDataHost anew on every call. When the application, the host or a hint is not there, the
 * functions return a fallback or do nothing, so a script needs no check of its own.
 */
#include "game/core/script/EventLua.h"

#include <cstdio>
#include <memory>
#include <string>

#include <luabind/luabind.hpp>

#include "engine/app/AppBase.h"
#include "engine/resources/ResourceManager.h"
#include "engine/support/Vector2.h"
#include "game/core/text/LocalizedText.h"
#include "game/core/windows/Hint.h"
#include "game/core/windows/HintControl.h"
#include "game/core/windows/PlayerDataHost.h"
#include "game/core/windows/WindowSupport.h"

namespace kelvo {

namespace {
    // The class that carries the "controls" enumeration; scripts never make one.
    struct CControlsEnum { };

    // Returns -1 when there is no application or resource manager yet. PlaySoundId ignores
    // negative ids, so a script can pass the result on without testing it.
    int GetSound(std::string const& id)
    {
        if (!Engine::gAppBase || !Engine::gAppBase->m_ResourceManager)
            return -1;
        return Engine::gAppBase->m_ResourceManager->GetSound(id);
    }

    void PlaySoundId(int id)
    {
        if (Engine::gAppBase && id >= 0)
            Engine::gAppBase->PlaySample(id);
    }

    // Looks the name up on every call and relies on PlaySoundId to drop a lookup that gave -1.
    void PlaySoundNamed(std::string const& id)
    {
        PlaySoundId(GetSound(id));
    }

    bool ShowHints()
    {
        // The host reports through this variable and its return value says whether it could, so
        // both must be true. Without a host, or when the host has no answer, hints count as
        // switched off.
        bool showHints = false;
        PlayerDataHost* host = PlayerDataHost::Get();
        return host && host->GetShowHints(showHints) && showHints;
    }

    std::string LocalString(std::string const& text)
    {
        return CLocalizedText(text).GetResolved();
    }

    void SetControlPause(int id, int pause)
    {
        CHintManager::Instance().SetControlPause(id, pause);
    }

    void SetHintColor(int red, int green, int blue, int alpha)
    {
        // This is a static member, so the colour is one setting for the whole program and not for
        // a single hint or script state. The font and the show-hints text below work the same way.
        CHint::s_Color = Engine::Color(red, green, blue, alpha);
    }

    void SetHintFont(std::string const& id)
    {
        CHint::s_Font = FindFontResource(id);
    }

    void SetShowHintsText(std::string const& text)
    {
        CHint::s_ShowHintsText = text;
    }

    int AddHintToControl(int id, std::string const& text, Engine::Vector2 const& anchor, int width, int height,
        float displayTime, float voiceTime, bool pause, bool checkbox, bool closeOnMove)
    {
        // The constructor takes pause and checkbox before the two times, while the script passes
        // them after. Numbers and booleans convert into each other silently, so a swapped pair
        // would still compile. The anchor is cut toward zero: 10.9 becomes 10 and -0.5 becomes 0.
        auto hint = std::make_shared<CHint>(static_cast<int32_t>(anchor.m_X), static_cast<int32_t>(anchor.m_Y), width,
            height, text, pause, checkbox, displayTime, voiceTime, closeOnMove);
        return CHintManager::Instance().AddHintToControl(id, hint);
    }

    int AddFlashHintToControl(
        int id, std::string const& movie, Engine::Vector2 const& anchor, float displayTime, float voiceTime, bool pause)
    {
        // This constructor also wants pause ahead of the times, unlike the script's argument
        // order.
        auto hint = std::make_shared<CHint>(
            static_cast<int32_t>(anchor.m_X), static_cast<int32_t>(anchor.m_Y), movie, pause, displayTime, voiceTime);
        return CHintManager::Instance().AddHintToControl(id, hint);
    }

    void RemoveHintFromControl(int id)
    {
        CHintManager::Instance().RemoveHintFromControl(id);
    }

    void AddImageToHint(int index, std::string const& imageId, int x, int y)
    {
        // GetHint may give null for an index, and the call is then ignored. The shared pointer
        // keeps the hint alive while the image is added. The other setters that take an index
        // follow the same pattern.
        if (std::shared_ptr<CHint> hint = CHintManager::Instance().GetHint(index))
            hint->AddImage(imageId, x, y);
    }

    Engine::Vector2 GetControlPos(int id)
    {
        return CHintManager::Instance().GetControlPos(id);
    }

    void SetHintSoundId(int index, std::string const& soundId)
    {
        if (std::shared_ptr<CHint> hint = CHintManager::Instance().GetHint(index))
            hint->SetSoundId(soundId);
    }

    void SetHintOffset(int index, int x, int y)
    {
        if (std::shared_ptr<CHint> hint = CHintManager::Instance().GetHint(index))
            hint->SetOffset(x, y);
    }

    void SetHintAfterDead(int index, std::string const& function)
    {
        if (std::shared_ptr<CHint> hint = CHintManager::Instance().GetHint(index))
            hint->SetAfterDead(function);
    }

    // Fetches the whole set of values for each query, so two getters called one after the other
    // may see different moments of the game. Without a host the getters read a default-constructed
    // set.
    PlayerDataHost::CScriptValues PlayerValues()
    {
        PlayerDataHost* host = PlayerDataHost::Get();
        return host ? host->GetScriptValues() : PlayerDataHost::CScriptValues();
    }

    int GetPearlCount()
    {
        return PlayerValues().m_Points;
    }
    int GetLevelNumber()
    {
        return PlayerValues().m_LevelNumber;
    }
    bool IsBonusLevel()
    {
        return PlayerValues().m_IsBonusLevel;
    }
    int GetElementsCount()
    {
        return PlayerValues().m_ElementsNum;
    }
    // The share of the pipeline's 43 slots that is free.
    float GetFreeSpace()
    {
        // With 10 slots free the script gets about 0.23, and with all 43 free it gets 1.
        return static_cast<float>(PlayerValues().m_FreeSpace) / 43.0f;
    }
    int GetFireUpgrade()
    {
        return PlayerValues().m_FireLevel;
    }
    bool IsFireUsed()
    {
        // Each of these three queries tests one bit of the same field. For example, flags of 48
        // are 16 + 32, so fire and wood read true and nextice reads false.
        return (PlayerValues().m_Flags & 16) != 0;
    }
    bool IsWoodUsed()
    {
        return (PlayerValues().m_Flags & 32) != 0;
    }
    bool IsNextIceUsed()
    {
        return (PlayerValues().m_Flags & 64) != 0;
    }

    // Without a host no key counts as present, and InsertCustomData drops its key, so an insert
    // made then is not remembered.
    bool IsInCustomData(int key)
    {
        PlayerDataHost* host = PlayerDataHost::Get();
        return host && host->IsInCustomData(key);
    }

    void InsertCustomData(int key)
    {
        if (PlayerDataHost* host = PlayerDataHost::Get())
            host->InsertCustomData(key);
    }

    void DebugPrintHintIds()
    {
        // The list is passed as an argument and not as the format, so a percent sign in it prints
        // as it is. The flush makes the text appear at once even when the output is buffered.
        std::printf("%s", FormatIdList().c_str());
        std::fflush(stdout);
    }
}

void CEventLua::RegisterGlobalInterface(lua_State* state)
{
    using luabind::def;
    using luabind::value;
    // The constants are plain integers read through the class, so controls.fire is 16, and they
    // fit wherever a function takes an int id.
    luabind::module(
        state)[luabind::class_<CControlsEnum>("controls")
                   .enum_("constants")[value("pearl_count_info", 0), value("button_nextice", 1),
                       value("button_menu", 2), value("button_help", 3), value("button_pufferfish", 4),
                       value("button_pufferfish_plus", 5), value("button_snail", 6), value("button_snail_plus", 7),
                       value("button_medusa", 8), value("button_medusa_plus", 9), value("button_octopus", 10),
                       value("button_octopus_plus", 11), value("button_transform", 12),
                       value("button_transform_plus", 13), value("button_minimize", 14), value("button_close", 15),
                       value("fire", 16), value("wood", 17), value("medal_sun", 18), value("medal_star", 19),
                       value("medal_fish", 20), value("medal_crown", 21), value("bird", 22), value("level", 23)]];
    // play_sound is bound twice and luabind chooses by the argument's type: a string is looked up
    // as a name, a number is used as an id. Functions that take or return a vector need
    // Engine::Vector2 registered in the same state by the time a script calls them;
    // RegisterValueClasses does that.
    luabind::module(state)[def("get_sound", &GetSound), def("play_sound", &PlaySoundNamed),
        def("play_sound", &PlaySoundId), def("show_hints", &ShowHints), def("local_string", &LocalString),
        def("set_control_pause", &SetControlPause), def("set_hint_color", &SetHintColor),
        def("set_hint_font", &SetHintFont), def("set_showhints_text", &SetShowHintsText),
        def("get_pearl_count", &GetPearlCount), def("get_level_number", &GetLevelNumber),
        def("is_bonus_level", &IsBonusLevel), def("get_elements_count", &GetElementsCount),
        def("get_free_space", &GetFreeSpace), def("get_fire_upgrade", &GetFireUpgrade),
        def("is_fire_used", &IsFireUsed), def("is_wood_used", &IsWoodUsed), def("is_nextice_used", &IsNextIceUsed),
        def("is_in_custom_data", &IsInCustomData), def("insert_custom_data", &InsertCustomData),
        def("add_hint_to_control", &AddHintToControl), def("add_flash_hint_to_control", &AddFlashHintToControl),
        def("remove_hint_from_control", &RemoveHintFromControl), def("add_image_to_hint", &AddImageToHint),
        def("get_control_pos", &GetControlPos), def("set_hint_sound_id", &SetHintSoundId),
        def("set_hint_offset", &SetHintOffset), def("set_hint_after_dead", &SetHintAfterDead),
        def("debug_print_hint_ids", &DebugPrintHintIds)];
}

}
