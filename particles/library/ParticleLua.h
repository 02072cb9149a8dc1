#pragma once

struct lua_State;

namespace gk::graphics {

// Makes the particle library usable from a script state: "CVector2", "CColor",
// "CParticle" with its life strategies, the actions, strategies and emitters.
// Scripts hold what they make by shared pointers, so attaching an object to a
// particle keeps it alive. A class the state knows already (the game's "color"
// and "vector2") gets the library's name as a second name; calling this again
// adds nothing.
void RegisterLua(lua_State* state);

class CParticle;
// Passes a particle the game keeps to a script, as a reference to it.
void PushScriptObject(lua_State* state, CParticle* particle);

}
