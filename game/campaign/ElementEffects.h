#pragma once

#include <cstdint>

#include "engine/support/Vector2.h"
#include "game/campaign/LevelEffects.h"

namespace kelvo {

class CElement;

namespace level_effects {

    // A burst of shards that shoot up from a piece taken out of play and fall
    // back: about three per cell of the piece's shape times the factor, at
    // least six and at most the limit (-1: no limit). The origin is the given
    // position, or the piece's own when a coordinate of it is -1.
    //
    // FIXME: the shards themselves (particles of IMAGE_EFFECTS_SPREAD coloured
    // by the "spread_effect" constants) come with the level-features issue;
    // until then the effect lasts one shard life and draws nothing.
    class CSpreadEffect : public CLevelEffect {
    public:
        CSpreadEffect(
            CElement const& element, int32_t life, Engine::Vector2 const& position, float factor, int32_t limit);
        void Update(float elapsed) override;

        int32_t m_Type;
        Engine::Vector2 m_Origin;
        int32_t m_ShardCount;
        float m_TimeLeft;
    };

}

}
