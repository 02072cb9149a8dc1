/*
 * Exposes the level to Lua as "level_class", with member functions bound directly and small
 * lambdas reading or writing single fields. Scripts work on the live level and its parts, since
 * pointers are handed over and not copies. RegisterLua must have run for a Lua state before
 * PushScriptObject pushes a level into it, because luabind has to know the class first.
 */
#include "game/play/Level.h"

#include <luabind/luabind.hpp>

#include "game/play/cursor/Cursor.h"

// The script class "level_class": the event scripts ask the running level
// about its state and drive its creator, stream, fire and birds.

namespace kelvo {

namespace {

    // Returns the member's address, so that a script changes the level's own controller.
    CLightningCloudController* CloudControllerOf(CLevel& level)
    {
        return &level.m_LightningCloudController;
    }

}

void PushScriptObject(lua_State* state, CLevel* level)
{
    // luabind does not take ownership of a raw pointer, so a script must not use the value after
    // the level is gone.
    luabind::push(state, level);
}

void CLevel::RegisterLua(lua_State* state)
{
    CElementCreator::RegisterLua(state);
    using luabind::value;
    // The unary plus turns each lambda into a plain function pointer, from which luabind deduces
    // the signature. Properties given just a getter are read-only: a script can use m_Pipeline but
    // not replace it, while m_ForceElementPickup can be assigned. STARTING has no name among the
    // states, so get_state then returns a number outside them. The drop switch set here goes into
    // the saved level row; the grab switch does not.
    luabind::module(state)[luabind::class_<CLevel>("level_class")
                               .enum_("states")[value("win", WIN), value("lose", LOSE), value("danger", DANGER),
                                   value("ending", ENDING), value("normal", NORMAL)]
                               .def("is_bonus", &CLevel::IsBonus)
                               .def(
                                   "get_state", +[](CLevel const& level) { return level.m_State; })
                               .def("get_number", &CLevel::GetNumber)
                               .def(
                                   "is_winning", +[](CLevel const& level) { return level.m_Winning; })
                               .def(
                                   "is_active", +[](CLevel const& level) { return level.m_IsActive; })
                               .def("get_wind", &CLevel::GetWind)
                               .def("CreateElement", &CLevel::CreateElement)
                               .def(
                                   "DisableDropInWater",
                                   +[](CLevel& level, bool disabled) { level.m_DisableDropInWater = disabled; })
                               .def(
                                   "DisableElementGrab",
                                   +[](CLevel& level, bool disabled) { level.m_DisableElementGrab = disabled; })
                               .def("EnableCreator", &CLevel::EnableCreator)
                               .def("IsCreatorEnabled", &CLevel::IsCreatorEnabled)
                               .def("ManualDropFire", &CLevel::ManualDropFire)
                               .def("GetCursor", &CLevel::GetCursor)
                               .def(
                                   "get_grids", +[](CLevel& level) { return &level.m_GridContainer; })
                               .def("CreateBird", &CLevel::CreateBird)
                               .property(
                                   "m_Pipeline", +[](CLevel& level) { return &level.m_Pipeline; })
                               .property(
                                   "m_Creator", +[](CLevel& level) { return &level.m_Creator; })
                               .property("m_LightningCloudController", &CloudControllerOf)
                               .def_readwrite("m_ForceElementPickup", &CLevel::m_ForceElementPickup)];
}

}
