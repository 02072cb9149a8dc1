#pragma once

#include <vector>

#include "game/campaign/LevelEffects.h"

namespace kelvo {

// The play screen, the state that shows a level.
//
// FIXME: the screen itself (its level, cursor, input and pause) comes with the
// playable level; until then it holds the effects that run over the field.
class CPlay {
public:
    void AddEffect(level_effects::LevelEffectPtr const& effect) { m_Effects.push_back(effect); }

    std::vector<level_effects::LevelEffectPtr> m_Effects;
};

}
