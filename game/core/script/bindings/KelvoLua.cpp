/*
 * Adds the basic value classes for colours, vectors and rectangles to the script state that CLua
 * creates and runs. CLua::Run calls RegisterBindings once, before it loads the script, so even the
 * script's top-level code can use them.
 */
#include "game/core/script/KelvoLua.h"

#include <typeinfo>

#include <luabind/luabind.hpp>

#include "engine/support/Color.h"
#include "engine/support/TRect.h"
#include "engine/support/Vector2.h"
#include "game/core/script/ClassBinding.h"

namespace kelvo {

// Registers nothing yet; the bindings wait for the first Run. The access argument decides whether
// CLua opens Lua's io library in the state.
CKelvoLua::CKelvoLua(std::string const& scriptName, std::string const& functionName, FileAccess access)
    : CLua(scriptName, functionName, access)
{
}

// The caller chooses the script names, while the classes are identified by their C++ type.
void RegisterValueClasses(lua_State* state, char const* colorName, char const* vectorName)
{
    // The lambda captures nothing and works with the state and name handed to it.
    BindClassOnce(state, typeid(Engine::Color), colorName, [](lua_State* bound, char const* name) {
        using Engine::Color;
        luabind::module(bound)[luabind::class_<Color>(name)
                                   .def(luabind::constructor<>())
                                   .def(luabind::constructor<int32_t, int32_t, int32_t, int32_t>())
                                   .def_readwrite("red", &Color::m_Red)
                                   .def_readwrite("green", &Color::m_Green)
                                   .def_readwrite("blue", &Color::m_Blue)
                                   .def_readwrite("alpha", &Color::m_Alpha)];
    });
    // CScriptArg::Push hands vectors to luabind, so a script function can take a vector argument
    // just when this class is registered in its state.
    BindClassOnce(state, typeid(Engine::Vector2), vectorName, [](lua_State* bound, char const* name) {
        using Engine::Vector2;
        luabind::module(bound)[luabind::class_<Vector2>(name)
                                   .def(luabind::constructor<>())
                                   .def(luabind::constructor<float, float>())
                                   .def_readwrite("x", &Vector2::m_X)
                                   .def_readwrite("y", &Vector2::m_Y)];
    });
}

// Constructors take no arguments or all of them, each a number; the integer
// members truncate toward zero.
void CKelvoLua::RegisterBindings(lua_State* state)
{
    // The base version is empty, but calling it first keeps anything added there ahead of these
    // classes.
    CLua::RegisterBindings(state);
    BindClassOnce(state, typeid(Engine::TRect<int>), "rect", [](lua_State* bound, char const* name) {
        using IntRect = Engine::TRect<int>;
        luabind::module(bound)[luabind::class_<IntRect>(name)
                                   .def(luabind::constructor<>())
                                   .def(luabind::constructor<int, int, int, int>())
                                   .def_readwrite("x", &IntRect::m_X)
                                   .def_readwrite("y", &IntRect::m_Y)
                                   .def_readwrite("width", &IntRect::m_Width)
                                   .def_readwrite("height", &IntRect::m_Height)];
    });
    // Bound functions that exchange colours or vectors with scripts depend on these two classes,
    // whatever names they carry.
    RegisterValueClasses(state, "color", "vector2");
}

}
