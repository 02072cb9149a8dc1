#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"

namespace gk::graphics {

class CAction;
class CEmitter;

// One node of a particle tree: a coloured, rotated, textured quad that moves by
// itself, ages by a life counter in milliseconds and dies by its life strategy.
// It owns its actions, emitters and children in the order they were added. The
// tree is held by shared pointers (the effects, the parents, the scripts); a
// particle keeps no reference to its parent. Drawing hands the particles to the
// particle host, which turns each into one quad.
class CParticle {
public:
    enum LifeStrategyT : int32_t {
        die_after_lifetime_expires = 0,
        life_eternal = 1,
        die_after_child_dies = 2,
    };

    using Pointer = boost::shared_ptr<CParticle>;
    using ActionPointer = boost::shared_ptr<CAction>;
    using EmitterPointer = boost::shared_ptr<CEmitter>;

    CParticle(LifeStrategyT lifeStrategy, std::string const& id);
    virtual ~CParticle();

    std::string const& GetParticleID() const { return m_ID; }
    Engine::Vector2 const& GetPosition() const { return m_Position; }
    void SetAngle(float angle) { m_Angle = angle; }
    float GetAngle() const { return m_Angle; }
    void SetAngleSpeed(float speed) { m_AngleSpeed = speed; }
    float GetAngleSpeed() const { return m_AngleSpeed; }
    void SetAngleAccel(float accel) { m_AngleAccel = accel; }
    float GetAngleAccel() const { return m_AngleAccel; }
    void SetImage(std::string const& image) { m_Image = image; }
    std::string const& GetImage() const { return m_Image; }
    void SetSpeed(Engine::Vector2 const& speed) { m_Speed = speed; }
    Engine::Vector2 const& GetSpeed() const { return m_Speed; }
    void SetAccel(Engine::Vector2 const& accel) { m_Accel = accel; }
    Engine::Vector2 const& GetAccel() const { return m_Accel; }
    // Half width and half height, before the scale.
    void SetSize(Engine::Vector2 const& size) { m_Size = size; }
    Engine::Vector2 const& GetSize() const { return m_Size; }
    void SetScale(float scale) { m_Scale = scale; }
    float GetScale() const { return m_Scale; }
    void SetColor(Engine::Color const& color) { m_Color = color; }
    Engine::Color const& GetColor() const { return m_Color; }
    void SetLifeTime(float lifeTime) { m_LifeTime = lifeTime; }
    float GetLifeTime() const { return m_LifeTime; }
    float GetLifeCounter() const { return m_LifeCounter; }
    bool IsRelative() const { return m_Relative; }
    Engine::Vector2 const& GetOwnerPos() const { return m_OwnerPos; }
    void SetAdditiveDrawing(bool additive) { m_AdditiveDrawing = additive; }
    bool IsAdditiveDrawing() const { return m_AdditiveDrawing; }
    uint32_t EnumChilds() const { return static_cast<uint32_t>(m_Childs.size()); }
    uint32_t EnumActions() const { return static_cast<uint32_t>(m_Actions.size()); }
    uint32_t EnumEmitters() const { return static_cast<uint32_t>(m_Emitters.size()); }
    std::vector<Pointer>& GetChilds() { return m_Childs; }

    // Ages and moves the particle by the elapsed milliseconds, runs its actions
    // and emitters (handing them self), then updates the living children and
    // drops the dead ones. Self is this particle's own pointer, or empty for a
    // root (whose actions then have nothing to work on).
    void Update(Pointer const& self, float elapsed);
    bool IsDead() const;
    // Sets the life counter to −1; nothing else.
    void Destroy() { m_LifeCounter = -1.0f; }

    // A relative particle is placed from its owner position; either way the
    // children get the new position as their owner position.
    void SetPosition(Engine::Vector2 const& position);
    // A relative particle moves by the owner's displacement; the children get
    // the same owner position.
    void SetOwnerPos(Engine::Vector2 const& ownerPosition);
    // Sets the flag of this particle and of every descendant.
    void SetRelative(bool relative);

    // Hands the particle and all its descendants to the particle host, a
    // particle before its children.
    void Draw() const;
    // Hands the particle and its direct children to the particle host.
    void AddToRenderList() const;

    // A child whose subtree holds this particle is refused: the tree would
    // become a cycle that every recursive operation runs around forever.
    void AddChild(Pointer const& child);
    void AddAction(ActionPointer const& action) { m_Actions.push_back(action); }
    void AddEmitter(EmitterPointer const& emitter) { m_Emitters.push_back(emitter); }
    // Each removes the first entry pointing to that object.
    void RemoveChild(Pointer const& child);
    void RemoveAction(ActionPointer const& action);
    void RemoveEmitter(EmitterPointer const& emitter);
    // By index from 0, or the first whose name equals the given one; empty when
    // none.
    Pointer GetChild(uint32_t index) const;
    Pointer GetChild(std::string const& id) const;
    ActionPointer GetAction(uint32_t index) const;
    ActionPointer GetAction(std::string const& name) const;
    EmitterPointer GetEmitter(uint32_t index) const;
    EmitterPointer GetEmitter(std::string const& id) const;

private:
    bool HoldsInSubtree(CParticle const* particle) const;

    std::string m_ID;
    Engine::Vector2 m_Position{ -1.0f, -1.0f };
    float m_Angle = 0.0f;
    float m_AngleSpeed = 0.0f;
    float m_AngleAccel = 0.0f;
    std::string m_Image;
    Engine::Vector2 m_Speed;
    Engine::Vector2 m_Accel;
    Engine::Vector2 m_Size;
    float m_Scale = 1.0f;
    Engine::Color m_Color{ 255, 255, 255, 255 };
    bool m_AdditiveDrawing = true;
    bool m_Relative = false;
    Engine::Vector2 m_OwnerPos;
    float m_LifeTime = 0.0f;
    float m_LifeCounter = 0.0f;
    std::vector<ActionPointer> m_Actions;
    std::vector<EmitterPointer> m_Emitters;
    std::vector<Pointer> m_Childs;
    LifeStrategyT m_LifeStrategy = die_after_lifetime_expires;
};

}
