#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "game/core/script/EventLua.h"

// Runs a chunk of Lua in the event script state.
inline void RunEventScript(std::string const& code)
{
    lua_State* state = kelvo::CEventLua::Instance().GetState();
    ASSERT_EQ(luaL_dostring(state, code.c_str()), 0) << lua_tostring(state, -1);
}

// A global of the event script state as text; empty when it is no text.
inline std::string EventScriptText(char const* name)
{
    lua_State* state = kelvo::CEventLua::Instance().GetState();
    lua_getglobal(state, name);
    std::string text = lua_tostring(state, -1) ? lua_tostring(state, -1) : "";
    lua_pop(state, 1);
    return text;
}
