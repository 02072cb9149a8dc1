#include <luabind/luabind.hpp>

#include "game/creatures/BirdController.h"

namespace kelvo {

// The scripts get the level's controller from the feedback script's globals;
// they make none of their own.
void CBirdController::RegisterLua(lua_State* state)
{
    luabind::module(state)[luabind::class_<CBirdController>("bird_controller_class")
                               .def("disable", &CBirdController::Disable)
                               .def("is_disabled", &CBirdController::IsDisabled)];
}

}
