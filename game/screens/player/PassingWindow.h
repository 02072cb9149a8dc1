#pragma once

#include <string>

#include "game/core/windows/MyWindow.h"

namespace kelvo {

// A window of the player records that is not built yet: it does what it stands
// for at once (its Pass) and closes itself with result 0 in its first update,
// so that whoever opened or waits for it goes on.
class CPassingWindow : public CMyWindow {
public:
    CPassingWindow(int dialogId, std::string const& windowId);

    void Update() override;

protected:
    // What the window does before it closes; nothing here.
    virtual void Pass() { }

private:
    bool m_Closed = false;
};

}
