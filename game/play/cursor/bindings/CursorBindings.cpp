#include "game/play/cursor/Cursor.h"

#include <luabind/luabind.hpp>

// The script class "cursor_class": what the player holds, and the switch that
// blocks turning the carried element. Scripts reach the running level's cursor
// as a reference they use only during the call.

namespace kelvo {

void PushScriptObject(lua_State* state, CCursor* cursor)
{
    luabind::push(state, cursor);
}

void CCursor::RegisterLua(lua_State* state)
{
    luabind::module(
        state)[luabind::class_<CCursor>("cursor_class")
                   .enum_("states")[luabind::value("free", FREE), luabind::value("element_state", ELEMENT_STATE),
                       luabind::value("medusa", MEDUSA), luabind::value("pufferfish", PUFFERFISH),
                       luabind::value("octopus", OCTOPUS), luabind::value("octopus_element", OCTOPUS_ELEMENT)]
                   .def("DisableRotation", &CCursor::DisableRotation)
                   .def_readonly("state", &CCursor::m_State)
                   .property(
                       "element", +[](CCursor& cursor) { return &cursor.m_Element; })
                   .property(
                       "pos", +[](CCursor const& cursor) { return cursor.m_Pos; })];
}

}
