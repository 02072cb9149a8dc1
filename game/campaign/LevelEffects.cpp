/*
 * Runs short-lived board effects: an element that fades at a given place until its own fade ends,
 * and pair effects that hold a path and count down one second. Update decides m_Finished, and the
 * fading element draws nothing once it is set.
 */
#include "game/campaign/LevelEffects.h"

#include <utility>

namespace kelvo::level_effects {

namespace {

    // How long a pair effect stays, in milliseconds.
    constexpr float kPairEffectTime = 1000.0f;

}

CFadeElementEffect::CFadeElementEffect(CElement const& element, int32_t time, Engine::Vector2 const& position)
    : m_Element(element)
{
    m_Element.SetPos(position);
    m_Element.fade(time);
}

void CFadeElementEffect::Update(float elapsed)
{
    m_Element.Update(elapsed, elapsed);
    m_Finished = !m_Element.m_IsFading;
}

void CFadeElementEffect::Draw(Engine::Graphics& g)
{
    if (!m_Finished)
        m_Element.Draw(g);
}

CInsertTwoWaterElementsEffect::CInsertTwoWaterElementsEffect(CGrid& grid, std::vector<CGridCell const*> path)
    : m_Grid(grid)
    , m_Path(std::move(path))
    , m_TimeLeft(kPairEffectTime)
{
}

// With 16 ms frames the 1000 ms run out on the 63rd update, at -8.
void CInsertTwoWaterElementsEffect::Update(float elapsed)
{
    m_TimeLeft -= elapsed;
    m_Finished = m_TimeLeft <= 0.0f;
}

CInsertTwoFireElementsEffect::CInsertTwoFireElementsEffect(
    CGrid& grid, std::vector<CGridCell const*> path, CElement const& element)
    : CInsertTwoWaterElementsEffect(grid, std::move(path))
    , m_NewElement(element)
{
}

}
