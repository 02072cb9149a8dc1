#include "game/core/windows/WindowSupport.h"
#include "game/play/effects/ElementEffects.h"
#include "game/play/effects/ScoreEffects.h"
#include "game/play/stream/Pipeline.h"
#include "game/play/stream/Water.h"

// The crab bonus: every landed piece of the stream is cleared at once. A
// cleared record stays in the stream, in the water, holding the empty piece,
// and the pieces behind it close up by the difference in size.

namespace kelvo {

void CPipeline::CPipelineElement::ReplaceElement(CElement const& element)
{
    // The old piece's animal is set free at the water line, under the piece.
    Engine::Vector2 const position = m_Element.m_Pos;
    float const waterLine = m_Owner->m_Water ? static_cast<float>(m_Owner->m_Water->m_Y) : 0.0f;
    m_Element.SetPos(position.m_X, waterLine - 1.0f);
    m_Element.AwardBonus();
    m_Owner->FreeSlots(*this);
    m_Element = element;
    m_Owner->OccupySlots(*this, m_SpacePos);
    m_Element.SetPos(position);
}

void CPipeline::DestroyElements()
{
    bool any = false;
    for (int32_t i = 0; i < kSlotCount; ++i) {
        CPipelineElement* record = m_Slots[i].m_Owner;
        if (!record || !record->m_InWater || record->m_Element.m_Type == 0)
            continue;
        any = true;
        CElement& element = record->m_Element;
        AddLevelEffect(
            std::make_shared<level_effects::CSpreadEffect>(element, 3000, Engine::Vector2(-1.0f, -1.0f), 0.5f, 12));
        // The bonus's score is shown here and added once, by its award below.
        int32_t const score = CBonus::GetScore(element.m_Bonus.GetType());
        if (score != 0)
            AddLevelEffect(std::make_shared<level_effects::CFloatingScoreEffect>(score, element.m_Pos));
        int32_t const oldSize = element.get_element_size();
        record->ReplaceElement(CElement(0, 0, 0));
        int32_t const newSize = record->m_Element.get_element_size();
        record->m_TargetX = static_cast<float>(kSlotWidth * i) + record->m_Element.GetImageCenter().m_X;
        FreeSlots(*record);
        record->m_SpacePos = i;
        OccupySlots(*record, i);
        ShiftRecordsFrom(i + newSize, newSize - oldSize, record);
    }
    AssignWaitingElements();
    UpdateFreeSpace();
    if (any)
        PlaySoundResource("SOUND_CRAB_ACTION");
}

}
