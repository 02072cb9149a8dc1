#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/script/KelvoLua.h"
#include "game/core/sprites/LayerRenderable.h"
#include "particles/game/ParticleSystem.h"

struct lua_State;

namespace kelvo {

// Draws an object of the owner's on a layer of the global layer list.
template <typename T>
class CLayerAdapter : public CLayerRenderable {
public:
    CLayerAdapter(T* object, int32_t layer)
        : CLayerRenderable(true, layer)
        , m_Object(object)
    {
    }
    ~CLayerAdapter() = default;

    void Draw(Engine::Graphics& g) override { m_Object->Draw(g); }

private:
    T* m_Object;
};

// Runs one script's particle systems, each drawn on its own layer between the
// other layered drawings. The controller owns the script state; the script
// adds, finds and removes systems through "layer_particle_system_controller_class",
// each under a key the controller hands out (the lowest free one above the
// smallest in use).
class CLayerParticleSystemController {
public:
    // Makes the state on the script file and registers the classes; runs nothing.
    CLayerParticleSystemController(
        std::string const& scriptFile, std::string const& initFunction, std::string const& updateFunction);
    ~CLayerParticleSystemController();
    CLayerParticleSystemController(CLayerParticleSystemController const&) = delete;
    CLayerParticleSystemController& operator=(CLayerParticleSystemController const&) = delete;

    // Runs the script file, then its init function with the controller.
    void CallInitScript();
    // The update function, then every system in ascending key order. Systems
    // removed meanwhile are gone from the map and their layers at once and
    // destroyed after the walk.
    void Update(float elapsed);

    // A new system on the layer, its init function already run; its key.
    int32_t add_system(std::string const& initFunction, std::string const& updateFunction, int32_t layer);
    // Removes the system under the key; false when there was none.
    bool add_system(int32_t key);
    // Removes the entry of that system; nothing when the controller has none.
    void add_system(CParticleSystem* system);
    CParticleSystem* get_system(int32_t key);
    void clear();

    // The key add_system would hand out now.
    int32_t NextKey() const;
    CKelvoLua& GetScript() { return m_Script; }

    // "layer_particle_system_controller_class" (GameParticleBindings.cpp).
    static void RegisterLua(lua_State* state);

private:
    struct SystemEntry {
        std::unique_ptr<CParticleSystem> m_System;
        std::unique_ptr<CLayerAdapter<CParticleSystem>> m_Adapter;
    };
    using Systems = std::map<int32_t, SystemEntry>;

    // Takes the entry off its layer and out of the map; while a script runs
    // (Update, or a new system's init) its system is kept until it is over.
    void Remove(Systems::iterator entry);
    void EndScriptCall();

    CKelvoLua m_Script;
    std::string m_InitFunction;
    std::string m_UpdateFunction;
    Systems m_Systems;
    int32_t m_ScriptCalls = 0;
    std::vector<std::unique_ptr<CParticleSystem>> m_Removed;
};

// Passes the controller to a script.
void PushScriptObject(lua_State* state, CLayerParticleSystemController* controller);

}
