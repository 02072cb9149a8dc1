#pragma once

#include <cstdint>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"

namespace kelvo {

class CParticle;

// What a particle system does to its particles every frame besides moving
// them: one action object serves every particle it is applied to.
class CParticleSystemAction {
public:
    virtual ~CParticleSystemAction() = default;
    virtual void Apply(CParticle& particle) = 0;
    virtual void Update(float elapsed) = 0;
    // A finished action is dropped by its system after its last application.
    bool IsFinished() const { return m_Finished; }

protected:
    bool m_Finished = false;
};

// An action that runs for a duration (ms) and then finishes.
class CTimedParticleAction : public CParticleSystemAction {
public:
    explicit CTimedParticleAction(float duration)
        : m_Duration(duration)
    {
    }

protected:
    // Advances the clock; the progress runs from 0 to 1 (1 at once for a
    // duration of 0 or less).
    void Step(float elapsed);

    float m_Duration = 0.0f;
    float m_Elapsed = 0.0f;
    float m_Progress = 0.0f;
};

// Colours the particles from one colour to another over its duration.
class CColorParticleAction : public CTimedParticleAction {
public:
    CColorParticleAction(Engine::Color const& from, Engine::Color const& to, float duration);
    void Apply(CParticle& particle) override;
    void Update(float elapsed) override;

private:
    Engine::Color m_From;
    Engine::Color m_Difference;
    Engine::Color m_Current;
};

// Sets the particles' colour once, when its delay has run out.
class CDealyedColorParticleAction : public CTimedParticleAction {
public:
    CDealyedColorParticleAction(Engine::Color const& color, float delay);
    void Apply(CParticle& particle) override;
    void Update(float elapsed) override { Step(elapsed); }

private:
    Engine::Color m_Color;
};

// Blends each particle from one colour to another over the last time ms of
// its life (its whole life for a time of 0). Never finishes.
class CColorDecayParticleAction : public CParticleSystemAction {
public:
    CColorDecayParticleAction(Engine::Color const& from, Engine::Color const& to, int32_t time);
    void Apply(CParticle& particle) override;
    void Update(float) override { }

private:
    Engine::Color m_From;
    Engine::Color m_Difference;
    int32_t m_Time = 0;
};

// Turns each particle's velocity by its angular speed (radians) once a frame,
// whatever the frame's length. The point is kept but not used.
class CRotateNearPointParticleAction : public CParticleSystemAction {
public:
    explicit CRotateNearPointParticleAction(Engine::Vector2 const& point)
        : m_Point(point)
    {
    }
    void Apply(CParticle& particle) override;
    void Update(float) override { }

private:
    Engine::Vector2 m_Point;
};

}
