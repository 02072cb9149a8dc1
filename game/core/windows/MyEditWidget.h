#pragma once

#include "engine/controls/EditWidget.h"

namespace kelvo {

// The engine's edit field that passes every key press on to a second widget as
// well, so that the window around the field sees Enter and Escape.
class MyEditWidget : public Engine::EditWidget {
public:
    MyEditWidget(int id, Engine::EditListener* listener, Engine::Widget* keyTarget);
    ~MyEditWidget() override;

    // The field handles the key first, then the key target gets it, whether or
    // not the field used it.
    void KeyDown(int keyCode) override;

    // Not owned; may be null.
    Engine::Widget* m_KeyTarget = nullptr;
};

}
