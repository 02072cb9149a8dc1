/*
 * Keeps particles in numbered groups and drives them through each frame. An update moves the
 * particles, drops the dead, lets the system-wide and then the group actions work on the rest, and
 * calls the script last. Scripts fill the groups and action lists between these steps, and drawing
 * walks the same groups.
 */
#include "particles/game/ParticleSystem.h"

#include <algorithm>

#include "game/core/script/Lua.h"

namespace kelvo {

CParticleSystem::CParticleSystem(
    std::string const& initFunction, std::string const& updateFunction, CLua* script, bool runInit)
    : m_InitFunction(initFunction)
    , m_UpdateFunction(updateFunction)
    , m_Script(script)
{
    m_Actions.reserve(6);
    // Runs last, when the members are ready, because the init function may already emit particles
    // or add actions.
    if (runInit)
        CallInitScript();
}

void CParticleSystem::CallInitScript()
{
    if (m_Script)
        m_Script->CallFunction(m_InitFunction, { this });
}

void CParticleSystem::Apply(std::vector<ActionPointer> const& actions, Group& group)
{
    // A later action overwrites an earlier one: of two colour actions on a group, the last added
    // shows.
    for (ActionPointer const& action : actions)
        for (CParticle& particle : group.m_Particles)
            action->Apply(particle);
}

void CParticleSystem::RemoveFinished(std::vector<ActionPointer>& actions)
{
    // The actions left keep their order, which decides whose colour wins.
    actions.erase(std::remove_if(
                      actions.begin(), actions.end(), [](ActionPointer const& action) { return action->IsFinished(); }),
        actions.end());
}

void CParticleSystem::Update(float elapsed)
{
    for (auto& [id, group] : m_Groups) {
        for (CParticle& particle : group.m_Particles)
            particle.Update(elapsed);
        // The dead go before the actions run. A group left empty stays in the map with its own
        // actions.
        group.m_Particles.remove_if([](CParticle const& particle) { return particle.IsDead(); });
    }
    // Clocks advance once a frame here, outside the particle loops, however many particles there
    // are.
    for (ActionPointer const& action : m_Actions)
        action->Update(elapsed);
    // Each particle meets the actions in their order, group by group.
    for (auto& [id, group] : m_Groups)
        Apply(m_Actions, group);
    // Waits until every group has been served; otherwise later groups would miss an action's final
    // application.
    RemoveFinished(m_Actions);
    for (auto& [id, group] : m_Groups) {
        for (ActionPointer const& action : group.m_Actions)
            action->Update(elapsed);
        Apply(group.m_Actions, group);
        RemoveFinished(group.m_Actions);
    }
    // No loop over groups or actions is running by now, so the script can emit or clear freely.
    // What it emits is first moved in the next update.
    if (m_Script)
        m_Script->CallFunction(m_UpdateFunction, { this, elapsed });
}

void CParticleSystem::Draw(Engine::Graphics& g)
{
    for (auto& [id, group] : m_Groups)
        for (CParticle& particle : group.m_Particles)
            particle.Draw(g);
}

void CParticleSystem::emit(int32_t group, CParticle const& particle)
{
    m_Groups[group].m_Particles.push_back(particle);
}

int32_t CParticleSystem::enum_particles(int32_t group) const
{
    if (group != -1) {
        // Uses find because indexing would create the group just by asking for it.
        auto found = m_Groups.find(group);
        return found == m_Groups.end() ? 0 : static_cast<int32_t>(found->second.m_Particles.size());
    }
    size_t count = 0;
    for (auto const& [id, each] : m_Groups)
        count += each.m_Particles.size();
    return static_cast<int32_t>(count);
}

void CParticleSystem::clear()
{
    m_Actions.clear();
    m_Groups.clear();
}

void CParticleSystem::clear_particles()
{
    // Drops the groups whole, so their own actions go too; system-wide actions stay.
    m_Groups.clear();
}

void CParticleSystem::clear_actions()
{
    // Group actions are not touched; they go with their groups.
    m_Actions.clear();
}

void CParticleSystem::AddAction(ActionPointer const& action)
{
    m_Actions.push_back(action);
}

void CParticleSystem::AddGroupAction(int32_t group, ActionPointer const& action)
{
    // The group must have been made by emit first: an action added before the first particle is
    // lost.
    auto found = m_Groups.find(group);
    if (found != m_Groups.end())
        found->second.m_Actions.push_back(action);
}

}
