#pragma once

struct lua_State;

namespace kelvo {

// The event script's functions that read the running level, the bonuses and
// the fireplace's upgrade prices (play/bindings/LevelScriptFunctions.cpp).
void RegisterLevelScriptFunctions(lua_State* state);

}
