#pragma once

#include "game/player/PassingWindow.h"

namespace kelvo {

class CProfileManager;

// The window that selects, renames and deletes profiles.
//
// FIXME: a stand-in until the profile dialogs are built (issue 29): it closes
// at once and changes nothing.
class CUserManagementWindow : public CPassingWindow {
public:
    static constexpr int kDialogId = 4;

    explicit CUserManagementWindow(CProfileManager& profiles);
};

}
