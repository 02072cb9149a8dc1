/*
 * Calls Pass and closes in one update; the flag is set first, so a nested update does nothing.
 */
#include "game/screens/player/PassingWindow.h"

namespace kelvo {

CPassingWindow::CPassingWindow(int dialogId, std::string const& windowId)
    : CMyWindow(dialogId, windowId, false)
{
}

void CPassingWindow::Update()
{
    CMyWindow::Update();
    if (m_Closed)
        return;
    m_Closed = true;
    Pass();
    Close(0);
}

}
