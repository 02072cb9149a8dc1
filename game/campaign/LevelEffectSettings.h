#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"

namespace kelvo::level_effects {

// The tuning of the level effects whose constants groups are read once after
// the constants load (a missing key reads as 0 or empty). The readers enter
// themselves with RegisterEffectSettingsReaders at start-up.

// "level_start_effect": times in ms since the start effect began.
struct LevelStartSettings {
    float m_StartDropLevel = 0.0f;
    float m_StartDropLocation = 0.0f;
    float m_StartDropDown = 0.0f;
    float m_DropTime = 0.0f;
    float m_DropPause = 0.0f;
    float m_StartVel = 0.0f;
    Engine::Vector2 m_DropCoords;
};

// "level_complete_effect": times in ms since the complete effect began.
struct LevelCompleteSettings {
    int32_t m_StartFade = 0;
    int32_t m_FadeTime = 0;
    int32_t m_StartFlash = 0;
    int32_t m_MinFlashDelay = 0;
    int32_t m_MaxFlashDelay = 0;
    int32_t m_GridFadeStart = 0;
    int32_t m_GridFadeTime = 0;
    int32_t m_StartDrop = 0;
    int32_t m_DropTime = 0;
    int32_t m_DropPause = 0;
    float m_StartVel = 0.0f;
    Engine::Vector2 m_DropCoords;
    // Texts as written, "$" references resolved when an effect takes them.
    std::string m_DropText;
    std::string m_DropWinText;
    std::string m_DropTimeUpText;
    int32_t m_CompleteTime = 0;
    int32_t m_BreakTime = 0;
};

// The motion of a floating text: "floating_text_combo".
struct FloatingTextSettings {
    int32_t m_Time = 0;
    // Pixels per second, positive downwards.
    float m_VerticalVel = 0.0f;
    int32_t m_Period = 0;
    int32_t m_Amplitude = 0;
};

// "floating_score": the motion of a floating score, its colour ("%i %i %i %i":
// red, green, blue, alpha) and its font's resource id.
struct FloatingScoreSettings : FloatingTextSettings {
    Engine::Color m_Color;
    std::string m_Font;
};

// "pearl_effect": the flight of a pearl to the pearl counter.
struct PearlEffectSettings {
    Engine::Vector2 m_TargetPos;
    int32_t m_Time = 0;
    std::string m_Image;
    float m_Scale = 0.0f;
};

extern LevelStartSettings g_LevelStart;
extern LevelCompleteSettings g_LevelComplete;
extern FloatingTextSettings g_FloatingText;
extern FloatingScoreSettings g_FloatingScore;
extern PearlEffectSettings g_PearlEffect;

// Enters the readers of the five groups above into the constants registry.
void RegisterEffectSettingsReaders();

}
