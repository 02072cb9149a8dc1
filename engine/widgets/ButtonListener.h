#pragma once

namespace Engine {

// What a button tells its owner. Ids are chosen by the owner; every report does
// nothing unless overridden.
class ButtonListener {
public:
    virtual ~ButtonListener() = default;

    // A press with its click count; by default the plain press.
    virtual void ButtonPress(int id, int clickCount) { ButtonPress(id); }
    virtual void ButtonPress(int id) { }
    // Released with the mouse over it: the button was clicked.
    virtual void ButtonRelease(int id) { }
    // Every update while the button is held with the mouse over it.
    virtual void ButtonDownTick(int id) { }
    virtual void ButtonMouseEnter(int id) { }
    virtual void ButtonMouseLeave(int id) { }
    virtual void ButtonMouseMove(int id, int x, int y) { }
};

}
