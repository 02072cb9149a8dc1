#pragma once

namespace Engine {

// What a dialog tells its owner about its buttons; nothing unless overridden.
class DialogListener {
public:
    virtual ~DialogListener() = default;

    virtual void DialogButtonPress(int dialogId, int buttonId) { }
    virtual void DialogButtonDepress(int dialogId, int buttonId) { }
};

}
