/*
 * Floats a text that starts centred on a rectangle, in the caller's colour and font. The
 * constructor measures the text to find its left edge; Update and Draw then pass the shared
 * g_FloatingText settings to the base class, which does the motion and the fade.
 */
#include "game/play/effects/TextEffects.h"

#include <cstdlib>

#include "engine/graphics/Font.h"
#include "game/campaign/LevelEffectSettings.h"
#include "game/core/windows/WindowSupport.h"

namespace kelvo::level_effects {

CFloatingTextEffect::CFloatingTextEffect(
    std::string const& text, Engine::Rect const& rect, Engine::Color const& color, std::string const& fontId)
    : CFloatingEffect(text, Engine::Vector2(), static_cast<float>(g_FloatingText.m_Amplitude), FindFontResource(fontId))
    , m_Rect(rect)
    , m_OverlayFont(FindFontResource("FONT_TEXT_COMBO_"))
    , m_HasOverlay(fontId == "FONT_TEXT_COMBO")
    , m_Color(color)
{
    // Centred on the rectangle, also when wider than it.
    int32_t const width = m_Font ? m_Font->StringWidth(text) : 0;
    // For a rectangle at x 20 and 160 wide, a text 100 wide gives half 30 and starts at 50; one
    // 200 wide gives half 20 and starts at 0.
    int32_t const half = std::abs((width - rect.m_Width) / 2);
    m_Pos.m_X = static_cast<float>(width >= rect.m_Width ? rect.m_X - half : rect.m_X + half);
    m_Pos.m_Y = static_cast<float>(rect.m_Y);
}

void CFloatingTextEffect::Update(float elapsed)
{
    // The text was measured in its font: without one there is nothing to
    // show.
    if (!m_Font) {
        m_Finished = true;
        return;
    }
    Move(elapsed, g_FloatingText.m_VerticalVel, static_cast<float>(g_FloatingText.m_Time), g_FloatingText.m_Period);
}

void CFloatingTextEffect::Draw(Engine::Graphics& g)
{
    DrawFading(g, m_Color, static_cast<float>(g_FloatingText.m_Time), g_FloatingText.m_Period,
        m_HasOverlay ? m_OverlayFont : nullptr);
}

}
