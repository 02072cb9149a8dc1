/*
 * Runs a tree of particles: ageing, movement, child clean-up, owner positions and drawing. Update
 * works from the parent down, first moving the particle, then running its actions and emitters,
 * then updating its children and dropping the dead ones. Position changes made through SetPosition
 * travel down as owner positions, while Draw and AddToRenderList pass particles to the shared
 * host. The recursive calls rely on the tree having no cycle, which AddChild guards, and the lists
 * may hold empty pointers, so loops test entries before using them.
 */
#include "particles/library/Particle.h"

#include <algorithm>

#include "particles/ParticleHost.h"
#include "particles/library/Action.h"
#include "particles/library/Emitter.h"

namespace gk::graphics {

namespace {

    // value + rate × elapsed / 1000, formed in double precision.
    float Advance(float value, float rate, float elapsed)
    {
        // Rates are per second and elapsed is in milliseconds: a rate of 50 over 20 ms adds 1.
        return static_cast<float>(static_cast<double>(rate) * elapsed / 1000.0 + value);
    }

    template <typename T>
    boost::shared_ptr<T> AtIndex(std::vector<boost::shared_ptr<T>> const& list, uint32_t index)
    {
        return index < list.size() ? list[index] : boost::shared_ptr<T>();
    }

    template <typename T, typename Name>
    boost::shared_ptr<T> ByName(std::vector<boost::shared_ptr<T>> const& list, std::string const& name, Name nameOf)
    {
        for (boost::shared_ptr<T> const& entry : list) {
            if (entry && nameOf(*entry) == name)
                return entry;
        }
        return boost::shared_ptr<T>();
    }

