/*
 * Turns a score into signed text and floats it with the shared g_FloatingScore settings. These are
 * read again on every Update and Draw, so a change to them also reaches scores already on screen;
 * only amplitude and font are fixed at construction.
 */
#include "game/play/effects/ScoreEffects.h"

#include <cstdlib>

#include "game/campaign/LevelEffectSettings.h"
#include "game/core/windows/WindowSupport.h"

namespace kelvo::level_effects {

namespace {

    // "+50", "-20", or "0".
    std::string ScoreText(int32_t score)
    {
        if (score > 0)
            return "+" + std::to_string(score);
        // Widened to 64 bits first, because the lowest int32_t has no positive counterpart in 32
        // bits.
        if (score < 0)
            return "-" + std::to_string(std::abs(static_cast<int64_t>(score)));
        return "0";
    }

}

CFloatingScoreEffect::CFloatingScoreEffect(int32_t score, Engine::Vector2 const& position)
    : CFloatingEffect(ScoreText(score), position, static_cast<float>(g_FloatingScore.m_Amplitude),
        FindFontResource(g_FloatingScore.m_Font))
{
}

void CFloatingScoreEffect::Update(float elapsed)
{
    Move(elapsed, g_FloatingScore.m_VerticalVel, static_cast<float>(g_FloatingScore.m_Time), g_FloatingScore.m_Period);
}

void CFloatingScoreEffect::Draw(Engine::Graphics& g)
{
    DrawFading(
        g, g_FloatingScore.m_Color, static_cast<float>(g_FloatingScore.m_Time), g_FloatingScore.m_Period, nullptr);
}

}
