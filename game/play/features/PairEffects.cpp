/*
 * Plays what happens along a path of grid cells when two water or two fire pieces are paired. A
 * Lua script hangs particles under root particles owned by the effect, and an effect finishes when
 * its root has no children left. The water effect changes the grid once its freeze particles have
 * run out: empty cells receive ice and water pieces become ice. The fire effect removes the pieces
 * at its first update, while its particles play on. Both leave fading copies, pearls and trophies
 * to the current level and player.
 */
#include "game/play/features/PairEffects.h"

#include <memory>
#include <utility>

#include "game/core/windows/WindowSupport.h"
#include "game/play/Level.h"
#include "game/play/features/PearlEffects.h"
#include "game/play/grid/GridContainer.h"
#include "game/player/PlayerInfo.h"
#include "particles/ParticleHost.h"
#include "particles/library/Particle.h"
#include "particles/library/ParticleLua.h"

namespace kelvo::level_effects {

namespace {

    // The one-cell ice piece that fills a frozen cell.
    constexpr int32_t kIceType = 20;
    // How long a burnt piece of a fire path fades.
    constexpr int32_t kBurnFadeTime = 800;

    // The root never expires by itself, so its child count alone tells when the script's particles
    // are gone. Scripts get the raw pointer; the effect stays the owner.
    boost::shared_ptr<gk::graphics::CParticle> MakeRoot()
    {
        return boost::shared_ptr<gk::graphics::CParticle>(
            new gk::graphics::CParticle(gk::graphics::CParticle::life_eternal, ""));
    }

    // With no running level the effect is simply dropped, while the caller's change to the grid
    // still takes place.
    void AddToLevel(LevelEffectPtr const& effect)
    {
        if (CLevel* level = CPlayerInfo::Instance().m_Level)
            level->AddEffect(effect);
    }

    // The piece at the cell's placement point, if any.
    CElement* ElementAt(CGrid& grid, CGridCell const& cell)
    {
        return grid.GetElementAt(static_cast<int32_t>(cell.center.m_X), static_cast<int32_t>(cell.center.m_Y));
    }

    // The piece leaves the grid in a fading copy.
    void BurnAway(CGrid& grid, CElement const& element)
    {
        // The copy has to be made before the removal, because the reference points at the grid's
        // own piece.
        AddToLevel(std::make_shared<CFadeElementEffect>(element, kBurnFadeTime));
        grid.RemoveElement(&element);
    }

