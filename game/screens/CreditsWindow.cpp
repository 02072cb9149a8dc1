/*
 * Shows the credits and closes them with result 0, from the "ok" button or the keyboard.
 */
#include "game/screens/CreditsWindow.h"

#include "game/core/windows/MyDialogButton.h"

namespace kelvo {

namespace {
    constexpr int kKeyEnter = 13;
    constexpr int kKeyEscape = 27;
}

CCreditsWindow::CCreditsWindow()
    : CMyWindow(kDialogId, "credits", true)
{
    AddDialogButton(m_OkButton, "ok");
}

void CCreditsWindow::ButtonRelease(int id)
{
    if (m_OkButton && id == m_OkButton->m_Id)
        Close(0);
}

void CCreditsWindow::KeyDown(int key)
{
    if (key != kKeyEnter && key != kKeyEscape)
        return;
    // With a button present, both keys take the click's path; without one, Enter does nothing.
    if (m_OkButton)
        ButtonRelease(m_OkButton->m_Id);
    else if (key == kKeyEscape)
        Close(0);
}

}
