#pragma once

#include <vector>

#include "game/play/features/PairEffects.h"
#include "game/play/grid/Grid.h"

namespace kelvo {

class CGridContainer;

namespace level_effects {

    // The spatter bonus's frost over a set of cells: frost, vapours and sparks
    // on every cell; once the frost has passed, every open and free cell of
    // the set fills with a one-cell ice piece through the grid container.
    class CSpatterEffect : public CFrostEffect {
    public:
        CSpatterEffect(CGridContainer& gridContainer, std::vector<CGrid::Cell*> cells);

        CGridContainer& m_GridContainer;
        std::vector<CGrid::Cell*> m_Cells;

    private:
        void Freeze() override;
    };

}

}
