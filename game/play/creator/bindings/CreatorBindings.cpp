#include "game/play/creator/ElementCreator.h"

#include <luabind/luabind.hpp>

// The script class "element_creator": scripts reach the level's creator as
// the level's m_Creator and use it to skip the waiting time, make a piece of
// their choice or force one type.

namespace kelvo {

void CElementCreator::RegisterLua(lua_State* state)
{
    luabind::module(state)[luabind::class_<CElementCreator>("element_creator")
                               .def("SkipPause", &CElementCreator::SkipPause)
                               .def("Create", &CElementCreator::Create)
                               .def("ForceElements", &CElementCreator::ForceElements)];
}

}
