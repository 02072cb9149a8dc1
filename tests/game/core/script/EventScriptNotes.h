#pragma once

#include <string>

#include <lua.hpp>

#include "game/core/script/EventLua.h"

namespace kelvo::testing {

// What the event script has noted in its global "seen" since the last call;
// the global is emptied.
inline std::string TakeSeen()
{
    lua_State* state = CEventLua::Instance().GetState();
    lua_getglobal(state, "seen");
    std::string const text = lua_tostring(state, -1) ? lua_tostring(state, -1) : "";
    lua_pop(state, 1);
    lua_pushstring(state, "");
    lua_setglobal(state, "seen");
    return text;
}

}
