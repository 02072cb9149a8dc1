/*
 * Sizes and times the burst for one removed piece: the constructor derives the origin and shard
 * count from the element, and Update runs the lifetime down to the finished flag.
 */
#include "game/campaign/ElementEffects.h"

#include <algorithm>

#include "game/play/element/Element.h"

namespace kelvo::level_effects {

namespace {

    int32_t CountCells(CElement const& element)
    {
        ElementShape const& shape = element.GetTypeRecord().m_Shapes[0];
        return static_cast<int32_t>(std::count_if(shape.begin(), shape.end(), [](uint8_t cell) { return cell != 0; }));
    }

}

CSpreadEffect::CSpreadEffect(
    CElement const& element, int32_t life, Engine::Vector2 const& position, float factor, int32_t limit)
    : m_Type(element.m_Type)
    , m_Origin(position.m_X == -1.0f || position.m_Y == -1.0f ? element.m_Pos : position)
    , m_ShardCount(std::max(6, static_cast<int32_t>(static_cast<float>(CountCells(element) * 3) * factor)))
    , m_TimeLeft(static_cast<float>(life))
{
    // Applied after the minimum of six, so a limit of 4 really gives 4. Four cells at factor 1.5
    // give 18 before this cap.
    if (limit != -1 && m_ShardCount > limit)
        m_ShardCount = limit;
}

void CSpreadEffect::Update(float elapsed)
{
    m_TimeLeft -= elapsed;
    if (m_TimeLeft <= 0.0f)
        m_Finished = true;
}

}
