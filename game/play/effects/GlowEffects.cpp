/*
 * Lights an element with short-lived light sources on a circle around it, and adds two timers that
 * draw nothing themselves. Update runs the remaining milliseconds down and sets m_Finished when
 * they are used up. DrawOver turns the time left into an alpha, and for the circling light into an
 * angle as well, then passes each light to CElement::DrawLight. Drawing never advances the time,
 * so the glow changes only with Update.
 */
#include "game/play/effects/GlowEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Graphics.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/play/effects/LightSource.h"
#include "game/play/element/Element.h"

namespace kelvo::element_effects {

namespace {

    constexpr float kFullTurn = 6.283f;

    // Eight lights on a circle around the element, each used for one light draw.
    void DrawEightLights(Engine::Graphics& g, CElement& element, float radius, float phase, Engine::Color const& color)
    {
        // Neighbouring lights stand an eighth of a turn apart, about 0.785 radians, and phase
        // turns the whole ring. Each light is destroyed at the end of its pass, so nothing may
        // hold on to it after DrawLight.
        for (int i = 0; i < 8; ++i) {
            float const angle = static_cast<float>(i) * kFullTurn * 0.125f + phase;
            CLightSource const light(Engine::Vector2(element.m_Pos.m_X + radius * std::cos(angle),
                                         element.m_Pos.m_Y + radius * std::sin(angle)),
                color);
            element.DrawLight(g, light);
        }
    }

}

bool CountDown(float& left, float elapsed)
{
    left -= elapsed;
    // Exactly 0 left counts as run out. An overshoot is cut to 0, so a draw after the end gets
    // alpha 0 from a fading glow and not a negative time.
    if (left > 0.0f)
        return false;
    left = 0.0f;
    return true;
}

int32_t GlowAlpha(float total, float fade, float left, int32_t peak)
{
    // With total 400, fade 200 and peak 60, 300 ms left lie in the fade-in: 100 * 255 / 200 is cut
    // to 127, and 127 / 255 * 60 to 29. At 200 ms left neither test holds and the result is the
    // peak, 60. Where the two fades overlap, the fade-out is tested last and wins.
    int32_t alpha = 255;
    if (static_cast<int32_t>(left) > static_cast<int32_t>(total - fade))
        alpha = static_cast<int32_t>((total - left) * 255.0f / fade);
    if (fade > left)
        alpha = static_cast<int32_t>(left * 255.0f / fade);
    alpha = std::clamp(alpha, 0, 255);
    return static_cast<int32_t>(static_cast<float>(alpha) / 255.0f * static_cast<float>(peak));
}

COnInsertEffect::COnInsertEffect(CElement& element)
    : COnInsertEffect(element, 400, 200)
{
}

// The draw angle is read once, here, so the ring keeps this phase even if the element turns later.
COnInsertEffect::COnInsertEffect(CElement& element, int32_t time, int32_t fadeTime)
    : m_Time(time)
    , m_FadeTime(fadeTime)
    , m_TimeLeft(static_cast<float>(time))
    , m_Phase(element.GetDrawAngle())
{
}

void COnInsertEffect::Update(float elapsed, CElement&)
{
    if (CountDown(m_TimeLeft, elapsed))
        m_Finished = true;
}

int32_t COnInsertEffect::GetLightAlpha() const
{
    // Without a fade time neither fade applies: the glow stays at its peak.
    return GlowAlpha(static_cast<float>(m_Time), static_cast<float>(m_FadeTime), m_TimeLeft, 60);
}

void COnInsertEffect::DrawOver(Engine::Graphics& g, CElement& element)
{
    g.PushState();
    DrawEightLights(g, element, 500.0f, m_Phase, Engine::Color(255, 255, 255, GetLightAlpha()));
    g.PopState();
}

namespace {

