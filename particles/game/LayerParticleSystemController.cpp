/*
 * Runs a set of particle systems that a Lua script creates and removes through integer keys. The
 * controller and its systems share one script state, and each system also gets an adapter that
 * carries its layer. Since a script can remove a system whose own function is still running, a
 * counter tracks the calls in progress, and removed systems are parked until the outermost call
 * ends.
 */
#include "particles/game/LayerParticleSystemController.h"

#include "game/core/sprites/Image.h"

namespace kelvo {

CLayerParticleSystemController::CLayerParticleSystemController(
    std::string const& scriptFile, std::string const& initFunction, std::string const& updateFunction)
    : m_Script(scriptFile, "")
    , m_InitFunction(initFunction)
    , m_UpdateFunction(updateFunction)
{
    // The bindings are registered before CallInitScript runs the script, so its first lines can
    // already use them.
    lua_State* state = m_Script.GetState();
    RegisterLua(state);
    CParticleSystem::RegisterLua(state);
    CImage::RegisterLua(state);
}

// The systems go before the state they call into.
CLayerParticleSystemController::~CLayerParticleSystemController()
{
    m_Systems.clear();
    m_Removed.clear();
}

void CLayerParticleSystemController::CallInitScript()
{
    // Running the script defines its functions, so this must come before one of them is called by
    // name.
    m_Script.Run();
    m_Script.CallFunction(m_InitFunction, { this });
}

void CLayerParticleSystemController::EndScriptCall()
{
    // Calls nest, for example when an update adds a system whose init function runs at once. Only
    // the last one to end may free the parked systems.
    if (--m_ScriptCalls == 0)
        m_Removed.clear();
}

void CLayerParticleSystemController::Update(float elapsed)
{
    ++m_ScriptCalls;
    m_Script.CallFunction(m_UpdateFunction, { this, elapsed });
    // The keys are copied because an update may add or remove systems, which could invalidate an
    // iterator over the map. A system added during the loop under a fresh key waits for the next
    // update.
    std::vector<int32_t> keys;
    keys.reserve(m_Systems.size());
    for (auto const& [key, entry] : m_Systems)
        keys.push_back(key);
    for (int32_t key : keys) {
        // A system removed or replaced under its key meanwhile is not run.
        auto found = m_Systems.find(key);
        if (found != m_Systems.end())
            found->second.m_System->Update(elapsed);
    }
    EndScriptCall();
}

int32_t CLayerParticleSystemController::NextKey() const
{
    if (m_Systems.empty())
        return 0;
    auto previous = m_Systems.begin();
    for (auto next = std::next(previous); next != m_Systems.end(); previous = next++)
        if (next->first - previous->first > 1)
            return previous->first + 1;
    return previous->first + 1;
}

int32_t CLayerParticleSystemController::add_system(
    std::string const& initFunction, std::string const& updateFunction, int32_t layer)
{
    int32_t const key = NextKey();
    auto system = std::make_unique<CParticleSystem>(initFunction, updateFunction, &m_Script, false);
    CParticleSystem* const made = system.get();
    SystemEntry& entry = m_Systems[key];
    // The system is entered before its init function runs, so the script can find it by key.
    entry.m_System = std::move(system);
    // The init function sees the very system the controller keeps; it may
    // itself add or remove systems.
    ++m_ScriptCalls;
    made->CallInitScript();
    EndScriptCall();
    auto found = m_Systems.find(key);
    // The init function may have removed this system, which then gets no adapter. A removed system
    // stays allocated during the call, so a new one cannot have taken its address and pass this
    // test.
    if (found != m_Systems.end() && found->second.m_System.get() == made)
        found->second.m_Adapter = std::make_unique<CLayerAdapter<CParticleSystem>>(made, layer);
    return key;
}

bool CLayerParticleSystemController::add_system(int32_t key)
{
    auto found = m_Systems.find(key);
    if (found == m_Systems.end())
        return false;
    // This overload removes the system under the key; false means there was none.
    Remove(found);
    return true;
}

void CLayerParticleSystemController::add_system(CParticleSystem* system)
{
    // This one removes by address, and a pointer that is not in the map changes nothing.
    for (auto entry = m_Systems.begin(); entry != m_Systems.end(); ++entry)
        if (entry->second.m_System.get() == system) {
            Remove(entry);
            return;
        }
}

CParticleSystem* CLayerParticleSystemController::get_system(int32_t key)
{
    auto found = m_Systems.find(key);
    return found == m_Systems.end() ? nullptr : found->second.m_System.get();
}

void CLayerParticleSystemController::clear()
{
    while (!m_Systems.empty())
        Remove(m_Systems.begin());
}

void CLayerParticleSystemController::Remove(Systems::iterator entry)
{
    // The adapter holds a plain pointer to the system, so it goes first.
    entry->second.m_Adapter.reset();
    // During a script call the system is only parked, because its own function may be what is
    // running; otherwise the erase below destroys it.
    if (m_ScriptCalls > 0)
        m_Removed.push_back(std::move(entry->second.m_System));
    m_Systems.erase(entry);
}

}
