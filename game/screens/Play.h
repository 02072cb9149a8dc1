#pragma once

#include <vector>

#include "game/campaign/LevelEffects.h"
#include "game/play/cursor/Cursor.h"

namespace kelvo {

// The play screen, the state that shows a level.
//
// FIXME: the screen itself (its level, input, update and save) comes with the
// playable level's play screen; until then it holds the cursor, the pause
// factor's slow-down and the effects that run over the field.
class CPlay {
public:
    void AddEffect(level_effects::LevelEffectPtr const& effect) { m_Effects.push_back(effect); }
    // Starts or extends a slow-down of the level to the factor (clamped to
    // 0..1) for the milliseconds; a factor of 1 and no time bring the level
    // back to full speed while the remaining pause runs out.
    void AddPause(float factor, float milliseconds);

    CCursor m_Cursor;
    // The pause left and the reference time of the slow-down ramp, in
    // milliseconds, and the factor while the pause runs.
    float m_Pause = 0.0f;
    float m_MaxPause = 0.0f;
    float m_PauseK = 0.0f;
    std::vector<level_effects::LevelEffectPtr> m_Effects;
};

}
