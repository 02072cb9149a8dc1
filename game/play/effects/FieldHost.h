#pragma once

#include <vector>

#include "game/play/effects/LevelEffects.h"

namespace kelvo {

class CElement;
class CGrid;
struct CGridCell;

// What the play field asks of the level it lies in, which lives in a layer
// above the field: the running level is the host while it exists.
class CFieldHost {
public:
    // The running level's; set and cleared by the level, none between levels.
    static CFieldHost* s_Current;

    // Runs the effect with the level's own effects.
    virtual void AddEffect(level_effects::LevelEffectPtr const& effect) = 0;
    // A water or fire piece was placed and joined along the path to another
    // of its kind: the play screen runs the pair's effect (nothing without a
    // play screen).
    virtual void JoinPair(CGrid& grid, std::vector<CGridCell const*> const& path, CElement const& placed) = 0;

protected:
    ~CFieldHost() = default;
};

}
