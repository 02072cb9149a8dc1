#include "game/play/effects/KindEffects.h"

#include "game/play/element/Element.h"

namespace kelvo::element_effects {

void CKindEffect::Update(float, CElement& element)
{
    if (element.m_TypeElement != m_Kind)
        m_Finished = true;
}

CWaterElementEffect::CWaterElementEffect(CElement&)
    : CKindEffect(CElement::WATER)
{
}

CFireElementEffect::CFireElementEffect(CElement&)
    : CKindEffect(CElement::FIRE)
{
}

}
