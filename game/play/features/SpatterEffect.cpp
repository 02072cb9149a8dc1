/*
 * Freezes a chosen set of cells: the constructor starts frost, vapours and sound, and Freeze later
 * puts ice on what is still free.
 */
#include "game/play/features/SpatterEffect.h"

#include <utility>

#include "game/core/windows/WindowSupport.h"
#include "game/play/grid/GridContainer.h"

namespace kelvo::level_effects {

CSpatterEffect::CSpatterEffect(CGridContainer& gridContainer, std::vector<CGrid::Cell*> cells)
    : m_GridContainer(gridContainer)
    , m_Cells(std::move(cells))
{
    for (CGrid::Cell const* cell : m_Cells) {
        AddFreeze(*cell);
        AddVapours(*cell);
    }
    PlaySoundResource("SOUND_WATER_ELEMENTS_ACTION");
}

void CSpatterEffect::Freeze()
{
    auto const insert = [this](CElement& element, bool* pearlTaken, bool* outside) {
        return m_GridContainer.InsertElement(element, pearlTaken, outside);
    };
    for (CGrid::Cell const* cell : m_Cells) {
        // Tested only now, so a cell covered or cut from the figure while the frost ran is
        // skipped.
        if (cell->in_pattern && cell->empty)
            FillWithIce(*cell, insert, true);
    }
}

}
