#include "game/campaign/LevelScriptFunctions.h"

#include <luabind/luabind.hpp>

#include "engine/support/Vector2.h"
#include "game/campaign/Bonus.h"

// Tutorial scripts ask these during a level. Between levels every question
// about the level answers 0, false, (0, 0) or nil.
//
// FIXME: no playable level exists yet. Once kelvo::CLevel runs on the play
// screen these read the level the player data points to: its pearl shells'
// centres and count, its starting state, its pipeline's elements in water and
// its grids' completion; get_level hands it out; the bonus stock and the
// used-bonus marks come from the player data's stock slots, and the upgrade
// prices from the fireplace's "fire" row.

namespace kelvo {

namespace {
    // An index past the level's shells, or a negative one, gives (0, 0).
    Engine::Vector2 GetPearlShellCenterPos(int index)
    {
        return Engine::Vector2(0.0f, 0.0f);
    }

    unsigned EnumPearlShells()
    {
        return 0;
    }

    // The price of upgrade level 1, 2 or 3; 0 for any other level.
    int GetFireUpgradeCost(int level)
    {
        return 0;
    }

    int GetBonusCost(int type)
    {
        return CBonus::GetCost(type);
    }

    int GetBonusCount(int type)
    {
        return 0;
    }

    bool IsBonusUsed(int type)
    {
        return false;
    }

    bool LevelIsStarting()
    {
        return false;
    }

    int GetCountElementsInWater()
    {
        return 0;
    }

    // The running level, nil between levels.
    int GetLevel(lua_State* state)
    {
        lua_pushnil(state);
        return 1;
    }

    float GetGridCompletePercent()
    {
        return 0.0f;
    }
}

void RegisterLevelScriptFunctions(lua_State* state)
{
    using luabind::def;
    luabind::module(
        state)[def("get_pearl_shell_center_pos", &GetPearlShellCenterPos), def("enum_pearl_shells", &EnumPearlShells),
        def("get_fire_upgrade_cost", &GetFireUpgradeCost), def("get_bonus_cost", &GetBonusCost),
        def("get_bonus_count", &GetBonusCount), def("is_bonus_used", &IsBonusUsed),
        def("level_is_staring", &LevelIsStarting), def("get_count_elements_in_water", &GetCountElementsInWater),
        def("GetGridCompletePercent", &GetGridCompletePercent)];
    lua_register(state, "get_level", &GetLevel);
}

}
