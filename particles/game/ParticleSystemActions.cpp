/*
 * Changes the colour or velocity of particles, with one action object shared by many of them. The
 * system calls Update once a frame to advance an action's clock, then Apply for each particle, and
 * only then drops the action if it has finished, so its last state still reaches the particles.
 * The decay and rotation actions keep no clock and work from each particle's own values.
 */
#include "particles/game/ParticleSystemActions.h"

#include <algorithm>
#include <cmath>

#include "particles/game/Particle.h"

namespace kelvo {

namespace {

    // Spans can be negative, 255 to 0 gives -255, and Blend relies on that sign to fade downwards.
    Engine::Color Difference(Engine::Color const& from, Engine::Color const& to)
    {
        return Engine::Color(to.GetRed() - from.GetRed(), to.GetGreen() - from.GetGreen(),
            to.GetBlue() - from.GetBlue(), to.GetAlpha() - from.GetAlpha());
    }

    // from + difference x f per channel, truncated toward zero.
    Engine::Color Blend(Engine::Color const& from, Engine::Color const& difference, float f, bool clampAtZero)
    {
        auto channel = [f, clampAtZero](int32_t start, int32_t span) {
            // Start 255, span -255 and f 0.5 give 127.5, stored as 127.
            int32_t const value = static_cast<int32_t>(static_cast<float>(start) + static_cast<float>(span) * f);
            return clampAtZero ? std::max(value, 0) : value;
        };
        return Engine::Color(channel(from.GetRed(), difference.GetRed()),
            channel(from.GetGreen(), difference.GetGreen()), channel(from.GetBlue(), difference.GetBlue()),
            channel(from.GetAlpha(), difference.GetAlpha()));
    }

}

void CTimedParticleAction::Step(float elapsed)
{
    m_Elapsed += elapsed;
    if (m_Elapsed >= m_Duration) {
        m_Finished = true;
        // Holds the clock at the duration so the progress cannot pass 1: two steps of 600 ms
        // against 1000 give 1, not 1.2.
        m_Elapsed = m_Duration;
    }
    // A duration of 0 (or less) is over at once: the action's target holds.
    m_Progress = m_Duration > 0.0f ? m_Elapsed / m_Duration : 1.0f;
}

CColorParticleAction::CColorParticleAction(Engine::Color const& from, Engine::Color const& to, float duration)
    : CTimedParticleAction(duration)
    , m_From(from)
    , m_Difference(Difference(from, to))
    , m_Current(from)
{
}

void CColorParticleAction::Update(float elapsed)
{
    Step(elapsed);
    // Blends from the start colour each time, not from the last result, so truncation does not add
    // up over the frames.
    m_Current = Blend(m_From, m_Difference, m_Progress, false);
}

void CColorParticleAction::Apply(CParticle& particle)
{
    particle.m_Color = m_Current;
}

CDealyedColorParticleAction::CDealyedColorParticleAction(Engine::Color const& color, float delay)
    : CTimedParticleAction(delay)
    , m_Color(color)
{
}

void CDealyedColorParticleAction::Apply(CParticle& particle)
{
    // The update that ends the delay sets the flag, this round colours the particles present, and
    // the system then drops the action. Particles emitted later keep their own colour.
    if (m_Finished)
        particle.m_Color = m_Color;
}

CColorDecayParticleAction::CColorDecayParticleAction(Engine::Color const& from, Engine::Color const& to, int32_t time)
    : m_From(from)
    , m_Difference(Difference(from, to))
    , m_Time(time)
{
}

void CColorDecayParticleAction::Apply(CParticle& particle)
{
    int32_t const lifeTime = particle.get_lifetime();
    int32_t const remaining = lifeTime - particle.GetAge();
    // With time 500 and life time 2000 the colour is left alone up to age 1500; at age 1750, 250
    // ms remain and f is 0.5.
    if (m_Time != 0 && remaining >= m_Time)
        return;
    int32_t const time = m_Time != 0 ? m_Time : lifeTime;
    // With no time to blend over (time and life time 0) the target holds.
    float f = time != 0 ? static_cast<float>(1.0 - static_cast<double>(remaining) / static_cast<double>(time)) : 1.0f;
    // A particle without a life time has minus its age remaining, so with a positive time f is 1
    // or more and the target colour shows from the start.
    f = std::clamp(f, 0.0f, 1.0f);
    particle.m_Color = Blend(m_From, m_Difference, f, true);
}

void CRotateNearPointParticleAction::Apply(CParticle& particle)
{
    float const c = std::cos(particle.m_AngularSpeed);
    float const s = std::sin(particle.m_AngularSpeed);
    Engine::Vector2& velocity = particle.m_Velocity;
    // Both components are worked out from the old velocity before it is replaced. The speed stays
    // the same and only the direction turns: 1.57 takes (10, 0) to about (0, 10).
    velocity = Engine::Vector2(c * velocity.m_X - s * velocity.m_Y, s * velocity.m_X + c * velocity.m_Y);
}

}
