#include <luabind/luabind.hpp>

#include "game/creatures/LightningCloudController.h"

// The script classes of the lightning clouds: "CLightningCloudController",
// which the level gives as "m_LightningCloudController" and which scripts ask
// for the next cloud, and "CLightningCloud", which "on_cloud_darkening"
// receives. Neither has a constructor; the level owns both.

namespace kelvo {

void PushScriptObject(lua_State* state, CLightningCloud* cloud)
{
    luabind::push(state, cloud);
}

void CLightningCloudController::RegisterLua(lua_State* state)
{
    luabind::module(state)[luabind::class_<CLightningCloudController>("CLightningCloudController")
                               .def("ForceOneCloud", &CLightningCloudController::ForceOneCloud),
        luabind::class_<CLightningCloud>("CLightningCloud").def("GetCenterPos", &CLightningCloud::GetCenterPos)];
}

}
