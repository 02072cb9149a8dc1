#pragma once

#include <cstdint>

#include "game/core/windows/MyWindow.h"

namespace kelvo {

class CMyDialogButton;

// The help window that the screens open through the application's help
// request.
//
// FIXME: a stand-in until the help screens are built: the framed "help"
// window of gui.xml with its close button, without pages, credits or the
// scripted pictures of scripts/help.lua.
class CHelpWindow : public CMyWindow {
public:
    static constexpr int kDialogId = 5;

    CHelpWindow(int32_t owner, int32_t page);

    // The close button closes the window with result 0.
    void ButtonRelease(int id) override;

    CMyDialogButton* m_CloseButton = nullptr;
};

}
