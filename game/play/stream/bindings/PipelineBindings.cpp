#include <luabind/luabind.hpp>

#include "game/play/stream/Pipeline.h"

// The script class "pipeline_class": scripts reach the level's stream through
// the level and the feedback script's globals, and walk it with "EnumElements"
// and "GetElement". It has no constructor; the stream belongs to the level.

namespace kelvo {

void CPipeline::RegisterLua(lua_State* state)
{
    luabind::module(state)[luabind::class_<CPipeline>("pipeline_class")
                               .def("get_full_percents", &CPipeline::get_full_percents)
                               .def("AddElement", &CPipeline::AddElement)
                               .def("PauseElementsFall", &CPipeline::PauseElementsFall)
                               .def("EnumElements", &CPipeline::EnumElements)
                               .def("GetElement", &CPipeline::GetElement)];
}

}
