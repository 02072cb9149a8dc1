#include <luabind/luabind.hpp>

#include "game/creatures/SnowEffect.h"
#include "game/creatures/SnowLua.h"

namespace kelvo {

void PushScriptObject(lua_State* state, CSnowEffect* effect)
{
    luabind::push(state, effect);
}

// The effect has no script constructor: the script only gets the one that runs it.
void CSnowLua::RegisterBindings(lua_State* state)
{
    CKelvoLua::RegisterBindings(state);
    luabind::module(state)[luabind::class_<CSnowEffect>("snow_effect_class")
                               .def("emit", &CSnowEffect::Emit)
                               .def("enum_snowflakes", &CSnowEffect::CountSnowflakes)];
}

}
