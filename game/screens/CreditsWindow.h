#pragma once

#include "game/core/windows/MyWindow.h"

namespace kelvo {

class CMyDialogButton;

// The credits: the described window "credits" with its decoration, closed by
// its "ok" control, Enter or Escape with result 0 and no click sound. Escape
// closes it even when the description has no "ok" control, so that the help
// window waiting on it never waits for ever.
class CCreditsWindow : public CMyWindow {
public:
    static constexpr int kDialogId = 6;

    CCreditsWindow();

    void KeyDown(int key) override;
    void ButtonRelease(int id) override;

    // Null when the description has no "ok" control.
    CMyDialogButton* m_OkButton = nullptr;
};

}
