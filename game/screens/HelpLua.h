#pragma once

#include "game/core/script/Lua.h"

namespace kelvo {

// The help window's own script state on scripts/help.lua: the libraries base,
// string, table and math (no io: a data script must not reach the player's
// files), the value classes "color" and "vector2", "image_class", the event
// images with their actions, the window as "help_window_class", its texts as
// "text_class" and "local_string". Every script error is printed as
// "-- <message>".
class CHelpLua : public CLua {
public:
    CHelpLua();

protected:
    void RegisterBindings(lua_State* state) override;
    void ReportError(lua_State* state) override;
};

}
