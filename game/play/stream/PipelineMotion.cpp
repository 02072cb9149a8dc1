#include <cmath>

#include "game/play/stream/Pipeline.h"
#include "game/player/PlayerInfo.h"

// The per-frame motion of the stream: pieces fall onto the water, land with a
// tremble, turn back to their first rotation step, slide to their slots at a
// fixed speed and then ride the waves.

namespace kelvo {

namespace {

    // Sliding speed along the water, pixels per second.
    constexpr float kSlideSpeed = 100.0f;

    // Starts one step toward rotation step 0 unless a turn runs: the shorter
    // way round, forward from the second half of the steps.
    void TurnBack(CElement& element)
    {
        int32_t const step = element.GetPositionIndex();
        if (step == 0 || element.m_IsRotating)
            return;
        if (step >= element.GetPositionCount() / 2)
            element.StartRotationForward();
        else
            element.StartRotationBackward();
    }

}

void CPipeline::Update(float dt, bool paused)
{
    for (auto const& record : m_Elements)
        record->Update(dt, paused);
    for (auto const& record : m_FallingBonusElements)
        record->Update(dt, paused);
    if (!paused)
        InsertLandedBonusElements();
    FlowBonusElements(dt, paused);
}

void CPipeline::CPipelineElement::Update(float dt, bool paused)
{
    float const seconds = dt / 1000.0f;
    if (!paused) {
        TurnBack(m_Element);
        if (!m_InWater) {
            if (!m_FallPaused) {
                m_Element.MoveBy(Engine::Vector2(0.0f, seconds * m_Vel));
                m_Vel += m_Acc * seconds;
            }
            float const landing = m_Owner->GetLandingHeight(m_Element, m_Element.m_Pos.m_X);
            if (m_Element.m_Pos.m_Y >= landing) {
                m_InWater = true;
                CPlayerInfo& player = CPlayerInfo::Instance();
                if (!m_Inserted && !player.m_IsNoCaughtElements)
                    player.m_IsNoCaughtElements = true;
                m_Element.SetPos(m_Element.m_Pos.m_X, landing);
                m_Element.StartTremble(true);
                if (m_SpacePos == -1) {
                    m_TargetX = m_Element.m_Pos.m_X;
                    m_Owner->m_IsFull = true;
                }
                if (!m_Owner->m_Fading)
                    m_Element.FireOnDrop();
            }
        } else if (!m_Element.m_IsScaling) {
            float const distance = m_TargetX - m_Element.m_Pos.m_X;
            float const step = seconds * kSlideSpeed;
            float move = distance >= 0.0f ? step : -step;
            if (step > std::fabs(distance))
                move = distance;
            float const x = m_Element.m_Pos.m_X + move;
            m_Element.SetPos(x, m_Owner->GetLandingHeight(m_Element, x));
        }
    } else if (m_InWater) {
        m_Element.SetPos(m_Element.m_Pos.m_X, m_Owner->GetLandingHeight(m_Element, m_Element.m_Pos.m_X));
    }
    m_Element.Update(dt, dt);
}

void CPipeline::CBonusPipelineElement::Update(float dt, bool paused)
{
    float const seconds = dt / 1000.0f;
    if (!paused) {
        TurnBack(m_Element);
        if (!m_InWater) {
            float const landing = m_Owner->GetLandingHeight(m_Element, m_Element.m_Pos.m_X);
            if (m_Element.m_Pos.m_Y < landing) {
                m_Element.MoveBy(Engine::Vector2(0.0f, seconds * m_Vel));
                m_Vel += m_Acc * seconds;
            } else {
                // A piece still turned waits on the water line until it is
                // back at its first step.
                if (m_Element.GetPositionIndex() == 0 && !m_Element.m_IsRotating) {
                    m_InWater = true;
                    m_Element.StartTremble(true);
                    if (!m_Owner->m_Fading)
                        m_Element.FireOnDrop();
                }
                m_Element.SetPos(m_Element.m_Pos.m_X, landing);
            }
        }
    }
    m_Element.Update(dt, dt);
}

}
