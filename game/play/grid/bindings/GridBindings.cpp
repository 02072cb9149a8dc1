#include "game/play/grid/GridContainer.h"

#include <luabind/luabind.hpp>

// The script class "grids": scripts reach the level's grid container through
// the level and ask whether a piece fits anywhere.

namespace kelvo {

void CGridContainer::RegisterLua(lua_State* state)
{
    luabind::module(state)[luabind::class_<CGridContainer>("grids").def(
        "is_element_fit", +[](CGridContainer const& grids, CElement& element) { return grids.IsElementFit(element); })];
}

}
