/*
 * Registers the global Lua functions through which scripts ask about shells, bonuses and the
 * progress of the running level. Questions about the level fetch its pointer anew on each call, so
 * a change of level shows at the next question. The bonus questions go to CBonus and the player
 * data and need no level.
 */
#include "game/play/features/LevelScriptFunctions.h"

#include <iterator>

#include <luabind/luabind.hpp>

#include "engine/support/Vector2.h"
#include "game/campaign/FireSettings.h"
#include "game/play/Level.h"
#include "game/play/element/Bonus.h"
#include "game/player/PlayerInfo.h"

// Tutorial scripts ask these during a level; they read the level the player
// data points to. Between levels every question about the level answers 0,
// false, (0, 0) or nil.

namespace kelvo {

namespace {
    // Null between levels, so callers test the result before using it.
    CLevel* RunningLevel()
    {
        return CPlayerInfo::Instance().m_Level;
    }

    // An index past the level's shells, or a negative one, gives (0, 0).
    Engine::Vector2 GetPearlShellCenterPos(int index)
    {
        CLevel const* level = RunningLevel();
        if (!level || index < 0)
            return Engine::Vector2(0.0f, 0.0f);
        auto const& shells = level->m_PearlShellController.m_Shells;
        if (static_cast<size_t>(index) >= shells.size())
            return Engine::Vector2(0.0f, 0.0f);
        // The index counts from 0 and is already known to be below the size, so the step cannot
        // reach the end. Scripts can walk from 0 to enum_pearl_shells() - 1.
        return std::next(shells.begin(), index)->GetCenterPos();
    }

    unsigned EnumPearlShells()
    {
        CLevel const* level = RunningLevel();
        return level ? static_cast<unsigned>(level->m_PearlShellController.m_Shells.size()) : 0;
    }

    int GetBonusCost(int type)
    {
        return CBonus::GetCost(type);
    }

    int GetBonusCount(int type)
    {
        return CPlayerInfo::Instance().GetBonusCount(CBonus::TypeToSlot(type));
    }

    bool IsBonusUsed(int type)
    {
        int32_t const slot = CBonus::TypeToSlot(type);
        auto const& used = CPlayerInfo::Instance().m_BonusUsedFlags;
        // The slot is tested at both ends before it indexes the flags; a type whose slot falls
        // outside them counts as not used.
        return slot >= 0 && static_cast<size_t>(slot) < used.size() && used[slot];
    }

    bool LevelIsStarting()
    {
        CLevel const* level = RunningLevel();
        return level && level->m_State == CLevel::STARTING;
    }

    int GetCountElementsInWater()
    {
        CLevel const* level = RunningLevel();
        return level ? level->m_Pipeline.GetCountElementsInWater() : 0;
    }

    // The running level, nil between levels.
    int GetLevel(lua_State* state)
    {
        if (CLevel* level = RunningLevel())
            PushScriptObject(state, level);
        else
            lua_pushnil(state);
        // Tells Lua how many results lie on the stack; both branches push exactly one, the level
        // or nil.
        return 1;
    }

    float GetGridCompletePercent()
    {
        CLevel const* level = RunningLevel();
        return level ? level->m_GridContainer.GetCompletePercent() : 0.0f;
    }
}

void RegisterLevelScriptFunctions(lua_State* state)
{
    using luabind::def;
    // An unnamed module puts these functions in Lua's global table, and luabind converts their
    // arguments and results.
    luabind::module(
        state)[def("get_pearl_shell_center_pos", &GetPearlShellCenterPos), def("enum_pearl_shells", &EnumPearlShells),
        def("get_fire_upgrade_cost", &kelvo::GetFireUpgradeCost), def("get_bonus_cost", &GetBonusCost),
        def("get_bonus_count", &GetBonusCount), def("is_bonus_used", &IsBonusUsed),
        def("level_is_staring", &LevelIsStarting), def("get_count_elements_in_water", &GetCountElementsInWater),
        def("GetGridCompletePercent", &GetGridCompletePercent)];
    // GetLevel handles the Lua stack itself, so it is registered as a raw C function and not
    // through luabind's def.
    lua_register(state, "get_level", &GetLevel);
}

}
