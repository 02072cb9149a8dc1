#pragma once

#include <vector>

#include "game/campaign/LevelEffects.h"
#include "game/play/grid/Grid.h"

namespace kelvo {

class CGridContainer;

namespace level_effects {

    // The spatter bonus's frost over a set of cells: once the frost has passed,
    // every open and free cell of the set fills with a one-cell ice piece
    // (type 20); an ice piece that collects a waiting grid pearl sends a pearl
    // to the counter.
    //
    // FIXME: the frost, vapour and spark particles and the blink of the new ice
    // (scripts/effects/water_elements.lua) come with the level-features issue;
    // until then the cells freeze at the effect's first update and it ends
    // there.
    class CSpatterEffect : public CLevelEffect {
    public:
        CSpatterEffect(CGridContainer& gridContainer, std::vector<CGrid::Cell*> cells);

        void Update(float elapsed) override;

        CGridContainer& m_GridContainer;
        std::vector<CGrid::Cell*> m_Cells;
        bool m_Frozen = false;

    private:
        void Freeze();
    };

}

}
