/*
 * Sends a key press to the engine's edit field first and then to the key target, if one is set.
 */
#include "game/core/windows/MyEditWidget.h"

namespace kelvo {

MyEditWidget::MyEditWidget(int id, Engine::EditListener* listener, Engine::Widget* keyTarget)
    : Engine::EditWidget(id, listener)
    , m_KeyTarget(keyTarget)
{
}

MyEditWidget::~MyEditWidget() = default;

void MyEditWidget::KeyDown(int keyCode)
{
    Engine::EditWidget::KeyDown(keyCode);
    if (m_KeyTarget)
        m_KeyTarget->KeyDown(keyCode);
}

}
