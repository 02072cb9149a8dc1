#pragma once

#include <typeinfo>

struct lua_State;

namespace kelvo {

// Registers a bound class into a script state at most once. luabind aborts when
// one C++ type is bound twice in a state, yet several parts of the game know the
// same class under their own script names ("color" and "CColor"). The first call
// for a type runs bind, which must register the type under the given name; every
// later call makes its name a global that refers to the same class, and one with
// the name already used adds nothing. Names are kept by luabind as pointers, so
// they must be texts of static storage (literals).
void BindClassOnce(
    lua_State* state, std::type_info const& type, char const* name, void (*bind)(lua_State* state, char const* name));

// The value classes Engine::Color and Engine::Vector2 under the names this state
// knows them by: constructors without arguments and from all members (numbers,
// the colour's truncated toward zero), members read and written by name.
void RegisterValueClasses(lua_State* state, char const* colorName, char const* vectorName);

}
