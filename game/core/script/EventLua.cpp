#include "game/core/script/EventLua.h"

#include <loki/Singleton.h>

namespace kelvo {

CEventLua::CEventLua()
    : CKelvoLua("scripts\\events.lua", "main")
{
    Run();
}

CEventLua& CEventLua::Instance()
{
    return Loki::SingletonHolder<CEventLua>::Instance();
}

}
