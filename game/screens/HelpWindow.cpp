#include "game/screens/HelpWindow.h"

#include "game/core/windows/MyDialogButton.h"

namespace kelvo {

CHelpWindow::CHelpWindow(int32_t owner, int32_t page)
    : CMyWindow(kDialogId, "help", true)
{
    AddDialogButton(m_CloseButton, "close");
}

void CHelpWindow::ButtonRelease(int id)
{
    CMyWindow::ButtonRelease(id);
    if (m_CloseButton && id == m_CloseButton->m_Id)
        Close(0);
}

}
