/*
 * Floats a text from a rectangle, swaying sideways while it fades out. Update advances the height
 * and the clock; Draw derives opacity and sway from the clock and changes nothing in the effect.
 * Speed, duration and period come from g_FloatingText at each call, but the amplitude is fixed at
 * construction.
 */
#include "game/campaign/TextEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "game/campaign/LevelEffectSettings.h"
#include "game/core/app/Random.h"
#include "game/core/windows/WindowSupport.h"

namespace kelvo::level_effects {

// A random sign on the amplitude lets the sway begin to either side.
CFloatingTextEffect::CFloatingTextEffect(
    std::string const& text, Engine::Rect const& rect, Engine::Color const& color, std::string const& fontId)
    : m_Text(text)
    , m_Amplitude(static_cast<float>(g_FloatingText.m_Amplitude) * (Rand() % 2 != 0 ? -1.0f : 1.0f))
    , m_Font(FindFontResource(fontId))
    , m_Rect(rect)
    , m_OverlayFont(FindFontResource("FONT_TEXT_COMBO_"))
    , m_HasOverlay(fontId == "FONT_TEXT_COMBO")
    , m_Color(color)
{
    // Centred on the rectangle, also when wider than it.
    int32_t const width = m_Font ? m_Font->StringWidth(text) : 0;
    int32_t const half = std::abs((width - rect.m_Width) / 2);
    // In a rectangle at 100 that is 200 wide, a text of 120 starts at 140 and one of 260 at 70;
    // both are centred on 200.
    m_Pos.m_X = static_cast<float>(width >= rect.m_Width ? rect.m_X - half : rect.m_X + half);
    m_Pos.m_Y = static_cast<float>(rect.m_Y);
}

void CFloatingTextEffect::Update(float elapsed)
{
    FloatingTextSettings const& s = g_FloatingText;
    // The speed is per second, elapsed in milliseconds.
    m_Pos.m_Y += s.m_VerticalVel * elapsed / 1000.0f;
    m_Time += elapsed;
    if (m_Time >= static_cast<float>(s.m_Time)) {
        m_Finished = true;
        m_Time = static_cast<float>(s.m_Time);
    }
}

void CFloatingTextEffect::Draw(Engine::Graphics& g)
{
    FloatingTextSettings const& s = g_FloatingText;
    if (!m_Font || s.m_Time <= 0 || s.m_Period <= 0)
        return;
    g.PushState();
    float const t = std::clamp(m_Time / static_cast<float>(s.m_Time), 0.0f, 1.0f);
    // Halfway through, a colour alpha of 255 gives 127.
    int32_t const alpha = static_cast<int32_t>(std::floor((1.0f - t) * static_cast<float>(m_Color.m_Alpha)));
    // At 1250 ms with a period of 1000 the phase is 0.25, the full amplitude to one side. The
    // check above keeps the period from being zero here.
    float const phase = static_cast<float>(static_cast<int32_t>(m_Time) % s.m_Period) / static_cast<float>(s.m_Period);
    int const x = static_cast<int>(m_Pos.m_X + m_Amplitude * std::sin(phase * 6.283f));
    int const y = static_cast<int>(m_Pos.m_Y);
    g.SetColor(Engine::Color(m_Color.m_Red, m_Color.m_Green, m_Color.m_Blue, alpha));
    g.SetFont(m_Font);
    g.DrawString(m_Text, x, y);
    if (m_HasOverlay && m_OverlayFont) {
        // The overlay repeats the text in white at the same place and opacity, so both layers fade
        // together.
        g.SetColor(Engine::Color(255, 255, 255, alpha));
        g.SetFont(m_OverlayFont);
        g.DrawString(m_Text, x, y);
    }
    g.PopState();
}

}
