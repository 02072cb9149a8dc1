#include "game/play/stream/Pipeline.h"

#include "engine/graphics/Image.h"
#include "game/core/data/Constants.h"

// The row of bonus levels: pieces float in one chain from the right edge of
// the screen to the left and vanish past the left edge. Dropped pieces fall
// back into the water and join the chain where they land.

namespace kelvo {

namespace {

    // The left end of a piece appended to an empty row, and the bound of the
    // room test.
    constexpr float kEntryX = 877.0f;
    // Two neighbours closer than this touch.
    constexpr float kTouch = 1.1f;

    float LeftEnd(CElement const& element)
    {
        return element.m_Pos.m_X - element.GetImageCenter().m_X;
    }

    float RightEnd(CElement const& element)
    {
        Engine::Image const* image = element.GetTypeImage();
        return LeftEnd(element) + static_cast<float>(image ? image->GetCelWidth() : 0);
    }

}

bool CPipeline::CanAddBonusElement() const
{
    if (m_BonusElements.empty())
        return !m_Fading;
    return LeftEnd(m_BonusElements.back()) < kEntryX;
}

bool CPipeline::AddBonusElement(CElement const& element)
{
    if (m_Fading)
        return false;
    CElement copy(element);
    copy.StartTremble(true);
    float const x = m_BonusElements.empty() ? kEntryX : RightEnd(m_BonusElements.back());
    copy.SetPos(x + copy.GetImageCenter().m_X, GetLandingHeight(copy, x));
    m_BonusElements.push_back(copy);
    return true;
}

bool CPipeline::ReturnBonusElement(CElement& element, float vel, float acc)
{
    if (m_Fading)
        return false;
    m_FallingBonusElements.push_back(std::make_unique<CBonusPipelineElement>(this, element, vel, acc));
    m_FallingBonusElements.back()->m_Element.m_StopChange = false;
    return true;
}

void CPipeline::InsertLandedBonusElements()
{
    for (auto it = m_FallingBonusElements.begin(); it != m_FallingBonusElements.end();) {
        CElement const& landed = (*it)->m_Element;
        auto before = m_BonusElements.end();
        if ((*it)->m_InWater) {
            float const left = LeftEnd(landed);
            for (auto row = m_BonusElements.begin(); row != m_BonusElements.end(); ++row) {
                if (LeftEnd(*row) > left) {
                    before = row;
                    break;
                }
            }
        }
        // A piece right of the whole row waits where it landed until a later
        // piece passes it.
        if (before == m_BonusElements.end()) {
            ++it;
            continue;
        }
        m_BonusElements.insert(before, landed);
        it = m_FallingBonusElements.erase(it);
    }
}

void CPipeline::FlowBonusElements(float dt, bool paused)
{
    if (m_BonusElements.empty())
        return;
    if (paused) {
        for (CElement& element : m_BonusElements) {
            element.SetPos(element.m_Pos.m_X, GetLandingHeight(element, element.m_Pos.m_X));
            element.Update(dt, dt);
        }
        return;
    }
    if (m_BonusElements.front().m_Pos.m_X <= 0.0f)
        m_LevelBegin = false;

    // Only the first gap or overlap found from the right counts: behind a gap
    // the right part moves while the left part holds, behind an overlap the
    // other way round; a row that touches all along moves as one.
    auto split = m_BonusElements.begin();
    bool rightMoves = true;
    for (auto a = std::prev(m_BonusElements.end()); a != m_BonusElements.begin(); --a) {
        auto const b = std::prev(a);
        float const gap = (a->m_Pos.m_X - a->GetImageCenter().m_X) - (b->m_Pos.m_X + b->GetImageCenter().m_X);
        if (gap >= kTouch || gap <= -kTouch) {
            split = a;
            rightMoves = gap >= kTouch;
            break;
        }
    }

    float speed = s_BonusElementVel;
    if (m_LevelBegin) {
        int32_t value = 0;
        speed = static_cast<float>(CConstants::Instance().GetInt("bonus_level", "element_vel_level_begin", value));
    }
    float const move = speed * dt / 1000.0f;

    bool right = true;
    for (auto it = m_BonusElements.end(); it != m_BonusElements.begin();) {
        --it;
        bool const moves = right == rightMoves;
        if (it == split)
            right = false;
        float const x = moves ? it->m_Pos.m_X + move : it->m_Pos.m_X;
        it->SetPos(x, GetLandingHeight(*it, x));
        it->Update(dt, dt);
    }
    for (auto it = m_BonusElements.begin(); it != m_BonusElements.end();) {
        if (RightEnd(*it) < 0.0f)
            it = m_BonusElements.erase(it);
        else
            ++it;
    }
}

}
