#pragma once

#include "platform/Window.h"

#include <cstdint>

namespace plat {

// The X11 id of the window's system window; 0 without one or off X11.
uint64_t GetNativeWindowId(Window const& window);

// Hides (unmaps) the X11 window of the id, whichever process made it: the
// crash report program takes the crashed game's frozen window off the screen
// this way. Nothing happens without an X display or for id 0.
void HideNativeWindow(uint64_t id);

}
