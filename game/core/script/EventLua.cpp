/*
 * Sets up the one event script state. Registrations are collected first and run by
 * RegisterBindings while the constructor runs the script, so one added after the first Instance
 * call has no effect.
 */
#include "game/core/script/EventLua.h"

#include <algorithm>
#include <vector>

#include <loki/Singleton.h>

namespace kelvo {

CEventLua::CEventLua()
    : CKelvoLua("scripts\\events.lua", "main")
{
    // Called here because in a base class constructor the virtual RegisterBindings would not reach
    // this class's override.
    Run();
}

namespace {

    std::vector<CEventLua::Registration>& Registrations()
    {
        static std::vector<CEventLua::Registration> registrations;
        return registrations;
    }

}

void CEventLua::AddRegistration(Registration registration)
{
    auto& registrations = Registrations();
    if (std::find(registrations.begin(), registrations.end(), registration) == registrations.end())
        registrations.push_back(registration);
}

void CEventLua::RegisterBindings(lua_State* state)
{
    CKelvoLua::RegisterBindings(state);
    RegisterGlobalInterface(state);
    for (Registration const registration : Registrations())
        registration(state);
}

CEventLua& CEventLua::Instance()
{
    return Loki::SingletonHolder<CEventLua>::Instance();
}

}
