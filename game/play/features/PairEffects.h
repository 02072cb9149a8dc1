#pragma once

#include <functional>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "game/core/script/KelvoLua.h"
#include "game/play/effects/LevelEffects.h"
#include "game/play/element/Element.h"
#include "game/play/grid/Grid.h"

namespace gk::graphics {
class CParticle;
}

namespace kelvo::level_effects {

// Where a cell's particles start: the cell's placement point across, the
// middle of its edge down.
Engine::Vector2 GetCellParticleCentre(CGridCell const& cell);

// An effect whose particles an effect script of its own fills: the script
// sees the particle library's classes and "element_class" and runs once at
// construction.
class CScriptedPairEffect : public CLevelEffect {
protected:
    explicit CScriptedPairEffect(char const* script);

    CKelvoLua m_Lua;
};

// Frost running over a set of cells, with vapours and sparks: once the frost's
// particles are gone every open free cell fills with a one-cell ice piece
// (type 20) that blinks, and the effect ends with the vapours. An ice piece
// that collects a waiting grid pearl sends a pearl to the counter. Script
// "scripts/effects/water_elements.lua": "add_freeze", "add_vapours",
// "add_sparks", "add_blink_effect".
class CFrostEffect : public CScriptedPairEffect {
public:
    ~CFrostEffect() override;

    void Update(float elapsed) override;
    void Draw(Engine::Graphics& g) override;

    boost::shared_ptr<gk::graphics::CParticle> m_FreezeParticles;
    boost::shared_ptr<gk::graphics::CParticle> m_VapourParticles;
    bool m_Frozen = false;

protected:
    CFrostEffect();

    void AddFreeze(CGridCell const& cell);
    void AddVapours(CGridCell const& cell);
    // Fills the cells once the frost has passed.
    virtual void Freeze() = 0;
    // Puts an ice piece into the open free cell through the inserter (a
    // grid's or the container's InsertElement); true when it was placed.
    using Inserter = std::function<CGrid::grid_element*(CElement& element, bool* pearlTaken, bool* outside)>;
    bool FillWithIce(CGridCell const& cell, Inserter const& insert, bool showTrophies);
    void Blink(CElement& element);
};

// Runs along the chain of figure cells that joins two water pieces of a grid
// (the path from the earlier piece's cell to the new one's): vapours at both
// ends, frost between; the freezing also turns the water pieces on the path
// into plain ice.
class CInsertTwoWaterElementsEffect : public CFrostEffect {
public:
    CInsertTwoWaterElementsEffect(CGrid& grid, std::vector<CGridCell const*> path);

    CGrid& m_Grid;
    std::vector<CGridCell const*> m_Path;

private:
    void Freeze() override;
};

// The same for two fire pieces: fire runs along the path, and the new piece
// and every piece on the path burn away. The pieces leave the grid at the
// first update, not while the grid is still placing the new one. Script
// "scripts/effects/fire_elements.lua": "add_fire", "add_melt".
class CInsertTwoFireElementsEffect : public CScriptedPairEffect {
public:
    CInsertTwoFireElementsEffect(CGrid& grid, std::vector<CGridCell const*> path, CElement const& element);
    ~CInsertTwoFireElementsEffect() override;

    void Update(float elapsed) override;
    void Draw(Engine::Graphics& g) override;

    CGrid& m_Grid;
    std::vector<CGridCell const*> m_Path;
    // Identifies the new piece in its grid: its hint control, shared by every
    // copy.
    CElement m_NewElement;
    boost::shared_ptr<gk::graphics::CParticle> m_Particles;
    bool m_Burnt = false;

private:
    void BurnPath();
};

}
