/*
 * Changes a particle's position, size or colour over time. Update counts down a delay kept in the
 * action, then passes the particle, or its direct children in turn, to the virtual Apply. The
 * overrides here ask Parameter for a fraction k, stop when it is −1, and otherwise write an
 * interpolated value through the particle's setters. The rotating and scaling actions also record
 * a starting state on first use and keep it in the action, so it is shared by whatever particles
 * that action object serves.
 */
#include "particles/library/Action.h"

#include <cmath>
#include <cstdint>

#include "particles/library/Particle.h"
#include "particles/library/Strategy.h"

namespace gk::graphics {

namespace {

    // One colour channel between its start and end, kept to its low 8 bits; a
    // result that is not a finite integer (k not a number) gives 0.
    int32_t Channel(int32_t start, int32_t end, int32_t current, float k)
    {
        if (start == end)
            return current;
        // The difference is taken in 64 bits because end − start can overflow 32. From 0 to 255 at
        // k = 0.5 the value is 127.5, which the cast below cuts to 127.
        long double const value
            = static_cast<long double>(start) + static_cast<long double>(end - static_cast<int64_t>(start)) * k;
        // Casting a value outside the 64-bit range would be undefined; 9.0e18 lies just under that
        // limit of about 9.22e18.
        if (!std::isfinite(value) || std::fabs(value) >= 9.0e18L)
            return 0;
        // Out-of-range results wrap rather than clamp: 300 becomes 44 and −1 becomes 255.
        return static_cast<int32_t>(static_cast<int64_t>(value) & 0xFF);
    }

}

CAction::CAction(StrategyPointer const& strategy, float delay, bool forChilds, std::string const& name)
    : m_ForChilds(forChilds)
    , m_Name(name)
    , m_Strategy(strategy)
    , m_Delay(delay)
{
}

CAction::~CAction() = default;

void CAction::Update(ParticlePointer const& particle, float elapsed)
{
    m_Delay = m_Delay - elapsed;
    // Written as a negation so that a delay that is not a number also becomes 0. The update that
    // uses up the delay applies at once: with a delay of 100 and steps of 60, the first leaves 40
    // and the second acts.
    if (!(m_Delay > 0.0f))
        m_Delay = 0.0f;
    // Tested after the countdown, so the delay runs down even while the particle is empty.
    if (m_Delay > 0.0f || !particle)
        return;
    if (!m_ForChilds) {
        Apply(particle);
        return;
    }
    // This walks the particle's own child list, not a copy, so an Apply override must not add or
    // remove children of this particle.
    for (ParticlePointer const& child : particle->GetChilds()) {
        if (child)
            Apply(child);
    }
}

void CAction::Apply(ParticlePointer const&)
{
}

float CAction::Parameter(CParticle const& particle) const
{
    return m_Strategy ? m_Strategy->GetParameter(particle) : -1.0f;
}

CBezierMoveAction::CBezierMoveAction(StrategyPointer const& strategy, float delay, Engine::Vector2 const& start,
    Engine::Vector2 const& control1, Engine::Vector2 const& control2, Engine::Vector2 const& end, bool forChilds,
    std::string const& name)
    : CAction(strategy, delay, forChilds, name)
    , m_Start(start)
    , m_End(end)
    , m_Control1(control1)
    , m_Control2(control2)
{
}

void CBezierMoveAction::Apply(ParticlePointer const& particle)
{
    float const k = Parameter(*particle);
    // An inactive strategy returns exactly −1.0f, so the equality test is reliable here and in the
    // other overrides.
    if (k == -1.0f)
        return;
    // The four weights add up to 1. At k = 0.5 they are 0.125, 0.375, 0.375 and 0.125; at k = 0
    // only the start counts and at k = 1 only the end.
    float const u = 1.0f - k;
    float const w0 = u * u * u;
    float const w1 = static_cast<float>(3.0 * u * u * k);
    float const w2 = static_cast<float>(3.0 * u * k * k);
    float const w3 = k * k * k;
    particle->SetPosition(Engine::Vector2(w0 * m_Start.m_X + w1 * m_Control1.m_X + w2 * m_Control2.m_X + w3 * m_End.m_X,
        w0 * m_Start.m_Y + w1 * m_Control1.m_Y + w2 * m_Control2.m_Y + w3 * m_End.m_Y));
}

CRotateAction::CRotateAction(StrategyPointer const& strategy, float delay, Engine::Vector2 const& center,
    float startAngle, float endAngle, bool forChilds, std::string const& name)
    : CAction(strategy, delay, forChilds, name)
    , m_Center(center)
    , m_StartAngle(startAngle)
    , m_EndAngle(endAngle)
{
}

void CRotateAction::Apply(ParticlePointer const& particle)
{
    // The circle goes through the position found at the first application; a
    // particle never placed is still at (−1, −1) and is asked again next time.
    if (m_StartPos == Engine::Vector2(-1.0f, -1.0f))
        m_StartPos = particle->GetPosition();
    float const k = Parameter(*particle);
    if (k == -1.0f)
        return;
    // Degrees to radians with the game's 3.1415 for pi.
    float const degrees = static_cast<float>(m_StartAngle + k * (m_EndAngle - m_StartAngle) - 45.0);
    float const radians = static_cast<float>(degrees * 0.017452778294682503);
    // An interpolated angle of 135 turns by 90 degrees: an offset of (10, 0) from the centre
    // becomes about (0, 10).
    float const c = std::cos(radians);
    float const s = std::sin(radians);
    float const dx = m_StartPos.m_X - m_Center.m_X;
    float const dy = m_StartPos.m_Y - m_Center.m_Y;
    particle->SetPosition(Engine::Vector2(c * dx - s * dy + m_Center.m_X, c * dy + s * dx + m_Center.m_Y));
}

CScaleAction::CScaleAction(StrategyPointer const& strategy, float delay, float startFactor, float endFactor,
    bool forChilds, std::string const& name)
    : CAction(strategy, delay, forChilds, name)
    , m_StartFactor(startFactor)
    , m_EndFactor(endFactor)
{
}

void CScaleAction::Apply(ParticlePointer const& particle)
{
    // (−1, −1) marks a size not yet recorded. Both ends come from the size before this action
    // changes it, so the scaling does not compound from update to update. Size (10, 20) with
    // factors 0.5 and 2 runs from (5, 10) to (20, 40), and k = 0.5 gives (12.5, 25).
    if (m_Start == Engine::Vector2(-1.0f, -1.0f)) {
        Engine::Vector2 const size = particle->GetSize();
        m_End = Engine::Vector2(size.m_X * m_EndFactor, size.m_Y * m_EndFactor);
        m_Start = Engine::Vector2(size.m_X * m_StartFactor, size.m_Y * m_StartFactor);
    }
    float const k = Parameter(*particle);
    if (k == -1.0f)
        return;
    particle->SetSize(Lerp(m_Start, m_End, k));
}

CColorAction::CColorAction(StrategyPointer const& strategy, float delay, Engine::Color const& start,
    Engine::Color const& end, bool forChilds, std::string const& name)
    : CAction(strategy, delay, forChilds, name)
    , m_Start(start)
    , m_End(end)
{
}

void CColorAction::Apply(ParticlePointer const& particle)
{
    float const k = Parameter(*particle);
    if (k == -1.0f)
        return;
    // Read first because a channel with equal start and end is written back with its current
    // value.
    Engine::Color const current = particle->GetColor();
    particle->SetColor(Engine::Color(Channel(m_Start.m_Red, m_End.m_Red, current.m_Red, k),
        Channel(m_Start.m_Green, m_End.m_Green, current.m_Green, k),
        Channel(m_Start.m_Blue, m_End.m_Blue, current.m_Blue, k),
        Channel(m_Start.m_Alpha, m_End.m_Alpha, current.m_Alpha, k)));
}

CExecLuaAction::CExecLuaAction(StrategyPointer const& strategy, float delay, CLua* lua, std::string const& function,
    bool forChilds, std::string const& name)
    : CAction(strategy, delay, forChilds, name)
    , m_Lua(lua)
    , m_Function(function)
{
}

}
