#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"
#include "particles/library/Particle.h"

class CLua;

namespace gk::graphics {

class CStrategy;

// start + (end − start) × k, component by component.
inline Engine::Vector2 Lerp(Engine::Vector2 const& start, Engine::Vector2 const& end, float k)
{
    return Engine::Vector2(start.m_X + (end.m_X - start.m_X) * k, start.m_Y + (end.m_Y - start.m_Y) * k);
}

// A timed change of a particle: it waits out its delay, then at every update
// sets one property of the particle (or of each of its children) from its
// strategy's parameter. A parameter of −1, or no strategy, leaves the particle
// alone. The plain action changes nothing.
class CAction {
public:
    using ParticlePointer = boost::shared_ptr<CParticle>;
    using StrategyPointer = boost::shared_ptr<CStrategy>;

    CAction(StrategyPointer const& strategy, float delay, bool forChilds, std::string const& name);
    virtual ~CAction();

    // Counts the delay down by the elapsed milliseconds and, once it has run
    // out, applies to the particle or to each of its children. An empty
    // particle is left alone.
    virtual void Update(ParticlePointer const& particle, float elapsed);

    std::string const& GetName() const { return m_Name; }
    float GetDelay() const { return m_Delay; }

protected:
    virtual void Apply(ParticlePointer const& particle);
    // The strategy's parameter for the particle, or −1 without a strategy.
    float Parameter(CParticle const& particle) const;

private:
    bool m_ForChilds = false;
    std::string m_Name;
    StrategyPointer m_Strategy;
    float m_Delay = 0.0f;
};

// Sets one vector property of the particle (its position through SetPosition,
// or its size) on the line from start to end.
template <void (CParticle::*Setter)(Engine::Vector2 const&)>
class CLineAction : public CAction {
public:
    CLineAction(StrategyPointer const& strategy, float delay, Engine::Vector2 const& start, Engine::Vector2 const& end,
        bool forChilds, std::string const& name)
        : CAction(strategy, delay, forChilds, name)
        , m_Start(start)
        , m_End(end)
    {
    }

protected:
    void Apply(ParticlePointer const& particle) override
    {
        float const k = Parameter(*particle);
        if (k != -1.0f)
            ((*particle).*Setter)(Lerp(m_Start, m_End, k));
    }

private:
    Engine::Vector2 m_Start;
    Engine::Vector2 m_End;
};

using CMoveAction = CLineAction<&CParticle::SetPosition>;
using CSizeAction = CLineAction<&CParticle::SetSize>;

// Places the particle on the cubic Bezier curve from start to end.
class CBezierMoveAction : public CAction {
public:
    CBezierMoveAction(StrategyPointer const& strategy, float delay, Engine::Vector2 const& start,
        Engine::Vector2 const& control1, Engine::Vector2 const& control2, Engine::Vector2 const& end, bool forChilds,
        std::string const& name);

protected:
    void Apply(ParticlePointer const& particle) override;

private:
    Engine::Vector2 m_Start;
    Engine::Vector2 m_End;
    Engine::Vector2 m_Control1;
    Engine::Vector2 m_Control2;
};

// Moves the particle on the circle about the centre through the position it
// had when the action first applied; at an interpolated angle of 45 degrees it
// is at that position.
class CRotateAction : public CAction {
public:
    CRotateAction(StrategyPointer const& strategy, float delay, Engine::Vector2 const& center, float startAngle,
        float endAngle, bool forChilds, std::string const& name);

protected:
    void Apply(ParticlePointer const& particle) override;

private:
    Engine::Vector2 m_Center;
    float m_StartAngle = 0.0f;
    float m_EndAngle = 0.0f;
    Engine::Vector2 m_StartPos{ -1.0f, -1.0f };
};

// Scales the size the particle had when the action first applied from the start
// factor to the end factor; the particle's scale field is not touched.
class CScaleAction : public CAction {
public:
    CScaleAction(StrategyPointer const& strategy, float delay, float startFactor, float endFactor, bool forChilds,
        std::string const& name);

protected:
    void Apply(ParticlePointer const& particle) override;

private:
    Engine::Vector2 m_Start{ -1.0f, -1.0f };
    Engine::Vector2 m_End{ -1.0f, -1.0f };
    float m_StartFactor = 0.0f;
    float m_EndFactor = 0.0f;
};

// Fades the colour from start to end; a channel whose start and end are equal
// keeps the particle's own value.
class CColorAction : public CAction {
public:
    CColorAction(StrategyPointer const& strategy, float delay, Engine::Color const& start, Engine::Color const& end,
        bool forChilds, std::string const& name);

protected:
    void Apply(ParticlePointer const& particle) override;

private:
    Engine::Color m_Start;
    Engine::Color m_End;
};

// Names a script function; it changes nothing in the particle and calls
// nothing. The script state is borrowed and never read.
class CExecLuaAction : public CAction {
public:
    CExecLuaAction(StrategyPointer const& strategy, float delay, CLua* lua, std::string const& function, bool forChilds,
        std::string const& name);

    CLua* GetLua() const { return m_Lua; }
    std::string const& GetFunction() const { return m_Function; }

private:
    CLua* m_Lua = nullptr;
    std::string m_Function;
};

}
