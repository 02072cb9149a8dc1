/*
 * Constructs the window from its dialog id and name, leaving the profile manager untouched.
 */
#include "game/player/UserManagementWindow.h"

namespace kelvo {

CUserManagementWindow::CUserManagementWindow(CProfileManager&)
    : CPassingWindow(kDialogId, "user_management")
{
}

}
