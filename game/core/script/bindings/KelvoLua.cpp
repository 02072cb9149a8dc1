#include "game/core/script/KelvoLua.h"

#include <luabind/luabind.hpp>

#include "engine/support/Color.h"
#include "engine/support/TRect.h"
#include "engine/support/Vector2.h"

namespace kelvo {

CKelvoLua::CKelvoLua(std::string const& scriptName, std::string const& functionName)
    : CLua(scriptName, functionName)
{
}

// Constructors take no arguments or all of them, each a number; the integer
// members truncate toward zero.
void CKelvoLua::RegisterBindings(lua_State* state)
{
    CLua::RegisterBindings(state);
    using Engine::Color;
    using Engine::Vector2;
    using IntRect = Engine::TRect<int>;
    luabind::module(state)[luabind::class_<IntRect>("rect")
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<int, int, int, int>())
                               .def_readwrite("x", &IntRect::m_X)
                               .def_readwrite("y", &IntRect::m_Y)
                               .def_readwrite("width", &IntRect::m_Width)
                               .def_readwrite("height", &IntRect::m_Height),
        luabind::class_<Color>("color")
            .def(luabind::constructor<>())
            .def(luabind::constructor<int32_t, int32_t, int32_t, int32_t>())
            .def_readwrite("red", &Color::m_Red)
            .def_readwrite("green", &Color::m_Green)
            .def_readwrite("blue", &Color::m_Blue)
            .def_readwrite("alpha", &Color::m_Alpha),
        luabind::class_<Vector2>("vector2")
            .def(luabind::constructor<>())
            .def(luabind::constructor<float, float>())
            .def_readwrite("x", &Vector2::m_X)
            .def_readwrite("y", &Vector2::m_Y)];
}

}