    int32_t ComboConstant(char const* name)
    {
        // Starts at 0, so an entry that GetInt leaves unwritten counts as 0 ms.
        int32_t value = 0;
        CConstants::Instance().GetInt("combo_effect", name, value);
        return value;
    }

}

COnComboEffect::COnComboEffect(CElement& element)
    : COnInsertEffect(element, ComboConstant("time"), ComboConstant("fade_time"))
{
}

CBlinkEffect::CBlinkEffect(CElement& element, int32_t time)
    : m_Time(static_cast<float>(time))
    , m_TimeLeft(static_cast<float>(time))
    , m_Phase(element.GetDrawAngle())
    , m_Sign(Rand() % 2 != 0 ? -1 : 1)
{
}

void CBlinkEffect::Update(float elapsed, CElement&)
{
    if (CountDown(m_TimeLeft, elapsed))
        m_Finished = true;
}

int32_t CBlinkEffect::GetLightAlpha() const
{
    return GlowAlpha(m_Time, 150.0f, m_TimeLeft, 128);
}

float CBlinkEffect::GetLightAngle() const
{
    // Runs from a full turn away back to m_Phase, on the side given by m_Sign: with 250 of 1000 ms
    // left and sign 1, the light stands 1.571 radians past the phase.
    return m_TimeLeft / m_Time * static_cast<float>(m_Sign) * kFullTurn + m_Phase;
}

void CBlinkEffect::DrawOver(Engine::Graphics& g, CElement& element)
{
    g.PushState();
    float const angle = GetLightAngle();
    CLightSource const light(
        Engine::Vector2(element.m_Pos.m_X + 500.0f * std::cos(angle), element.m_Pos.m_Y + 500.0f * std::sin(angle)),
        Engine::Color(255, 255, 255, GetLightAlpha()));
    element.DrawLight(g, light);
    g.PopState();
}

CLightenEffect::CLightenEffect(CElement&, Engine::Color const& color, int32_t time)
    : m_Time(static_cast<float>(time))
    , m_TimeLeft(static_cast<float>(time))
    , m_Color(color)
{
}

void CLightenEffect::Update(float elapsed, CElement&)
{
    m_TimeLeft -= elapsed;
    if (m_TimeLeft <= 0.0f)
        m_Finished = true;
}

void CLightenEffect::DrawOver(Engine::Graphics& g, CElement& element)
{
    // Update does not cut the time left to 0 here, so a finished effect may hold a negative one.
    if (m_Finished)
        return;
    float const half = 0.5f * m_Time;
    // k climbs from 0 to 1 at half time and falls back to 0: of 400 ms, both 300 and 100 ms left
    // give 0.5.
    float const k = m_TimeLeft > half ? (m_Time - m_TimeLeft) / half : m_TimeLeft / half;
    int32_t const alpha = std::clamp(static_cast<int32_t>(static_cast<float>(m_Color.m_Alpha) * k), 0, 255);
    DrawEightLights(g, element, 400.0f, 0.0f, Engine::Color(m_Color.m_Red, m_Color.m_Green, m_Color.m_Blue, alpha));
}

CDelayedEffect::CDelayedEffect(float delay, ElementEffectPtr inner)
    : m_DelayLeft(delay)
    , m_Inner(std::move(inner))
{
}

void CDelayedEffect::Update(float elapsed, CElement& element)
{
    // Keeps a further Update after the delay from adding the same inner effect twice.
    if (m_Finished)
        return;
    m_DelayLeft -= elapsed;
    if (m_DelayLeft <= 0.0f) {
        // The inner effect was built before the delay, so whatever its constructor read, such as a
        // draw angle, dates from then.
        element.AddEffect(m_Inner);
        m_Finished = true;
    }
}

COnInsertWaterElementEffect::COnInsertWaterElementEffect(CElement&, int32_t a, int32_t b)
    : m_TimeLeft(static_cast<float>(a + b))
{
}

void COnInsertWaterElementEffect::Update(float elapsed, CElement&)
{
    if (CountDown(m_TimeLeft, elapsed))
        m_Finished = true;
}

}
