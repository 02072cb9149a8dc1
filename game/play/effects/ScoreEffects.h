#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Vector2.h"
#include "game/play/effects/FloatingEffect.h"

namespace Engine {
class Font;
}

namespace kelvo::level_effects {

// A score such as "+50" that drifts from where it was earned, sways sideways
// and fades out, with the motion, colour and font of "floating_score". A font
// id that names no font leaves the score undrawn.
class CFloatingScoreEffect : public CFloatingEffect {
public:
    CFloatingScoreEffect(int32_t score, Engine::Vector2 const& position);
    void Update(float elapsed) override;
    void Draw(Engine::Graphics& g) override;
};

}
