#pragma once

namespace gk::graphics {

class CParticle;

// The source of an action's parameter: 0 to 1 over the time the strategy
// describes, −1 while it is not active. A strategy keeps no state, so one may
// serve several actions and particles.
class CStrategy {
public:
    virtual ~CStrategy() = default;
    // The plain strategy is never active.
    virtual float GetParameter(CParticle const& particle) const;
};

// Active between two moments of the particle's life: −1 up to and at the start,
// rising linearly to 1 at the end, 1 after it.
class CTimeStrategy : public CStrategy {
public:
    CTimeStrategy(float start, float end);
    float GetParameter(CParticle const& particle) const override;

    float m_Start = 0.0f;
    float m_End = 0.0f;
};

// Repeats over a period of the particle's life: a sawtooth from 0 to 1, or with
// ping-pong a triangle that starts at 1, falls to 0 and rises again. A period
// of 0 or below is never active.
class CPeriodStrategy : public CStrategy {
public:
    CPeriodStrategy(float period, bool pingPong);
    float GetParameter(CParticle const& particle) const override;

    float m_Period = 0.0f;
    bool m_PingPong = false;
};

}
