#pragma once

#include <cstdint>

#include "engine/support/Vector2.h"
#include "game/core/sprites/Image.h"
#include "game/play/effects/LevelEffects.h"

namespace kelvo::level_effects {

// A copy of a sprite that fades out in place over a time (a clicked bird). The
// copy is the effect's own, so the sprite it came from may go at once.
class CFadeImageEffect : public CLevelEffect {
public:
    CFadeImageEffect(CImage const& image, Engine::Vector2 const& position, int32_t time);

    void Update(float elapsed) override;
    void Draw(Engine::Graphics& g) override;

    CImage m_Image;
    float m_TimeLeft;
    float m_TotalTime;
};

}