    template <typename T>
    void RemoveFirst(std::vector<boost::shared_ptr<T>>& list, boost::shared_ptr<T> const& entry)
    {
        // Compares the pointers, not the objects' contents; erasing keeps the order of the
        // remaining entries.
        auto const found = std::find(list.begin(), list.end(), entry);
        if (found != list.end())
            list.erase(found);
    }

}

CParticle::CParticle(LifeStrategyT lifeStrategy, std::string const& id)
    : m_ID(id)
    , m_LifeStrategy(lifeStrategy)
{
}

CParticle::~CParticle()
{
    // The children go first, then the emitters and the actions.
    m_Childs.clear();
    m_Emitters.clear();
    m_Actions.clear();
}

void CParticle::Update(Pointer const& self, float elapsed)
{
    // The age advances first, so strategies asked during this update already see the new counter.
    m_LifeCounter = elapsed + m_LifeCounter;
    // Speed changes before position, so the new speed already counts in this step: from rest, an
    // acceleration of 100 over 100 ms gives a speed of 10 and moves the particle by 1.
    if (m_Accel.m_X != 0.0f || m_Accel.m_Y != 0.0f)
        m_Speed
            = Engine::Vector2(Advance(m_Speed.m_X, m_Accel.m_X, elapsed), Advance(m_Speed.m_Y, m_Accel.m_Y, elapsed));
    // The position is written directly, not through SetPosition, so this movement is not passed to
    // the children as an owner position.
    if (m_Speed.m_X != 0.0f || m_Speed.m_Y != 0.0f)
        m_Position = Engine::Vector2(
            Advance(m_Position.m_X, m_Speed.m_X, elapsed), Advance(m_Position.m_Y, m_Speed.m_Y, elapsed));
    if (m_AngleAccel != 0.0f)
        m_AngleSpeed = Advance(m_AngleSpeed, m_AngleAccel, elapsed);
    if (m_AngleSpeed != 0.0f)
        m_Angle = Advance(m_Angle, m_AngleSpeed, elapsed);

    // Actions run after the movement, so one that sets the position overrides it for this update.
    // Neither actions nor emitters may add to or remove from the list being walked here.
    for (ActionPointer const& action : m_Actions) {
        if (action)
            action->Update(self, elapsed);
    }
    for (EmitterPointer const& emitter : m_Emitters) {
        if (emitter)
            emitter->Update(self, elapsed);
    }
    for (Pointer const& child : m_Childs) {
        if (child && !child->IsDead())
            child->Update(child, elapsed);
    }
    // A child that died during its own update above is removed in the same pass. Empty entries
    // stay, and they still count as children for a particle that waits for its children to die.
    m_Childs.erase(
        std::remove_if(m_Childs.begin(), m_Childs.end(), [](Pointer const& child) { return child && child->IsDead(); }),
        m_Childs.end());
}

bool CParticle::IsDead() const
{
    switch (m_LifeStrategy) {
    // The limit is inclusive, so a particle whose lifetime was left at 0 is dead from the start;
    // as a child it is dropped without being updated.
    case die_after_lifetime_expires: return m_LifeTime <= m_LifeCounter;
    case life_eternal: return false;
    case die_after_child_dies: return m_LifeTime <= m_LifeCounter && m_Childs.empty();
    }
    // Reached only by a strategy value outside the three named ones, which counts as dead.
    return true;
}

void CParticle::SetPosition(Engine::Vector2 const& position)
{
    // With the owner at (100, 50), a relative particle set to (10, 5) lands at (110, 55).
    m_Position = m_Relative ? Engine::Vector2(m_OwnerPos.m_X + position.m_X, m_OwnerPos.m_Y + position.m_Y) : position;
    for (Pointer const& child : m_Childs) {
        if (child)
            child->SetOwnerPos(m_Position);
    }
}

void CParticle::SetOwnerPos(Engine::Vector2 const& ownerPosition)
{
    // Uses the previous owner position, so it must run before that is overwritten below. An owner
    // going from (0, 0) to (5, 0) takes a relative particle from (10, 10) to (15, 10).
    if (m_Relative)
        m_Position = Engine::Vector2(
            ownerPosition.m_X - m_OwnerPos.m_X + m_Position.m_X, ownerPosition.m_Y - m_OwnerPos.m_Y + m_Position.m_Y);
    m_OwnerPos = ownerPosition;
    for (Pointer const& child : m_Childs) {
        if (child)
            child->SetOwnerPos(ownerPosition);
    }
}

void CParticle::SetRelative(bool relative)
{
    m_Relative = relative;
    for (Pointer const& child : m_Childs) {
        if (child)
            child->SetRelative(relative);
    }
}

void CParticle::Draw() const
{
    CParticleHost::Instance().AddParticle(*this);
    for (Pointer const& child : m_Childs) {
        if (child)
            child->Draw();
    }
}

void CParticle::AddToRenderList() const
{
    CParticleHost& host = CParticleHost::Instance();
    host.AddParticle(*this);
    // Pointers are handed over as they are, empty entries included, unlike in Draw.
    for (Pointer const& child : m_Childs)
        host.AddParticle(child);
}

bool CParticle::HoldsInSubtree(CParticle const* particle) const
{
    // Counting the particle itself as part of its subtree also stops it from becoming its own
    // child.
    if (this == particle)
        return true;
    return std::any_of(m_Childs.begin(), m_Childs.end(),
        [particle](Pointer const& child) { return child && child->HoldsInSubtree(particle); });
}

void CParticle::AddChild(Pointer const& child)
{
    // Only a cycle is refused, silently. An empty pointer, or a child already in the list, is
    // appended.
    if (child && child->HoldsInSubtree(this))
        return;
    m_Childs.push_back(child);
}

void CParticle::RemoveChild(Pointer const& child)
{
    RemoveFirst(m_Childs, child);
}

void CParticle::RemoveAction(ActionPointer const& action)
{
    RemoveFirst(m_Actions, action);
}

void CParticle::RemoveEmitter(EmitterPointer const& emitter)
{
    RemoveFirst(m_Emitters, emitter);
}

CParticle::Pointer CParticle::GetChild(uint32_t index) const
{
    return AtIndex(m_Childs, index);
}

CParticle::Pointer CParticle::GetChild(std::string const& id) const
{
    return ByName(m_Childs, id, [](CParticle const& child) -> std::string const& { return child.GetParticleID(); });
}

CParticle::ActionPointer CParticle::GetAction(uint32_t index) const
{
    return AtIndex(m_Actions, index);
}

CParticle::ActionPointer CParticle::GetAction(std::string const& name) const
{
    return ByName(m_Actions, name, [](CAction const& action) -> std::string const& { return action.GetName(); });
}

CParticle::EmitterPointer CParticle::GetEmitter(uint32_t index) const
{
    return AtIndex(m_Emitters, index);
}

CParticle::EmitterPointer CParticle::GetEmitter(std::string const& id) const
{
    return ByName(m_Emitters, id, [](CEmitter const& emitter) -> std::string const& { return emitter.GetEmitterID(); });
}

}
