/*
 * Runs an event image's actions and finds images again for script handles. Update passes the
 * elapsed time to the actions, which write position, angle, scale or alpha back into the image,
 * and Draw uses the result. Handles go through one lookup shared by all of them.
 */
#include "game/core/sprites/EventImage.h"

#include "game/core/sprites/Action.h"

namespace kelvo {

namespace {
    CEventImage::ScriptLookup& Lookup()
    {
        static CEventImage::ScriptLookup lookup;
        return lookup;
    }
}

CEventImage* CEventImageHandle::Find() const
{
    CEventImage::ScriptLookup const& lookup = Lookup();
    CEventImage* image = lookup ? lookup(m_Id) : nullptr;
    // A handle with id 3 and serial 7 finds nothing once the image under id 3 has serial 8.
    return image && image->m_ScriptSerial == m_Serial ? image : nullptr;
}

void CEventImage::SetScriptLookup(ScriptLookup lookup)
{
    Lookup() = std::move(lookup);
}

CEventImage::CEventImage(std::string const& id, int32_t layer, Engine::Vector2 const& position, float angle)
    : CImage(id, 0, 0)
    , m_DrawPos(position)
    , m_Layer(layer)
    , m_Angle(angle)
{
}

void CEventImage::Draw(Engine::Graphics& g)
{
    int32_t const x = static_cast<int32_t>(m_DrawPos.m_X);
    int32_t const y = static_cast<int32_t>(m_DrawPos.m_Y);
    if (m_Angle == 0.0f)
        CImage::Draw(g, x, y);
    else
        DrawTransformed(g, x, y, m_Angle, -1, -1);
}

void CEventImage::Update(float elapsed)
{
    // A list, so that actions appended by this pass are reached by it.
    for (auto action = m_Actions.begin(); action != m_Actions.end(); ++action)
        (*action)->Update(elapsed);
    // Removed after the pass, so no action is destroyed while its own Update runs.
    m_Actions.remove_if([](std::shared_ptr<CAction> const& action) { return action->IsFinished(); });
    CImage::Update(elapsed);
}

void CEventImage::AddAction(std::shared_ptr<CAction> action)
{
    m_Actions.push_back(std::move(action));
}

void CEventImage::SetAlpha(int32_t alpha)
{
    // An alpha of 300 is kept here, while the sprite draws 255.
    m_AlphaValue = alpha;
    CImage::SetAlpha(alpha);
}

}
