#pragma once

#include "game/core/script/Lua.h"

namespace kelvo {

// The game's script state: every game script sees the value classes "rect",
// "color" and "vector2". Each subsystem that runs scripts builds one with its own
// script file and entry function and registers its own classes on top.
class CKelvoLua : public CLua {
public:
    CKelvoLua(std::string const& scriptName, std::string const& functionName, FileAccess access = FileAccess::Open);

protected:
    void RegisterBindings(lua_State* state) override;
};

}
