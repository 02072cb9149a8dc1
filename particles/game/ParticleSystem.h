#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"
#include "particles/game/Particle.h"
#include "particles/game/ParticleSystemActions.h"

class CLua;
struct lua_State;

namespace Engine {
class Graphics;
}

namespace kelvo {

// The game's particles in numbered groups: updated every frame, the dead
// removed, colour and rotation actions applied to all of them or to one
// group, and a script function called after each update. Scripts emit copies
// of their particles and add the actions; the owner of a system gives it the
// script state it runs under and the names of its init and update functions.
class CParticleSystem {
public:
    using ActionPointer = std::shared_ptr<CParticleSystemAction>;

    struct Group {
        std::list<CParticle> m_Particles;
        std::vector<ActionPointer> m_Actions;
    };

    // With runInit and a script state the init function is called at once.
    CParticleSystem(std::string const& initFunction, std::string const& updateFunction, CLua* script, bool runInit);
    CParticleSystem(CParticleSystem const&) = delete;
    CParticleSystem& operator=(CParticleSystem const&) = delete;

    void CallInitScript();
    // Moves the particles, removes the dead, runs and applies the actions
    // (system-wide first, then each group's), then calls the update function.
    void Update(float elapsed);
    // Groups in ascending id, particles in order of emission.
    void Draw(Engine::Graphics& g);

    // Appends a copy of the particle to the group, making the group.
    void emit(int32_t group, CParticle const& particle);
    // The particles of the group (-1: of every group); 0 for a group not made.
    int32_t enum_particles(int32_t group = -1) const;
    void clear();
    void clear_particles();
    void clear_actions();

    // A system-wide action, or one of the group (dropped when the group does
    // not exist).
    void AddAction(ActionPointer const& action);
    void AddGroupAction(int32_t group, ActionPointer const& action);

    // The module functions and "particle_system_class", then "particle_class"
    // (GameParticleBindings.cpp); a class the state knows already is kept.
    static void RegisterLua(lua_State* state);

    std::map<int32_t, Group> const& GetGroups() const { return m_Groups; }
    std::map<int32_t, Group>& GetGroups() { return m_Groups; }

private:
    // Applies every action to every particle of the groups.
    static void Apply(std::vector<ActionPointer> const& actions, Group& group);
    static void RemoveFinished(std::vector<ActionPointer>& actions);

    std::map<int32_t, Group> m_Groups;
    std::vector<ActionPointer> m_Actions;
    std::string m_InitFunction;
    std::string m_UpdateFunction;
    CLua* m_Script = nullptr;
};

// Passes a system to a script as a "particle_system_class" reference.
void PushScriptObject(lua_State* state, CParticleSystem* system);

}
