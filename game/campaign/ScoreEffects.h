#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Vector2.h"
#include "game/campaign/FloatingEffect.h"

namespace Engine {
class Font;
}

namespace kelvo::level_effects {

// A score such as "+50" that drifts from where it was earned, sways sideways
// and fades out over the "floating_score" constants' time.
//
// FIXME: the score's colour and font constants come with the level-features
// issue; until then the text is drawn white in the font named by "font".
class CFloatingScoreEffect : public CFloatingEffect {
public:
    CFloatingScoreEffect(int32_t score, Engine::Vector2 const& position);
    void Update(float elapsed) override;
    void Draw(Engine::Graphics& g) override;
};

}