    void ShowNewTrophies()
    {
        CPlayerInfo& player = CPlayerInfo::Instance();
        if (player.HasNewTrophies())
            if (player.m_Level)
                player.m_Level->OpenTrophyRoom();
    }

}

// Keeps the x of the placement point but takes y halfway between two corners at different places
// in the list: 0 and 1 for an upward cell, 0 and 2 for a downward one. Corners at y 10 and 50 give
// 30.
Engine::Vector2 GetCellParticleCentre(CGridCell const& cell)
{
    std::array<Engine::Vector2, 3> const& v = cell.vertices;
    float const middle = cell.up ? (v[0].m_Y + v[1].m_Y) * 0.5f : (v[0].m_Y + v[2].m_Y) * 0.5f;
    return Engine::Vector2(cell.center.m_X, middle);
}

CScriptedPairEffect::CScriptedPairEffect(char const* script)
    : m_Lua(script, "")
{
    // The particle and element types are registered before the script runs, so that it can use
    // them from its first line. Since this base constructor finishes first, derived constructors
    // may call the script's functions straight away.
    gk::graphics::RegisterLua(m_Lua.GetState());
    CElement::RegisterLua(m_Lua.GetState());
    m_Lua.Run();
}

CFrostEffect::CFrostEffect()
    : CScriptedPairEffect("scripts/effects/water_elements.lua")
    , m_FreezeParticles(MakeRoot())
    , m_VapourParticles(MakeRoot())
{
}

// The particles go before the script state that may still refer to them.
CFrostEffect::~CFrostEffect()
{
    m_FreezeParticles.reset();
    m_VapourParticles.reset();
}

void CFrostEffect::AddFreeze(CGridCell const& cell)
{
    m_Lua.CallFunction("add_freeze", { m_FreezeParticles.get(), GetCellParticleCentre(cell), cell.up });
}

void CFrostEffect::AddVapours(CGridCell const& cell)
{
    Engine::Vector2 const centre = GetCellParticleCentre(cell);
    m_Lua.CallFunction("add_vapours", { m_VapourParticles.get(), centre });
    m_Lua.CallFunction("add_sparks", { m_VapourParticles.get(), centre });
}

void CFrostEffect::Blink(CElement& element)
{
    m_Lua.CallFunction("add_blink_effect", { &element });
}

// Inserts one ice piece through the caller's function and returns whether it was placed. A pearl
// taken on the way gets its effect and counts towards the level's trophies. Callers that fill
// several cells pass false for showTrophies and open the trophy room themselves at the end.
bool CFrostEffect::FillWithIce(CGridCell const& cell, Inserter const& insert, bool showTrophies)
{
    CElement ice(kIceType, 0, 0);
    ice.SetPos(cell.center);
    // The piece is built for an upward cell; one rotation step turns it to fit a downward one.
    if (!cell.up)
        ice.RotateStep();
    bool pearlTaken = false;
    bool outside = false;
    CGrid::grid_element* placed = insert(ice, &pearlTaken, &outside);
    if (pearlTaken)
        AddToLevel(std::make_shared<CPearlEffect>(cell.center));
    CPlayerInfo::Instance().CheckLevelTrophies(0, pearlTaken ? 1 : 0);
    if (showTrophies)
        ShowNewTrophies();
    // The blink goes to the piece held by the grid, as the local one ends with this function.
    if (placed)
        Blink(placed->element);
    return placed != nullptr;
}

void CFrostEffect::Update(float elapsed)
{
    m_FreezeParticles->Update(gk::graphics::CParticle::Pointer(), elapsed);
    m_VapourParticles->Update(gk::graphics::CParticle::Pointer(), elapsed);
    // The flag keeps the grid from being changed again on later frames, when the freeze root is
    // still empty.
    if (m_FreezeParticles->EnumChilds() == 0 && !m_Frozen) {
        Freeze();
        m_Frozen = true;
    }
    if (m_VapourParticles->EnumChilds() == 0)
        m_Finished = true;
}

void CFrostEffect::Draw(Engine::Graphics&)
{
    m_FreezeParticles->Draw();
    m_VapourParticles->Draw();
    gk::graphics::CParticleHost::Instance().Render();
}

CInsertTwoWaterElementsEffect::CInsertTwoWaterElementsEffect(CGrid& grid, std::vector<CGridCell const*> path)
    : m_Grid(grid)
    , m_Path(std::move(path))
{
    // The path must hold at least one cell. Its two ends get only vapours and sparks, the cells
    // between them freeze as well: of five cells, those at index 1 to 3. A path of two cells has
    // no freeze particles, so Freeze runs at the first update.
    AddVapours(*m_Path.front());
    AddVapours(*m_Path.back());
    for (size_t i = 1; i + 1 < m_Path.size(); ++i) {
        AddFreeze(*m_Path[i]);
        AddVapours(*m_Path[i]);
    }
    PlaySoundResource("SOUND_WATER_ELEMENTS_ACTION");
}

void CInsertTwoWaterElementsEffect::Freeze()
{
    int32_t count = 0;
    for (CGridCell const* cell : m_Path) {
        // Cells outside the pattern are skipped. Only newly placed ice raises the count reported
        // for trophies; converted water pieces do not.
        if (cell->in_pattern && cell->empty) {
            auto const insert = [this](CElement& element, bool* pearlTaken, bool* outside) {
                return m_Grid.InsertElement(element, pearlTaken, outside);
            };
            if (FillWithIce(*cell, insert, false))
                ++count;
        } else if (cell->in_pattern) {
            CElement* element = ElementAt(m_Grid, *cell);
            // Pieces of other kinds stay as they are. A water piece met again at a later cell of
            // the path is already PLAIN, so it is converted only once.
            if (element && element->m_TypeElement == CElement::WATER) {
                element->m_TypeElement = CElement::PLAIN;
                element->m_Type = kIceType;
                element->LoadTypeImage();
                Blink(*element);
            }
        }
    }
    CPlayerInfo::Instance().CheckTrophies(CElement::WATER, count, 0, false, false);
    ShowNewTrophies();
}

CInsertTwoFireElementsEffect::CInsertTwoFireElementsEffect(
    CGrid& grid, std::vector<CGridCell const*> path, CElement const& element)
    : CScriptedPairEffect("scripts/effects/fire_elements.lua")
    , m_Grid(grid)
    , m_Path(std::move(path))
    , m_NewElement(element)
    , m_Particles(MakeRoot())
{
    // Flames appear on empty pattern cells too, melting only where a piece stands. This has to
    // happen here, while the pieces are still in the grid; BurnPath takes them out at the first
    // update.
    for (CGridCell const* cell : m_Path) {
        if (!cell->in_pattern)
            continue;
        m_Lua.CallFunction("add_fire", { m_Particles.get(), GetCellParticleCentre(*cell), cell->up });
        if (cell->empty)
            continue;
        if (CElement* burning = ElementAt(m_Grid, *cell))
            m_Lua.CallFunction("add_melt", { m_Particles.get(), burning });
    }
    PlaySoundResource("SOUND_FIRE_ELEMENTS_ACTION");
}

CInsertTwoFireElementsEffect::~CInsertTwoFireElementsEffect()
{
    m_Particles.reset();
}

void CInsertTwoFireElementsEffect::BurnPath()
{
    // The new piece is found by the hint control its copies share.
    for (auto const& placed : m_Grid.elements) {
        if (placed->element.m_HintControl == m_NewElement.m_HintControl) {
            BurnAway(m_Grid, placed->element);
            // The loop must end here, since the removal changes the list it is walking through.
            break;
        }
    }
    for (CGridCell const* cell : m_Path) {
        if (!cell->in_pattern || cell->empty)
            continue;
        // A piece may cover several cells of the path. Once it has been removed at the first of
        // them, the lookup can come back empty for the others.
        if (CElement* burning = ElementAt(m_Grid, *cell))
            BurnAway(m_Grid, *burning);
    }
}

void CInsertTwoFireElementsEffect::Update(float elapsed)
{
    // The grid stays untouched until this first update, and the flag limits the burning to one
    // pass.
    if (!m_Burnt) {
        BurnPath();
        m_Burnt = true;
    }
    m_Particles->Update(gk::graphics::CParticle::Pointer(), elapsed);
    if (m_Particles->EnumChilds() == 0)
        m_Finished = true;
}

void CInsertTwoFireElementsEffect::Draw(Engine::Graphics&)
{
    m_Particles->Draw();
    gk::graphics::CParticleHost::Instance().Render();
}

}
