/*
 * Keeps one table in each script state, from C++ type name to class object, so that a type bound
 * once can get further global names.
 */
#include "game/core/script/ClassBinding.h"

extern "C" {
#include <lua.h>
}

namespace kelvo {

namespace {

    // The registry key of the table that maps each bound type's name to its
    // class object.
    char const kBoundClassesKey = 0;

}

void BindClassOnce(
    lua_State* state, std::type_info const& type, char const* name, void (*bind)(lua_State* state, char const* name))
{
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kBoundClassesKey);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_pushvalue(state, -1);
        lua_rawsetp(state, LUA_REGISTRYINDEX, &kBoundClassesKey);
    }
    lua_getfield(state, -1, type.name());
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        // bind must leave the stack as it found it, because the table is expected right below the
        // class object when that is stored.
        bind(state, name);
        lua_getglobal(state, name);
        lua_setfield(state, -2, type.name());
    } else {
        lua_setglobal(state, name);
    }
    lua_pop(state, 1);
}

}
