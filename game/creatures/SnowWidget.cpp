/*
 * Passes the widget tree's update and draw calls on to the snow effect it owns.
 */
#include "game/creatures/SnowWidget.h"

namespace kelvo {

CSnowWidget::CSnowWidget(std::string const& script, std::string const& imageId)
    : m_Effect(script, imageId)
{
    Resize(0, 0, 1, 1);
    m_Clip = false;
}

void CSnowWidget::UpdateF(float fraction)
{
    // A fraction of 0.5 moves the snow on by 5 ms.
    m_Effect.Update(static_cast<float>(fraction * 10.0));
}

void CSnowWidget::Draw(Engine::Graphics* g)
{
    m_Effect.Draw(*g);
}

}
