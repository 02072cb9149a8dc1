#pragma once

#include <cstdint>

#include "engine/widgets/Widget.h"
#include "game/core/save/SaveObject.h"

namespace kelvo {

// The base of the full-screen application states: the loading screen, the main
// menu and the game. The application installs one at a time behind its state
// controller. A state counts as paused while its pause count is above 0.
class CAppState : public Engine::Widget, public save::CSaveObject {
public:
    // The application window became active, or stopped being so.
    virtual void OnAppActivated() { }
    virtual void OnAppDeactivated() { }
    // Whether the state is still updated while the window is inactive.
    virtual bool UpdatesWhileInactive() { return false; }

    bool IsPaused() const { return m_PauseCount > 0; }

    int32_t m_PauseCount = 0;
};

}
