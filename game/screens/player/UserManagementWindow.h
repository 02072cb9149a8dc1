#pragma once

#include <string>

#include "game/core/windows/MyWindow.h"

namespace Engine {
class ListWidget;
}

namespace kelvo {

class CMyDialogButton;
class CProfile;
class CProfileManager;

// Lists the profiles (window "usermanagement"): line 0 makes a new profile,
// every further line selects its profile. "rename" and "delete" act on the
// profile of the selected line; "ok" keeps the selection, "cancel" makes the
// profile current again that was current when the window opened. The arrows
// scroll the list. The window always ends with 0.
class CUserManagementWindow : public CMyWindow {
public:
    static constexpr int kDialogId = 2;

    explicit CUserManagementWindow(CProfileManager& profiles);

    // Return closes, Escape presses "cancel".
    void KeyDown(int keyCode) override;
    void ButtonRelease(int id) override;
    void ListClicked(int id, int index, int clickCount) override;

    std::string m_OpeningName;
    CProfileManager& m_Profiles;
    Engine::ListWidget* m_List = nullptr;
    CMyDialogButton* m_RenameButton = nullptr;
    CMyDialogButton* m_OkButton = nullptr;
    CMyDialogButton* m_DeleteButton = nullptr;
    CMyDialogButton* m_CancelButton = nullptr;
    CMyDialogButton* m_ScrollUpButton = nullptr;
    CMyDialogButton* m_ScrollDownButton = nullptr;

private:
    // The selected line's profile; null on line 0 or without a selection.
    CProfile* SelectedProfile();
    void Rename();
    void Delete();
    // Both arrows are enabled while the list has lines beyond its page.
    void SetArrows();
    // The first visible line the down arrow scrolls to.
    int NextPageLine() const;
    void ScrollTo(double line);
};

}
