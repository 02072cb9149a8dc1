#pragma once

#include <string>

#include "engine/controls/Dialog.h"
#include "game/core/windows/WidgetController.h"

namespace kelvo {

// The base of the game's framed windows: a modal dialog framed by
// IMAGE_GUI_FRAME, placed and sized from its window description (-1 -1 centres
// it on the game area), drawing the description's images and labels, and
// owning the controls its subclass creates. A decorated window carries the
// ornament IMAGE_GUI_DEKOR centred on its top edge as control 0. Opening and
// closing play their sounds; every click on a control plays the click sound.
//
// Subclasses create their controls in their constructors, act on the control
// ids in ButtonRelease (calling this class's version for the sound) and end
// with Close.
class CMyWindow : public Engine::Dialog, public CWidgetController {
public:
    CMyWindow(int dialogId, std::string const& windowId, bool decorated);
    ~CMyWindow() override;

    void AddedToManager(Engine::WidgetManager* manager) override;
    void RemovedFromManager(Engine::WidgetManager* manager) override;
    void Update() override;
    void Draw(Engine::Graphics* g) override;
    // Moves the controls along with the window.
    void Resize(int x, int y, int width, int height) override;

    // Stores the result, has the application kill the window and gives the
    // keyboard focus back to the current application state.
    virtual void Close(int resultCode);

    // Both the dialog's and the controller's button reports end here.
    void ButtonRelease(int id) override;
    void ListClicked(int id, int index, int clickCount) override;
    void CheckboxChecked(int id, bool checked) override;
};

}
