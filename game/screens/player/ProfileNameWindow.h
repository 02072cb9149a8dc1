#pragma once

#include <string>

#include "game/core/windows/MyWindow.h"

namespace kelvo {

class CMyDialogButton;
class MyEditWidget;

// What the create and the rename window share: the "edit" box, limited to the
// constant "name_max_chars" of group "profile", whose whole text starts
// selected; "ok", disabled while the box is empty; "cancel"; Return and
// Escape pressing them; and the "profile_conflict" message for a taken name,
// during which the window takes no input.
class CProfileNameWindow : public CMyWindow {
public:
    void Update() override;
    // Return presses an enabled "ok", Escape an enabled "cancel".
    void KeyDown(int keyCode) override;
    // Nothing while a message is open; "cancel" ends with 0, "ok" hands a
    // name that is not empty to Confirm.
    void ButtonRelease(int id) override;

    CMyDialogButton* m_OkButton = nullptr;
    CMyDialogButton* m_CancelButton = nullptr;
    MyEditWidget* m_Edit = nullptr;
    // A message of this window is open.
    bool m_Busy = false;

protected:
    CProfileNameWindow(std::string const& windowId, std::string const& text);

    // Stores the confirmed name and closes, or shows why it cannot.
    virtual void Confirm(std::string const& name) = 0;
    // The box's text as a name: without control characters.
    std::string GetName() const;
    // Shows "profile_conflict" and waits for it; the box has the focus again.
    void ShowConflict();
    void SelectAll();
    void FocusEdit();
};

}
