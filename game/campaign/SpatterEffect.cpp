/*
 * Fills a given set of grid cells with ice, all in the effect's first Update, which also finishes
 * it. Each piece goes through the grid container's InsertElement, whose report of a taken pearl
 * decides on the flying pearl and the trophy check.
 */
#include "game/campaign/SpatterEffect.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "game/campaign/PearlEffects.h"
#include "game/core/windows/WindowSupport.h"
#include "game/play/Level.h"
#include "game/play/grid/GridContainer.h"
#include "game/player/PlayerInfo.h"

namespace kelvo::level_effects {

namespace {

    // The one-cell ice piece that fills a frozen cell.
    constexpr int32_t kIceType = 20;

}

// The cells are borrowed pointers and the container a reference, so both must stay alive until the
// first Update.
CSpatterEffect::CSpatterEffect(CGridContainer& gridContainer, std::vector<CGrid::Cell*> cells)
    : m_GridContainer(gridContainer)
    , m_Cells(std::move(cells))
{
    PlaySoundResource("SOUND_WATER_ELEMENTS_ACTION");
    std::fputs("------------------\n", stdout);
}

void CSpatterEffect::Update(float elapsed)
{
    if (!m_Frozen)
        Freeze();
    m_Finished = true;
}

void CSpatterEffect::Freeze()
{
    for (CGrid::Cell* cell : m_Cells) {
        if (!cell->in_pattern || !cell->empty)
            continue;
        CElement ice(kIceType, 0, 0);
        ice.SetPos(cell->center);
        // The piece is turned one step for a cell whose up flag is not set.
        if (!cell->up)
            ice.RotateStep();
        bool pearlTaken = false;
        bool outside = false;
        m_GridContainer.InsertElement(ice, &pearlTaken, &outside);
        CLevel* level = CPlayerInfo::Instance().m_Level;
        if (pearlTaken && level)
            level->AddEffect(std::make_shared<CPearlEffect>(cell->center));
        // Called for every cell filled, with 0 when no pearl was taken.
        CPlayerInfo::Instance().CheckLevelTrophies(0, pearlTaken ? 1 : 0);
    }
    m_Frozen = true;
}

}
