#pragma once

#include "game/core/script/KelvoLua.h"

namespace kelvo {

// The game's one event state: it runs "scripts\events.lua" and then its "main",
// and receives the game's named events (CallFunction with the event's name and
// arguments). A missing or failing event function is reported as one line and
// the game goes on. Besides the value classes of CKelvoLua the state sees the
// "controls" enumeration and the global functions of the hint layer, sounds,
// texts and the player data (bindings/EventLuaBindings.cpp).
//
// The classes of the game above the core (the play field, the lightning
// clouds and their controller) enter this state through registrations that
// the program adds before the state is first used.
class CEventLua : public CKelvoLua {
public:
    using Registration = void (*)(lua_State* state);

    // Runs the script and its "main" before returning.
    CEventLua();

    // Adds a registration run when the state registers its classes; one added
    // twice runs once (a class registered twice aborts).
    static void AddRegistration(Registration registration);

    // The state, created (and so run) on first use; a use after it was destroyed
    // at exit throws "Dead Reference Detected".
    static CEventLua& Instance();

protected:
    void RegisterBindings(lua_State* state) override;

private:
    // The "controls" enumeration and the global functions (bindings/EventLuaBindings.cpp).
    static void RegisterGlobalInterface(lua_State* state);
};

}
