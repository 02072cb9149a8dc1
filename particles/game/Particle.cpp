/*
 * Moves, ages and draws one sprite particle. Both ways of stepping it, frame by frame or in one
 * jump, advance the age first, then the motion, and end by deriving scale and tremble from the new
 * age. A particle past its life time is only flagged as dead here; whoever holds it has to take it
 * out.
 */
#include "particles/game/Particle.h"

#include <cmath>

#include "engine/graphics/Graphics.h"
#include "game/core/app/Random.h"

namespace kelvo {

CParticle::CParticle(std::string const& imageId, Engine::Vector2 const& position, float angle, int32_t lifeTime)
    : CImage(imageId, 0, 0)
    , m_Position(position)
    , m_Angle(angle)
    , m_LifeTime(lifeTime)
{
    if (Rand() % 2 == 1)
        AddFlags(MIRRORED);
    // Only the animation starts at random; the life time still counts from age 0.
    RandomizeTime();
}

CParticle::CParticle(CImage const& sprite, Engine::Vector2 const& position, float angle, int32_t lifeTime)
    : CImage(sprite)
    , m_Position(position)
    , m_Angle(angle)
    , m_LifeTime(lifeTime)
{
}

void CParticle::Age(float elapsed)
{
    m_Age += elapsed;
    if (m_LifeTime != 0 && static_cast<int32_t>(m_Age) >= m_LifeTime) {
        m_Dead = true;
        // Pins the age so that FollowAge ends exactly on the end scale instead of running past it.
        m_Age = static_cast<float>(m_LifeTime);
    }
}

void CParticle::FollowAge()
{
    // Without a life time there is no course to scale along: the particle
    // keeps its start scale.
    if (m_StartScale != m_EndScale) {
        // From scale 1 to 3 over 1000 ms, an age of 250 gives 0.25 * 2 + 1 = 1.5.
        float const scale = m_LifeTime == 0
            ? m_StartScale
            : m_Age / static_cast<float>(m_LifeTime) * (m_EndScale - m_StartScale) + m_StartScale;
        SetParticleScale(scale);
    }
    if (m_TremblePeriod != 0) {
        // The age wraps at the period: period 200 and age 250 give phase 50, a quarter turn, so
        // the offset is about the full amplitude.
        int32_t const phase = static_cast<int32_t>(m_Age) % m_TremblePeriod;
        float const turn = static_cast<float>(static_cast<float>(phase) / static_cast<float>(m_TremblePeriod) * 6.283f);
        m_TrembleOffset = std::sin(turn) * m_TrembleAmplitude;
    }
}

void CParticle::Update(float elapsed)
{
    Age(elapsed);
    CImage::Update(elapsed);
    float const seconds = elapsed / 1000.0f;
    // Speeds change before the position does: from rest, an acceleration of 100 over 100 ms gives
    // speed 10 and a move of 1, where move_in_time moves 0.5.
    m_Velocity.m_X += m_Acceleration.m_X * seconds;
    m_Velocity.m_Y += m_Acceleration.m_Y * seconds;
    m_AngularSpeed += m_AngularAcceleration * seconds;
    m_Position.m_X += m_Velocity.m_X * seconds;
    m_Position.m_Y += m_Velocity.m_Y * seconds;
    m_Angle += m_AngularSpeed * seconds;
    FollowAge();
}

void CParticle::move_in_time(int32_t elapsed)
{
    float const step = static_cast<float>(elapsed);
    Age(step);
    CImage::Update(step);
    float const seconds = step / 1000.0f;
    float const half = 0.5f * seconds * seconds;
    // Position and angle come before the speeds below, since the formula needs the speeds from the
    // start of the step.
    m_Position.m_X += m_Velocity.m_X * seconds + m_Acceleration.m_X * half;
    m_Position.m_Y += m_Velocity.m_Y * seconds + m_Acceleration.m_Y * half;
    m_Angle += m_AngularAcceleration * half + m_AngularSpeed * seconds;
    m_Velocity.m_X += m_Acceleration.m_X * seconds;
    m_Velocity.m_Y += m_Acceleration.m_Y * seconds;
    m_AngularSpeed += m_AngularAcceleration * seconds;
    FollowAge();
}

void CParticle::Draw(Engine::Graphics& g)
{
    // Leaves before PushState, so that each push keeps its matching pop.
    if (m_Color.GetAlpha() == 0)
        return;
    g.PushState();
    if (!(m_Color == Engine::Color(255, 255, 255, 255))) {
        g.SetTintImages(true);
        g.SetColor(m_Color);
    }
    int32_t const x = static_cast<int32_t>(m_Position.m_X + m_TrembleOffset);
    int32_t const y = static_cast<int32_t>(m_Position.m_Y);
    if (m_Angle == 0.0f)
        CImage::Draw(g, x, y);
    else
        DrawTransformed(g, x, y, m_Angle, -1, -1);
    g.PopState();
}

void CParticle::set_scaling(float start, float end)
{
    m_StartScale = start;
    m_EndScale = end;
    // Needed when start and end are equal, as FollowAge then leaves the scale alone.
    SetParticleScale(start);
}

void CParticle::set_tremble(int32_t period, float amplitude)
{
    m_TremblePeriod = period;
    m_TrembleAmplitude = amplitude;
    m_TrembleOffset = 0.0f;
}

void CParticle::SetParticleScale(float scale)
{
    m_ParticleScale = scale;
    SetScale(scale);
}

}
