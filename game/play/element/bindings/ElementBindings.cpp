/*
 * Exposes pieces and their bonus to Lua through luabind and calls the script handlers for
 * creating, dropping and picking up a piece. The two RaiseEvent overloads build the arguments, so
 * the handlers share one order: hint id, element, then a flag if there is one. RegisterLua has to
 * run on a state before an element is handed to it.
 */
#include "game/play/element/Element.h"

#include <boost/shared_ptr.hpp>
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

#include "game/core/script/EventLua.h"

// The script classes "element_class" and "bonus_class" and the element's four
// script events. Scripts make elements of their own (owned by the interpreter);
// the game's elements are passed as references that scripts use only during
// the call.

namespace kelvo {

void PushScriptObject(lua_State* state, CElement* element)
{
    // A raw pointer is pushed without ownership: Lua will not delete the element, so it has to
    // outlive its use in the script.
    luabind::push(state, element);
}

void CBonus::RegisterLua(lua_State* state)
{
    luabind::module(
        state)[luabind::class_<CBonus>("bonus_class")
                   .enum_("types")[luabind::value("none", NONE), luabind::value("pufferfish", PUFFERFISH),
                       luabind::value("snail", SNAIL), luabind::value("medusa", MEDUSA), luabind::value("crab", CRAB),
                       luabind::value("shark", SHARK), luabind::value("goldy", GOLDY)]
                   .def_readonly("type", &CBonus::m_Type)];
}

void CElement::RegisterLua(lua_State* state)
{
    // Gives Lua the class that the "bonus" property returns. That property hands out the address
    // of the element's own member, which is gone when the element is.
    CBonus::RegisterLua(state);
    // Among the properties only m_Angle can be written, and it goes through SetAngle.
    luabind::module(
        state)[luabind::class_<CElement, boost::shared_ptr<CElement>>("element_class")
                   .def(luabind::constructor<int32_t, int32_t, int32_t>())
                   .def("add_blink_effect", &CElement::add_blink_effect)
                   .def("fade", &CElement::fade)
                   .def("get_size", &CElement::get_size)
                   .def("get_element_size", &CElement::get_element_size)
                   .def("GetHintId", &CElement::GetHintId)
                   .def("GetTypeElement", &CElement::GetTypeElement)
                   .property(
                       "m_Angle", +[](CElement const& element) { return element.m_Angle; }, &CElement::SetAngle)
                   .def_readonly("id", &CElement::m_Type)
                   .property(
                       "pos", +[](CElement const& element) { return element.m_Pos; })
                   .property(
                       "bonus", +[](CElement& element) { return &element.m_Bonus; })];
}

void CElement::RaiseEvent(char const* name)
{
    CEventLua::Instance().CallFunction(name, { GetHintId(), this });
}

void CElement::RaiseEvent(char const* name, bool flag)
{
    CEventLua::Instance().CallFunction(name, { GetHintId(), this, flag });
}

void CElement::FireOnCreate()
{
    RaiseEvent("on_create_element");
}

void CElement::FireOnDrop()
{
    RaiseEvent("on_drop_element");
}

void CElement::FireOnPickup(bool landed)
{
    RaiseEvent("on_pickup_element", landed);
}

}
