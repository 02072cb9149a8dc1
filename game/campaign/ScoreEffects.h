#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Vector2.h"
#include "game/campaign/LevelEffects.h"

namespace Engine {
class Font;
}

namespace kelvo::level_effects {

// A score such as "+50" that drifts from where it was earned, sways sideways
// and fades out over the "floating_score" constants' time.
//
// FIXME: the score's colour and font constants come with the level-features
// issue; until then the text is drawn white in the font named by "font".
class CFloatingScoreEffect : public CLevelEffect {
public:
    CFloatingScoreEffect(int32_t score, Engine::Vector2 const& position);
    void Update(float elapsed) override;
    void Draw(Engine::Graphics& g) override;

    float m_Time = 0.0f;
    std::string m_Text;
    // Left edge and baseline of the text before the sway.
    Engine::Vector2 m_Pos;
    float m_Amplitude = 0.0f;
    Engine::Font* m_Font = nullptr;
};

}
