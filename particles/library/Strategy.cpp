#include "particles/library/Strategy.h"

#include <cmath>

#include "particles/library/Particle.h"

namespace gk::graphics {

float CStrategy::GetParameter(CParticle const&) const
{
    return -1.0f;
}

CTimeStrategy::CTimeStrategy(float start, float end)
    : m_Start(start)
    , m_End(end)
{
}

float CTimeStrategy::GetParameter(CParticle const& particle) const
{
    float const counter = particle.GetLifeCounter();
    if (counter <= m_Start)
        return -1.0f;
    if (counter >= m_End)
        return 1.0f;
    return static_cast<float>((counter - m_Start) / (m_End - m_Start));
}

CPeriodStrategy::CPeriodStrategy(float period, bool pingPong)
    : m_Period(period)
    , m_PingPong(pingPong)
{
}

float CPeriodStrategy::GetParameter(CParticle const& particle) const
{
    // A period of zero or below would divide by zero or run backwards; such a
    // strategy simply never acts.
    if (!(m_Period > 0.0f))
        return -1.0f;
    double const periods = static_cast<double>(particle.GetLifeCounter()) / m_Period;
    float const whole = std::floor(static_cast<float>(periods));
    float const fraction = static_cast<float>(periods - whole);
    if (!m_PingPong)
        return fraction;
    // The parity of the period index, taken on the float itself so that a
    // counter of many periods (or not a number) stays defined.
    return std::fmod(whole, 2.0f) == 0.0f ? 1.0f - fraction : fraction;
}

}
