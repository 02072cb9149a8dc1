#pragma once

#include <cstdint>

namespace plat {

// The desktop's screen saver, as the X server's screen-saver extension tells
// it: whether one is set to start, after how long, whether it runs now, and
// how long the user has given no input.
struct ScreenSaverState {
    // A screen saver starts after m_TimeoutSeconds without input.
    bool m_Active = false;
    int m_TimeoutSeconds = 0;
    // It runs now (blanking or showing its pictures).
    bool m_Running = false;
    uint32_t m_IdleMilliseconds = 0;
};

// False when the desktop cannot be asked (no X display: headless drivers,
// Wayland without its X server); the state is then left alone.
bool QueryScreenSaver(ScreenSaverState& state);

// Lets the desktop's screen saver, and with it the display's power saving,
// start while the game runs (true), or holds both off. The X server switches
// the two together.
void AllowScreenSaver(bool allow);

}
