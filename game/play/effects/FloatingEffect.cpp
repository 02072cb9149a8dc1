/*
 * Moves and draws a fading line of text for the derived effects, which pass their settings in on
 * each call. Move advances the height and the elapsed time in m_Time; DrawFading derives the alpha
 * and the sway from them and changes nothing in the effect. Both must be given the same time, or
 * the text would not reach alpha 0 just as the effect ends.
 */
#include "game/play/effects/FloatingEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Graphics.h"
#include "game/core/app/Random.h"

namespace kelvo::level_effects {

CFloatingEffect::CFloatingEffect(
    std::string const& text, Engine::Vector2 const& position, float amplitude, Engine::Font* font)
    : m_Text(text)
    , m_Pos(position)
    , m_Amplitude(amplitude * (Rand() % 2 != 0 ? -1.0f : 1.0f))
    , m_Font(font)
{
}

void CFloatingEffect::Move(float elapsed, float verticalVel, float time, int32_t period)
{
    if (time <= 0.0f || period <= 0) {
        m_Finished = true;
        return;
    }
    m_Pos.m_Y += verticalVel * elapsed / 1000.0f;
    m_Time += elapsed;
    if (m_Time >= time) {
        m_Finished = true;
        m_Time = time;
    }
}

int32_t CFloatingEffect::GetAlpha(int32_t colorAlpha, float time) const
{
    // With 250 of 1000 ms gone and a colour alpha of 255 this gives floor(0.75 * 255) = 191.
    float const t = std::clamp(m_Time / time, 0.0f, 1.0f);
    return static_cast<int32_t>(std::floor((1.0f - t) * static_cast<float>(colorAlpha)));
}

void CFloatingEffect::DrawFading(
    Engine::Graphics& g, Engine::Color const& color, float time, int32_t period, Engine::Font* overlay) const
{
    if (!m_Font || time <= 0.0f)
        return;
    g.PushState();
    int32_t const alpha = GetAlpha(color.m_Alpha, time);
    // The remainder is taken on whole milliseconds; 6.283 stands for a turn.
    float const phase
        = period > 0 ? static_cast<float>(static_cast<int32_t>(m_Time) % period) / static_cast<float>(period) : 0.0f;
    // The sway goes into the drawn x only; m_Pos.m_X stays as it was, so the offset cannot build
    // up from frame to frame.
    int const x = static_cast<int>(m_Pos.m_X + m_Amplitude * std::sin(phase * 6.283f));
    int const y = static_cast<int>(m_Pos.m_Y);
    g.SetColor(Engine::Color(color.m_Red, color.m_Green, color.m_Blue, alpha));
    g.SetFont(m_Font);
    g.DrawString(m_Text, x, y);
    if (overlay) {
        g.SetColor(Engine::Color(255, 255, 255, alpha));
        g.SetFont(overlay);
        g.DrawString(m_Text, x, y);
    }
    g.PopState();
}

}
