#pragma once

#include <cstdint>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"
#include "game/play/effects/LevelEffects.h"
#include "particles/game/ParticleSystem.h"

namespace kelvo {

class CElement;

namespace level_effects {

    // A burst of shards that shoot up from a piece taken out of play and fall
    // back, coloured by the piece type's "spread_effect" constant (opaque
    // black without one) and fading over their life: three per cell of the
    // piece's shape times the factor, at least six and at most the limit (-1:
    // no limit). The origin is the given position, or the piece's own when a
    // coordinate of it is -1. It ends with its last shard.
    class CSpreadEffect : public CLevelEffect {
    public:
        CSpreadEffect(
            CElement const& element, int32_t life, Engine::Vector2 const& position, float factor, int32_t limit);
        void Update(float elapsed) override;
        void Draw(Engine::Graphics& g) override;

        // The number of shards for a shape of that many cells.
        static int32_t ShardCount(int32_t cells, float factor, int32_t limit);
        // The shards' colour for a piece type.
        static Engine::Color GetColor(int32_t type);

        CParticleSystem m_Particles;
    };

}

}
