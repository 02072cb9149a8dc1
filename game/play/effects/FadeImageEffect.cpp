/*
 * Shows its own copy of a picture at a fixed point and lowers the opacity in a straight line until
 * the time is up.
 */
#include "game/play/effects/FadeImageEffect.h"

#include <algorithm>

namespace kelvo::level_effects {

CFadeImageEffect::CFadeImageEffect(CImage const& image, Engine::Vector2 const& position, int32_t time)
    : m_Image(image)
    , m_TimeLeft(static_cast<float>(time))
    , m_TotalTime(static_cast<float>(time))
{
    m_Image.SetPos(static_cast<int32_t>(position.m_X), static_cast<int32_t>(position.m_Y));
    m_Image.AddFlags(CImage::STOP_ANIMATION);
}

void CFadeImageEffect::Update(float elapsed)
{
    if (m_Finished)
        return;
    m_TimeLeft -= elapsed;
    // A time of 0 ends here at the first update, before the division by m_TotalTime. With 500 of
    // 1000 left, the alpha is 127.
    if (m_TimeLeft <= 0.0f) {
        m_Finished = true;
        return;
    }
    // 254, not 255: the copy starts just below opaque.
    m_Image.SetAlpha(std::clamp(static_cast<int32_t>(m_TimeLeft * 254.0f / m_TotalTime), 0, 255));
    m_Image.Update(elapsed);
}

void CFadeImageEffect::Draw(Engine::Graphics& g)
{
    m_Image.DrawAtPos(g);
}

}
