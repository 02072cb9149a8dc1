#pragma once

#include <string>

#include "game/core/script/KelvoLua.h"

namespace kelvo {

class CSnowEffect;

// The snow effect's own script state: the game's value classes and
// "snow_effect_class", no file access, and errors written as "-- <message>".
class CSnowLua : public CKelvoLua {
public:
    explicit CSnowLua(std::string const& scriptName);

    // Writes "-- <message>" for the message on top of the stack, removes it and
    // flushes standard output.
    void ReportError(lua_State* state) override;

protected:
    void RegisterBindings(lua_State* state) override;
};

// Passes an effect to its script as a "snow_effect_class" reference (SnowEffectBindings.cpp).
void PushScriptObject(lua_State* state, CSnowEffect* effect);

}
