#pragma once

#include <vector>

#include "game/campaign/LevelEffects.h"

namespace kelvo {

class CPlay;

// The level in play. While it exists the player data points at it
// (CPlayerInfo::m_Level), which is how the grids reach its effect list and the
// play state's.
//
// FIXME: the level's lifecycle, input, scoring and its owned grids, stream,
// creator and features join this class with the playable level.
class CLevel {
public:
    explicit CLevel(CPlay* play = nullptr);
    ~CLevel();
    CLevel(CLevel const&) = delete;
    CLevel& operator=(CLevel const&) = delete;

    void AddEffect(level_effects::LevelEffectPtr const& effect) { m_Effects.push_back(effect); }

    std::vector<level_effects::LevelEffectPtr> m_Effects;
    // The play state that shows the level; none in tests that run a level alone.
    CPlay* m_Play;
};

}
